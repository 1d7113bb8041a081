// A hook for names the compiler cannot find among columns: PL/SQL turns its variables into binds.
#pragma once

#include "engine/Value.h"
#include "engine/sql/Ast.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::sql {

struct ScopedName {
    std::string bindName;                 // the bind that carries the value
    OraType type = OraType::Unknown;
    std::string schemaType;               // an object or collection of a type of the schema: OWNER.NAME
};

class NameScope {
public:
    virtual ~NameScope() = default;
    // `parts` as written, upper-cased unless quoted (`v`, `rec.field`, `pkg.var`).
    virtual std::optional<ScopedName> resolve(const std::vector<std::string>& parts) = 0;
    // `name(index)` or `name(index).field` (text): an element of a PL/SQL collection.
    virtual std::optional<ScopedName> resolveElement(const ast::Expr& call) { (void)call; return std::nullopt; }
};

} // namespace engine::sql

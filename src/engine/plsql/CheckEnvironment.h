// What the checker asks of the database while it binds the names of a unit.
#pragma once

#include "engine/Binds.h"
#include "engine/sql/CompiledStatement.h"
#include "engine/sql/NameScope.h"
#include "engine/sql/SchemaLookup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine::plsql {

class BuiltinPackage;
struct CompiledUnit;

class CheckEnvironment {
public:
    virtual ~CheckEnvironment() = default;
    // Compiles embedded SQL; names that are no column go to `scope`. Throws OraError.
    virtual std::shared_ptr<const sql::CompiledStatement> compileSql(const std::string& text, const BindSet& binds,
                                                                     sql::NameScope* scope) = 0;
    virtual std::optional<sql::ObjectInfo> findObject(const std::string& owner, const std::string& name,
                                                      const std::string& link = {}) = 0;
    // A stored procedure, function or package header, compiled (null when none).
    virtual std::shared_ptr<const CompiledUnit> storedUnit(const sql::ObjectInfo& object) = 0;
    virtual BuiltinPackage* builtinPackage(const std::string& name) = 0;
    // Binds of the anonymous block being checked (their declared types), or null.
    virtual const BindSet* blockBinds() = 0;
    // Bumped by every DDL: embedded SQL is compiled again when it runs at another generation.
    virtual std::int64_t schemaGeneration() = 0;
};

} // namespace engine::plsql

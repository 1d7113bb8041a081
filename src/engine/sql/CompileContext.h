// The state of compiling one statement: what it may look up, the parameters and objects it
// collects, and the error that stops it.
#pragma once

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/sql/CompiledStatement.h"
#include "engine/sql/Compiler.h"
#include "engine/sql/NameScope.h"
#include "engine/sql/SchemaLookup.h"

#include <algorithm>
#include <set>
#include <string>

namespace engine::sql {

class CompileContext {
public:
    CompileContext(SchemaLookup& schema, const CompileOptions& options, const BindSet& binds, NameScope* names)
        : schema(schema), options(options), binds(binds), names(names) {}

    SchemaLookup& schema;
    const CompileOptions& options;
    const BindSet& binds;
    NameScope* names;

    std::vector<Parameter> parameters;
    std::vector<std::int64_t> referencedObjects;
    std::vector<std::string> links;

    // The first error ends compilation: it is thrown from here with the offset of its token.
    [[noreturn]] void fail(int code, int offset, const std::string& detail = {}) const {
        if (code == 3001) throw unimplemented(detail, offset);
        throw oraError(code, detail, offset);
    }

    int addParameter(const std::string& bindName, OraType type) {
        parameters.push_back({bindName, type});
        return static_cast<int>(parameters.size());
    }

    void reference(std::int64_t objectId) {
        if (std::find(referencedObjects.begin(), referencedObjects.end(), objectId) == referencedObjects.end())
            referencedObjects.push_back(objectId);
    }

    void useLink(const std::string& link) {
        if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
    }

    // A SQLite alias no other source of the statement uses, close to the Oracle one for readability.
    std::string uniqueAlias(const std::string& wanted) {
        std::string alias = wanted;
        for (int n = 2; !aliases_.insert(alias).second; ++n) alias = wanted + "#" + std::to_string(n);
        return alias;
    }

private:
    std::set<std::string> aliases_;
};

} // namespace engine::sql

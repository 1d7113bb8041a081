// Compiles Oracle SQL (queries and DML) into SQLite SQL: parse, resolve, infer types, emit.
#pragma once

#include "engine/Binds.h"
#include "engine/sql/Ast.h"
#include "engine/sql/CompiledStatement.h"
#include "engine/sql/NameScope.h"
#include "engine/sql/SchemaLookup.h"

#include <string_view>

namespace engine::sql {

struct CompileOptions {
    std::string nlsDateFormat = "DD-MON-RR";  // for implicit text <-> DATE conversions
};

class Compiler {
public:
    Compiler(SchemaLookup& schema, CompileOptions options);

    // Compiles one SELECT, INSERT, UPDATE, DELETE (or MERGE). `binds` gives the declared types of
    // the binds the text uses; binds missing from it count as VARCHAR2. Throws OraError with the
    // offset of the failing token (ORA-00942, ORA-00904, ORA-00923, ORA-00933, ORA-00936, ...).
    CompiledStatement compile(std::string_view text, const BindSet& binds);

    // A boolean condition over the columns of one table, as SQLite SQL with column names
    // written as "NEW"."COL" (for CHECK constraints): used by DDL.
    std::string compileCondition(std::string_view condition, const ObjectInfo& table, const std::string& rowAlias);

    // PL/SQL: names that are no column are offered to `scope`, which may turn them into binds.
    // The scope must outlive the compile calls; nullptr switches the hook off.
    void setNameScope(NameScope* scope) { nameScope_ = scope; }

private:
    CompiledStatement compileStatement(const ast::Statement& statement, const BindSet& binds);

    SchemaLookup& schema_;
    CompileOptions options_;
    NameScope* nameScope_ = nullptr;
};

} // namespace engine::sql

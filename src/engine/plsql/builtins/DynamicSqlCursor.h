// One DBMS_SQL cursor: the statement parsed into it, its binds and column definitions, its rows.
#pragma once

#include "engine/Binds.h"
#include "engine/Cursor.h"
#include "engine/ExecResult.h"
#include "engine/plsql/BuiltinPackage.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::plsql {

class DynamicSqlCursor {
public:
    // Takes a new statement, dropping the old one's binds, definitions and rows. DDL runs
    // here, as Oracle runs it at parse; a query is compiled so that its errors show now.
    void parse(BuiltinContext& session, const std::string& text);
    void bind(const std::string& name, OraType type, const Value& value, int maxSize);
    void define(int position, OraType type);
    // DEFINE_COLUMN_LONG: the column is read in pieces by columnPiece.
    void defineLong(int position);
    // Rows processed for DML; 0 for queries (whose rows FETCH_ROWS then reads) and DDL.
    long long execute(BuiltinContext& session);
    // The columns of the query parsed (DESCRIBE_COLUMNS), binds bound or not; none for other
    // statements.
    const std::vector<ColumnDescription>& describe(BuiltinContext& session);
    bool fetch();   // false at the end
    // EXECUTE_AND_FETCH with EXACT: the one row, else NO_DATA_FOUND or TOO_MANY_ROWS.
    void fetchExactlyOne();
    // The current row's value at `position`, in the type the caller's variable has.
    Value columnValue(int position, OraType wanted, const ConversionContext& session) const;
    Value variableValue(const std::string& name, OraType wanted) const;
    // COLUMN_VALUE_LONG: up to `length` characters of a long column from `offset` (0 is the
    // first character); an empty piece past the end. Counted in characters, so that a piece
    // never splits one.
    std::string columnPiece(int position, long long length, long long offset, const ConversionContext& session) const;

    // The array interface (DynamicSqlArrays.cpp): BIND_ARRAY's elements, for which EXECUTE runs
    // DML once each; DEFINE_ARRAY's batches of up to `count` rows, which FETCH_ROWS fetches and
    // COLUMN_VALUE hands out at the indexes from `lowerBound` on, one batch after the other.
    void bindArray(const std::string& name, OraType type, std::vector<Value> elements);
    void defineArray(int position, OraType type, std::int64_t count, std::int64_t lowerBound);
    // FETCH_ROWS: the rows fetched, 0 at the end (one at most without DEFINE_ARRAY).
    long long fetchRows();
    // The last batch's values of `position`, by the index each takes in the caller's table.
    std::map<std::int64_t, Value> columnValues(int position, OraType wanted, const ConversionContext& session);

private:
    std::string text_;
    StatementKind kind_ = StatementKind::Other;
    bool parsed_ = false;
    BindSet binds_;
    std::set<std::string> placeholders_;       // the :names the statement has, upper-cased
    std::map<int, OraType> defines_;
    std::set<int> longDefines_;                // positions defined by DEFINE_COLUMN_LONG
    std::vector<ColumnDescription> columns_;   // known after parse for queries
    std::unique_ptr<Cursor> rows_;
    std::vector<Value> row_;
    bool hasRow_ = false;

    std::string placeholder(const std::string& name) const;   // a bind's name as the statement has it
    long long executeArrays(BuiltinContext& session);
    void resetArrays();   // a new execution: the batches start again at their lower bounds
    struct ArrayBind {
        OraType type = OraType::Varchar2;
        std::vector<Value> elements;
    };
    struct ArrayDefine {
        OraType type = OraType::Varchar2;
        std::int64_t count = 0;
        std::int64_t lowerBound = 0;
        std::int64_t next = 0;   // the index the next batch's first row takes
    };
    std::map<std::string, ArrayBind> arrayBinds_;
    std::map<int, ArrayDefine> arrayDefines_;
    std::vector<std::vector<Value>> batch_;
};

} // namespace engine::plsql

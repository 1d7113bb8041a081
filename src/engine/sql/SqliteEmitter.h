// Writes a bound statement as SQLite SQL text.
#pragma once

#include "engine/sql/Bound.h"
#include "engine/sql/CompiledStatement.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::sql {

class SqliteEmitter {
public:
    std::string query(const bound::Query& query);
    std::string dml(const bound::Dml& dml);
    std::string expression(const bound::Expr& expr);
    // The row-by-row form of DML on a target with triggers (EmitRowPlan.cpp).
    RowPlan rowPlan(const bound::Dml& dml, std::size_t parameterCount);
    // LOG ERRORS: the statements that write a failed row and read the tag and limit (EmitErrorLog.cpp).
    ErrorLog errorLog(const bound::ErrorLogTarget& target);
    // `value` checked for the rowid key column of `target` (op 'I' or 'U'): NULL fails as
    // Oracle's NOT NULL does, a fraction is rounded away.
    static std::string rowidKeyGuard(const bound::Source& target, const std::string& value, char op);

private:
    // EmitExpression.cpp
    void emitExpr(const bound::Expr& e, std::string& out);
    void emitList(const std::vector<bound::ExprPtr>& list, std::size_t from, std::string& out);
    // EmitSelect.cpp
    void emitQuery(const bound::Query& q, std::string& out);
    void emitCompoundMember(const bound::Query& q, std::string& out);
    void emitRowLimited(const bound::Query& q, std::string& out);
    void emitBlock(const bound::Block& b, std::string& out);
    void emitSourcesAndWhere(const bound::Block& b, std::string& out);
    void emitLimitedBlock(const bound::Block& b, std::string& out);
    // A source's column (or "rowid") as the derived table of a limited block holds it; nothing
    // when no limited block stands for the source. An empty alias is a JOIN ... USING column.
    void emitLimit(const bound::Expr& limit, std::string& out);
    std::optional<std::string> limitedColumn(const std::string& alias, const std::string& column);
    void emitHierarchy(const bound::Block& b, std::string& out);
    void emitSource(const bound::Source& s, std::string& out);
    void emitOrder(const std::vector<bound::OrderTerm>& terms, std::string& out);
    void emitWindow(const bound::Window& w, std::string& out);
    // EmitDml.cpp
    void emitWhereWithLimit(const bound::Dml& dml, std::string& out);
    void emitRowidKeyInsert(const bound::Dml& dml, const std::string& target, std::string& out);


    // The limited blocks being written, innermost last.
    struct LimitedRows {
        std::string alias;                                      // the derived table
        const bound::Block* block = nullptr;                    // whose sources it stands for
        std::vector<std::pair<std::string, std::string>> used;  // (source, column) it must hold
    };
    std::vector<LimitedRows*> limited_;
    int limitedCount_ = 0;
};

} // namespace engine::sql

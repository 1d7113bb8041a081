// Virtual columns in CREATE TABLE and ALTER TABLE ... ADD.
#include "engine/ddl/VirtualColumns.h"

#include "engine/ddl/Constraints.h"
#include "engine/ddl/CreateTable.h"
#include "engine/ddl/EmbeddedSql.h"
#include "engine/sql/Lexer.h"
#include "engine/sqlite/SqliteQuote.h"

#include <algorithm>

namespace engine::ddl {

using sqlite::quoteIdentifier;

// Reads the optional GENERATED [ALWAYS] prefix and AS by peeking ahead, so on any other shape it
// returns false with nothing consumed and the caller can go on parsing the column as usual.
bool parseVirtualColumn(DdlParser& p, ColumnDef& c) {
    // `at` is the lookahead index of AS. For `GENERATED ALWAYS AS (a+1)` it is 2, so AS is checked
    // at index 2 and "(" at index 3; a bare `AS (` gives 0.
    const std::size_t at = p.isWord("GENERATED") ? (p.isWord("ALWAYS", 1) ? 2 : 1) : 0;
    if (!p.isWord("AS", at) || !p.isOperator("(", at + 1)) return false;
    if (at == 1) p.fail(905);   // GENERATED AS ( without ALWAYS
    // Consumes the at + 1 words up to and including AS.
    for (std::size_t i = 0; i <= at; ++i) p.next();
    const std::size_t first = p.position() + 1;
    p.skipParenthesized();
    c.defaultText = std::string(p.textBetween(first, p.position() - 1));
    // `AS ()` leaves an empty expression and is refused with 936.
    if (c.defaultText.empty()) p.fail(936);
    p.acceptWord("VIRTUAL");
    c.isVirtual = true;
    return true;
}

namespace {

// Words whose value is not a function of the row alone.
bool impure(const sql::Token& t) {
    static const char* const words[] = {"SYSDATE", "SYSTIMESTAMP", "CURRENT_DATE", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP",
                                        "USER", "UID", "ROWNUM", "LEVEL", "ROWID", "NEXTVAL", "CURRVAL", "SELECT"};
    if (!t.is(sql::TokenKind::Identifier)) return false;
    for (const char* w : words)
        if (t.isWord(w)) return true;
    return false;
}

} // namespace

std::vector<std::string> untypedVirtualColumns(std::vector<ColumnDef>& columns) {
    std::vector<std::string> untyped;
    for (auto& c : columns) {
        // Columns with a declared type keep it. The NUMBER(22) placeholder lets the table's rows
        // be written before the expression can be compiled against the table.
        if (!c.isVirtual || !c.typeName.empty()) continue;
        untyped.push_back(c.name);
        c.typeName = "NUMBER";
        c.length = 22;
    }
    return untyped;
}

void settleVirtualColumns(DdlStatement& st, TableModel& table, const std::vector<std::string>& untyped) {
    bool typed = false;
    for (auto& c : table.columns) {
        if (!c.isVirtual) continue;
        // A negative offset is reported as 0.
        const int offset = c.offset >= 0 ? c.offset : 0;
        // The token scan runs before compiling. A bind or impure word raises 54002, and any name
        // matching a virtual column of this table, including the column itself, raises 54012.
        for (const auto& t : sql::Lexer::tokenize(c.defaultText)) {
            if (impure(t) || t.is(sql::TokenKind::Bind)) throw oraError(54002, {}, offset);
            if (!t.is(sql::TokenKind::Identifier) && !t.is(sql::TokenKind::QuotedIdentifier)) continue;
            const ColumnDef* named = table.column(t.text);
            if (named && named->isVirtual) throw oraError(54012, {}, offset);
        }
        // Compiling the expression as a query over the table checks its names and types against
        // the table's columns. Any error is rethrown at the column's offset.
        const std::string query = "SELECT " + c.defaultText + " FROM " + quoteIdentifier(table.object.owner) + "." +
                                  quoteIdentifier(table.object.name);
        sql::CompiledStatement compiled;
        try {
            compiled = compileQuery(st.context, query, 0);
        } catch (OraError& e) {
            e.setOffset(offset);
            throw;
        }
        // Declared columns stop once checked; untyped ones take their type from the query's first
        // result column.
        if (std::find(untyped.begin(), untyped.end(), c.name) == untyped.end()) continue;
        ColumnDef described = describedColumn(compiled.columns.at(0));
        c.typeName = described.typeName;
        c.length = described.length;
        c.precision = described.precision;
        c.scale = described.scale;
        typed = true;
    }
    // Column rows still hold the NUMBER placeholders, so all rows are deleted and rewritten,
    // numbered from 1 in table order, when any type was found.
    if (!typed) return;
    catalog::DdlCatalog(st.db()).deleteColumns(table.object.id);
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        insertColumnRow(st.db(), table.object.id, static_cast<int>(i + 1), table.columns[i]);
}

// A constraint's check would read a virtual column's stored place, which is always NULL.
void refuseConstraintsOnVirtualColumns(const TableModel& table, const std::vector<ParsedConstraint>& constraints) {
    for (const auto& c : constraints) {
        // Both the constraint's listed columns and every name in its check condition count; names
        // matching no column are skipped.
        std::vector<std::string> named = c.def.columns;
        for (const auto& t : sql::Lexer::tokenize(c.def.searchCondition))
            if (t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier)) named.push_back(t.text);
        for (const auto& name : named) {
            const ColumnDef* column = table.column(name);
            if (column && column->isVirtual)
                throw unimplemented("constraints on virtual columns", c.def.offset >= 0 ? c.def.offset : column->offset);
        }
    }
}

} // namespace engine::ddl

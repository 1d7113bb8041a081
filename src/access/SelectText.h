// The parts of a query's text that the data set needs to edit its rows and to narrow them:
// the table of the first FROM entry with its alias, and where a condition goes.
#pragma once

#include "access/SqlTokenizer.h"

#include <QString>

#include <vector>

namespace dbaccess {

// Only the outermost query level counts: words inside parentheses (subqueries, function
// arguments) are skipped. The text is kept as written; nothing is upper-cased.
class SelectText {
public:
    explicit SelectText(QString text);

    // True when the text starts with SELECT or WITH.
    bool isQuery() const { return query_; }
    // The first table after FROM as written ("ORVI_UTIL.ORVI_EXS", "t@link"); empty when the
    // first entry is a subquery or there is no FROM.
    const QString& table() const { return table_; }
    // The alias of that table ("exs"), or empty.
    const QString& alias() const { return alias_; }
    // How the ROWID of that table is named in a condition: "exs.rowid", "ORVI_EXS.rowid".
    QString rowidReference() const;

    // The query with `condition` added to its WHERE clause (and-ed with what is there, which
    // keeps its own parentheses), or given a WHERE clause before GROUP BY, ORDER BY and the like.
    QString withCondition(const QString& condition) const;

private:
    void findFromClause(const std::vector<SqlToken>& tokens);

    QString text_;
    bool query_ = false;
    QString table_;
    QString alias_;
    qsizetype whereEnd_ = -1;     // end of the WHERE keyword; -1 when there is none
    qsizetype clauseEnd_ = -1;    // where the FROM or WHERE clause ends (start of GROUP BY ...)
};

} // namespace dbaccess

// Conditions typed into the fields of a data set in query-by-example state, turned into SQL.
#pragma once

#include <QList>
#include <QString>

namespace dbaccess {

class VariableList;

struct ExampleCondition {
    QString field;       // the field's name as the result shows it
    QString condition;   // as typed: "SMITH", "SM%", "> 10", "<> 3", "is null"
};

class QueryByExample {
public:
    // The conditions joined by "and", for a WHERE clause over the query's result (the data set
    // puts the query into an inline view); empty when none is set. A condition that starts with
    // =, <>, !=, <, >, <= or >= compares by that operator with the rest; "is null" and "is not
    // null" stand as typed; any other text is a value compared by "=", or by LIKE when it holds
    // % or _. Values are text variables declared in `variables`, which the server converts as it
    // does typed text (numbers, dates in the session's date format), so that nothing typed
    // becomes part of the statement.
    static QString build(const QList<ExampleCondition>& example, VariableList& variables);
};

} // namespace dbaccess

// Conditions typed into the fields of a data set in query-by-example state, turned into SQL.
#pragma once

#include <QList>
#include <QString>

namespace dbaccess {

class VariableList;

struct ExampleCondition {
    QString field;       // the field's name as the result shows it
    QString condition;   // as typed: "SMITH", "SM%", "> 10", "in (1, 2)", "is null"
};

class QueryByExample {
public:
    // The conditions joined by "and", for the data set's WHERE clause; empty when none is set.
    // A condition that starts with a comparison (=, <, >, !=, LIKE, NOT, IN, BETWEEN, IS) follows
    // the field as typed; any other text is a value compared by "=", or by LIKE when it holds % or
    // _, and is passed as a text variable declared in `variables`, which the server converts as it
    // does typed text (numbers, dates in the session's date format).
    static QString build(const QList<ExampleCondition>& example, VariableList& variables);
};

} // namespace dbaccess

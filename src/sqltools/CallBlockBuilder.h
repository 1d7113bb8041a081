// Writes the anonymous block that calls a stored procedure, function or package member with the values typed for its arguments.
#pragma once

#include <QList>
#include <QString>

namespace sqltools {

// One row of the argument grid. A function's result is the row without a name.
struct CallArgument {
    QString name;
    QString dataType;   // as the dictionary gives it; compared upper-cased
    QString inOut;      // IN, OUT or IN/OUT
    QString value;
};

// The block declares every OUT argument, passes each argument by name and, for a function,
// prints the result through the server output. Values inside the quotes it writes have their
// quotes doubled, so a typed value never ends the literal early.
class CallBlockBuilder {
public:
    // `calledName` is what the block calls (owner.name or owner.PACKAGE.member). Without
    // `argumentsShown` the grid's rows are stale: the call gets "()" and is made as a procedure.
    static QString build(const QString& calledName, const QList<CallArgument>& arguments,
                         bool argumentsShown, QChar lineBreak = QChar(u'\n'));
};

} // namespace sqltools

// Query by example: from typed conditions to a WHERE condition with its variables.
#include "access/QueryByExample.h"

#include "access/VariableList.h"

#include <QRegularExpression>

namespace dbaccess {

namespace {

// The comparison a condition starts with, longest first; empty when it starts with none.
QString leadingOperator(const QString& condition) {
    for (const char* op : {"<>", "!=", "<=", ">=", "=", "<", ">"})
        if (condition.startsWith(QLatin1StringView(op)))
            return QString::fromLatin1(op);
    return {};
}

bool isNullTest(const QString& condition) {
    static const QRegularExpression nullTest(QStringLiteral("^is\\s+(not\\s+)?null$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return nullTest.match(condition).hasMatch();
}

// A name the server takes as written; any other is quoted as the result spells it.
QString columnReference(const QString& field) {
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$#]*$"));
    if (plain.match(field).hasMatch())
        return field;
    return u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString QueryByExample::build(const QList<ExampleCondition>& example, VariableList& variables) {
    QStringList terms;
    int bound = 0;
    for (const ExampleCondition& entry : example) {
        const QString condition = entry.condition.trimmed();
        if (condition.isEmpty())
            continue;
        const QString column = columnReference(entry.field);
        if (isNullTest(condition)) {
            terms << column + u' ' + condition;
            continue;
        }
        QString op = leadingOperator(condition);
        const QString value = condition.mid(op.size()).trimmed();
        if (op.isEmpty())
            op = value.contains(u'%') || value.contains(u'_') ? QStringLiteral("like") : QStringLiteral("=");
        const QString name = QStringLiteral("KV_QBE_%1").arg(++bound);
        variables.declare(name, VariableType::String).value = value;
        terms << column + u' ' + op + QStringLiteral(" :") + name;
    }
    return terms.join(QStringLiteral(" and "));
}

} // namespace dbaccess

// Query by example: from typed conditions to a WHERE condition with its variables.
#include "access/QueryByExample.h"

#include "access/SqlTokenizer.h"
#include "access/VariableList.h"

#include <QRegularExpression>

namespace dbaccess {

namespace {

bool startsWithComparison(const QString& text) {
    const std::vector<SqlToken> tokens = SqlTokenizer::tokenize(text);
    if (tokens.empty())
        return false;
    const SqlToken& first = tokens.front();
    if (first.kind == SqlToken::Kind::Symbol)
        return QStringLiteral("=<>!").contains(text.at(first.begin));
    for (const char* word : {"LIKE", "NOT", "IN", "BETWEEN", "IS"})
        if (first.isWord(text, QLatin1StringView(word)))
            return true;
    return false;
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
        if (startsWithComparison(condition)) {
            // In parentheses and on a line of its own, so that an OR or a trailing comment
            // stays inside its own condition.
            terms << QStringLiteral("(") + column + u' ' + condition + QStringLiteral("\n)");
            continue;
        }
        const QString name = QStringLiteral("KV_QBE_%1").arg(++bound);
        variables.declare(name, VariableType::String).value = condition;
        const bool pattern = condition.contains(u'%') || condition.contains(u'_');
        terms << column + (pattern ? QStringLiteral(" like :") : QStringLiteral(" = :")) + name;
    }
    return terms.join(QStringLiteral(" and "));
}

} // namespace dbaccess

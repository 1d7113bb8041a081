// SQL text and bind variables of a statement, and running it through the session.
#include "access/SqlStatement.h"

#include "access/Session.h"

#include <QRegularExpression>

namespace dbaccess {

SqlStatement::SqlStatement(Session& session) : session_(session) {}

void SqlStatement::setSql(const QStringList& lines) {
    lines_ = lines;
    kind_ = StatementKind::Unknown;
    sqlChanged();
}

void SqlStatement::setSqlText(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    setSql(text.split(lineEnd));
}

void SqlStatement::addSql(const QString& line) {
    QStringList lines = lines_;
    lines << line;
    setSql(lines);
}

void SqlStatement::clearSql() {
    setSql({});
}

QString SqlStatement::sqlText() const {
    return lines_.join(QLatin1Char('\n'));
}

void SqlStatement::declareVariable(const QString& name, VariableType type, int size) {
    variables_.declare(name, type, size);
}

void SqlStatement::deleteVariable(const QString& name) {
    variables_.remove(name);
}

void SqlStatement::deleteVariables() {
    variables_.clear();
}

void SqlStatement::setVariable(const QString& name, const QVariant& value) {
    Variable& v = variables_.get(name);
    // Oracle does not tell an empty text from NULL; neither do we, so OUT reads agree with IN.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        v.value = QVariant();
    else
        v.value = value;
}

QVariant SqlStatement::getVariable(const QString& name) const {
    return variables_.get(name).value;
}

ExecOutcome SqlStatement::run() {
    ExecOutcome outcome = session_.execute(sqlText(), variables_);
    kind_ = outcome.kind;
    return outcome;
}

QList<FieldDef> SqlStatement::describeText() {
    const QString text = sqlText();
    kind_ = session_.classify(text);
    if (kind_ != StatementKind::Query)
        return {};
    return session_.describe(text, variables_);
}

std::shared_ptr<CursorBackend> SqlStatement::cursorOf(const QString& name) const {
    return variables_.get(name).cursor;
}

} // namespace dbaccess

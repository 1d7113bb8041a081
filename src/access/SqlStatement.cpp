// SQL text and bind variables of a statement, and running it through the session.
#include "access/SqlStatement.h"

#include "access/OracleError.h"
#include "access/Session.h"


namespace dbaccess {

SqlStatement::SqlStatement(Session& session) : session_(session) {}

void SqlStatement::setSql(const QStringList& lines) {
    lines_ = lines;
    text_ = lines_.join(QLatin1Char('\n'));
    kind_ = StatementKind::Unknown;
    shape_ = StatementShape();
    sqlChanged();
}

void SqlStatement::setSqlText(const QString& text) {
    // Split by hand: a statement text is set for nearly every execution, and a regular
    // expression costs more than the statement's own run.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines << (start == 0 ? text : text.mid(start));
    setSql(lines);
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
    return text_;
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
    ExecOutcome outcome = session_.execute(text_, variables_, shape_);
    kind_ = outcome.kind;
    return outcome;
}

ExecOutcome SqlStatement::runOn(Session& session, const QString& text, VariableList& variables, StatementShape* shape) {
    StatementShape fresh;
    return session.execute(text, variables, shape ? *shape : fresh);
}

QList<FieldDef> SqlStatement::describeText() {
    const QString text = sqlText();
    if (shape_.kind == StatementKind::Unknown)
        shape_.kind = session_.classify(text);
    kind_ = shape_.kind;
    if (kind_ != StatementKind::Query)
        return {};
    return session_.describe(text, variables_);
}

QStringList SqlStatement::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : fields_)
        names << f.name;
    return names;
}

int SqlStatement::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {
const QVariant kNull;
}

Field SqlStatement::fieldOf(int index, const QVariant* values, int count) const {
    // Field copies the value once, from where it lies.
    const FieldView view = fieldViewOf(index, values, count);
    return Field(view.def(), view.value(), view.dateFormat());
}

FieldView SqlStatement::fieldViewOf(int index, const QVariant* values, int count) const {
    if (index < 0 || index >= fields_.size())
        throw OracleError(0, QStringLiteral("Field index %1 out of range").arg(index));
    const bool present = values && index < count;
    return FieldView(fields_[index], present ? values[index] : kNull, session_.dateFormat());
}

int SqlStatement::existingFieldIndex(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw OracleError(0, QStringLiteral("Field %1 does not exist").arg(name));
    return index;
}

std::shared_ptr<CursorBackend> SqlStatement::cursorOf(const QString& name) const {
    return variables_.get(name).cursor;
}

} // namespace dbaccess

// Query: execute, rows processed, forward reading of fields.
#include "access/Query.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Session.h"

namespace dbaccess {

Query::Query(Session& session) : SqlStatement(session) {}

Query::~Query() = default;

void Query::execute() {
    close();
    ExecOutcome outcome = run();
    rowsProcessed_ = outcome.rowsProcessed;
    if (outcome.cursor) {
        fields_ = outcome.cursor->fields();
        cursor_.emplace(session(), std::move(outcome.cursor));
        next();
    }
}

void Query::describe() {
    close();
    fields_ = describeText();
}

void Query::next() {
    hasRow_ = cursor_ && cursor_->fetch(row_);
    if (!hasRow_)
        row_.clear();
}

void Query::close() {
    cursor_.reset();
    fields_.clear();
    row_.clear();
    hasRow_ = false;
    rowsProcessed_ = 0;
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : fields_)
        names << f.name;
    return names;
}

int Query::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field Query::field(int index) const {
    if (index < 0 || index >= fields_.size())
        throw OracleError(0, QStringLiteral("Field index %1 out of range").arg(index));
    const QVariant value = hasRow_ && index < row_.size() ? row_[index] : QVariant();
    return Field(fields_[index], value, session().dateFormat());
}

Field Query::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw OracleError(0, QStringLiteral("Field %1 does not exist").arg(name));
    return field(index);
}

std::unique_ptr<DataSet> Query::openCursor(const QString& variableName) {
    std::shared_ptr<CursorBackend> cursor = cursorOf(variableName);
    if (!cursor)
        throw OracleError::fromCode(1001, QStringLiteral("invalid cursor"));
    auto dataSet = std::make_unique<DataSet>(session());
    dataSet->attach(std::move(cursor));
    return dataSet;
}

} // namespace dbaccess

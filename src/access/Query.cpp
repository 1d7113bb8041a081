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

Field Query::field(int index) const {
    return fieldOf(index, hasRow_ ? row_.constData() : nullptr, static_cast<int>(row_.size()));
}

Field Query::field(const QString& name) const {
    return field(existingFieldIndex(name));
}

FieldView Query::fieldView(int index) const {
    return fieldViewOf(index, hasRow_ ? row_.constData() : nullptr, static_cast<int>(row_.size()));
}

FieldView Query::fieldView(const QString& name) const {
    return fieldView(existingFieldIndex(name));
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

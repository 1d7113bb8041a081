// The table-count window's work without the window: an owner's tables, their counts as lines, their last DDL times, the schemas' total.
#include "deployment/TableCounts.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "deployment/TableUtilQueries.h"

namespace deployment {

namespace {

// The separator between a table's name and its value in every line that countLine, errorLine and
// lastUpdates build.
const QString kTabs = QStringLiteral("\t\t\t");

// The owner, and the prefix as a LIKE pattern when there is one.
void bindOwner(dbaccess::DataSet& query, const QString& owner, const QString& prefix) {
    // Both values are uppercased and the prefix gets "%": owner "plom" with prefix "ab" binds
    // "PLOM" and "AB%". :prefix is declared only for a non-empty prefix, matching the statement
    // built with withPrefix.
    query.declareVariable(QStringLiteral("owner"), dbaccess::VariableType::String);
    query.setVariable(QStringLiteral("owner"), owner.toUpper());
    if (!prefix.isEmpty()) {
        query.declareVariable(QStringLiteral("prefix"), dbaccess::VariableType::String);
        query.setVariable(QStringLiteral("prefix"), prefix.toUpper() + u'%');
    }
}

} // namespace

TableCounts::TableCounts(dbaccess::Session& session) : session_(session) {}

std::optional<qint64> TableCounts::minimum(const QString& text) {
    bool ok = false;
    // Blanks around the number are trimmed: " 500 " gives 500 and "-3" gives -3, while "", "5.0"
    // or "5k" give none.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QStringList TableCounts::tables(const QString& owner, const QString& prefix) {
    dbaccess::DataSet quTmp(session_);
    quTmp.setSqlText(queries::ownerTables(!prefix.isEmpty()));
    bindOwner(quTmp, owner, prefix);
    quTmp.setQueryAllRecords(true);
    quTmp.open();
    QStringList names;
    for (bool more = !quTmp.isEmpty(); more; quTmp.next(), more = !quTmp.eof())
        names << quTmp.field(0).asString();
    return names;
}

std::optional<qint64> TableCounts::count(const QString& owner, const QString& table) {
    const auto statement = queries::countRows(owner.toUpper(), table);
    // queries::countRows gives no statement when the owner or the table name holds a double quote;
    // nothing is run then.
    if (!statement)
        return std::nullopt;
    dbaccess::Query quTmp1(session_);
    quTmp1.setSqlText(*statement);
    quTmp1.execute();
    // count(*) returns a single row, so its first field after execute is the count.
    return quTmp1.field(0).asInteger();
}

QString TableCounts::countLine(const QString& table, qint64 count) {
    // rightJustified pads on the left to 10 characters: 1234 becomes six spaces then "1234"; a
    // longer number is not cut.
    return table + kTabs + QString::number(count).rightJustified(10, u' ');
}

QString TableCounts::errorLine(const QString& table, const QString& message) {
    return table + kTabs + message;
}

QStringList TableCounts::lastUpdates(const QString& owner, const QString& prefix) {
    dbaccess::DataSet quTmp(session_);
    quTmp.setSqlText(queries::lastUpdates(!prefix.isEmpty()));
    bindOwner(quTmp, owner, prefix);
    quTmp.setQueryAllRecords(true);
    quTmp.open();
    QStringList lines;
    for (bool more = !quTmp.isEmpty(); more; quTmp.next(), more = !quTmp.eof())
        lines << quTmp.field(0).asString() + kTabs + quTmp.field(1).asString();
    return lines;
}

RowTotal TableCounts::total() {
    dbaccess::Query quVseh(session_);
    quVseh.setSql(queries::allRows());
    // Both output variables must be declared before execute; the block assigns them and they are
    // read back once it has run.
    quVseh.declareVariable(QStringLiteral("retTabel"), dbaccess::VariableType::Integer);
    quVseh.declareVariable(QStringLiteral("retVseh"), dbaccess::VariableType::Integer);
    quVseh.execute();
    return RowTotal{quVseh.getVariable(QStringLiteral("retTabel")).toLongLong(),
                    quVseh.getVariable(QStringLiteral("retVseh")).toLongLong()};
}

QStringList TableCounts::totalLines(const RowTotal& total) {
    // Tables 12 and rows 3400 give the lines "Tabel   : 12" and "Zapisov : 3400".
    return {QStringLiteral("Tabel   : ") + QString::number(total.tables),
            QStringLiteral("Zapisov : ") + QString::number(total.rows)};
}

} // namespace deployment

// The statements a data set runs to write its records back by ROWID.
#include "access/RecordWriter.h"

#include "access/FieldVariable.h"
#include "access/OracleError.h"
#include "access/Query.h"

namespace dbaccess {

namespace {

// Every statement binds the ROWID under this one name; `insert` declares it without a value so
// that RETURNING fills it.
const QString rowidVariable = QStringLiteral("KV_ROW_ID");

// One variable per field index, so field 3 binds as KV_F3 and no two changed fields can share a
// name.
QString valueVariable(int field) {
    return QStringLiteral("KV_F%1").arg(field);
}

// The variable is declared with its type before its value is set.
void bindRowid(Query& query, const QString& rowid) {
    query.declareVariable(rowidVariable, VariableType::Rowid);
    query.setVariable(rowidVariable, rowid);
}

// Thrown when `lock` finds no row or `update` or `remove` touches none, that is, when no row has
// the ROWID any more.
OracleError recordGone() {
    return OracleError(0, QStringLiteral("Record was deleted by another session"));
}

} // namespace

RecordWriter::RecordWriter(Session& session, QString table, QList<FieldDef> fields, int rowidField)
    : session_(session), table_(std::move(table)), fields_(std::move(fields)), rowidField_(rowidField) {}

// Quotes in the name are doubled, so a field my"col becomes "my""col". The name is taken as
// written, so its case must match the column's.
QString RecordWriter::columnName(int field) const {
    QString name = fields_[field].name;
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// FOR UPDATE NOWAIT fails at once with the server's error when the row is held. Getting no row
// back means the ROWID no longer exists.
void RecordWriter::lock(const QString& rowid) const {
    Query query(session_);
    query.setSqlText(QStringLiteral("select rowid from %1 where rowid = :%2 for update nowait").arg(table_, rowidVariable));
    bindRowid(query, rowid);
    query.execute();
    if (query.eof())
        throw recordGone();
}

void RecordWriter::update(const QString& rowid, const QVariantList& before, const QVariantList& after) const {
    Query query(session_);
    QStringList assignments;
    // Only indexes within both `fields_` and `after` count. An index past the end of `before` is
    // written as changed, and the ROWID field is never written.
    for (int i = 0; i < fields_.size() && i < after.size(); ++i) {
        if (i == rowidField_ || (i < before.size() && before[i] == after[i]))
            continue;
        assignments << columnName(i) + QStringLiteral(" = :") + valueVariable(i);
        query.declareVariable(valueVariable(i), variableTypeFor(fields_[i]));
        query.setVariable(valueVariable(i), after[i]);
    }
    // With nothing changed, no statement runs and the row is not checked either.
    if (assignments.isEmpty())
        return;
    query.setSqlText(QStringLiteral("update %1 set %2 where rowid = :%3")
                         .arg(table_, assignments.join(QStringLiteral(", ")), rowidVariable));
    bindRowid(query, rowid);
    query.execute();
    if (query.rowsProcessed() == 0)
        throw recordGone();
}

QString RecordWriter::insert(const QVariantList& values) const {
    Query query(session_);
    QStringList columns;
    QStringList placeholders;
    // Null values are left out, so those columns take their defaults.
    for (int i = 0; i < fields_.size() && i < values.size(); ++i) {
        if (i == rowidField_ || values[i].isNull())
            continue;
        columns << columnName(i);
        placeholders << u':' + valueVariable(i);
        query.declareVariable(valueVariable(i), variableTypeFor(fields_[i]));
        query.setVariable(valueVariable(i), values[i]);
    }
    // A record without any value still needs one column named; it takes NULL (or fails NOT NULL).
    const int firstColumn = rowidField_ == 0 ? 1 : 0;
    if (columns.isEmpty() && firstColumn < fields_.size()) {
        columns << columnName(firstColumn);
        placeholders << QStringLiteral("NULL");
    }
    query.setSqlText(QStringLiteral("insert into %1 (%2) values (%3) returning rowid into :%4")
                         .arg(table_, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")),
                              rowidVariable));
    // Declared with no value, so the server writes the new row's ROWID into it.
    query.declareVariable(rowidVariable, VariableType::Rowid);
    query.execute();
    return query.getVariable(rowidVariable).toString();
}

void RecordWriter::remove(const QString& rowid) const {
    Query query(session_);
    query.setSqlText(QStringLiteral("delete from %1 where rowid = :%2").arg(table_, rowidVariable));
    bindRowid(query, rowid);
    query.execute();
    if (query.rowsProcessed() == 0)
        throw recordGone();
}

} // namespace dbaccess

// Writes a data set's record to its table by ROWID: row lock, update, insert and delete.
#pragma once

#include "access/FieldDef.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace dbaccess {

class Session;

// Columns are named by their field names in double quotes, so a field that is no column of the
// table (an expression, a column of a joined table) makes the server refuse the change with its
// own error rather than change another column.
class RecordWriter {
public:
    // `table` as the query names it; `rowidField` the index of the ROWID among `fields`.
    RecordWriter(Session& session, QString table, QList<FieldDef> fields, int rowidField);

    // Locks the row without waiting: ORA-00054 when another session holds it.
    void lock(const QString& rowid) const;
    // Writes the fields whose value differs between `before` and `after`; nothing when none does.
    void update(const QString& rowid, const QVariantList& before, const QVariantList& after) const;
    // Inserts the fields that hold a value (the others get the column defaults); returns the ROWID.
    QString insert(const QVariantList& values) const;
    void remove(const QString& rowid) const;

private:
    QString columnName(int field) const;

    Session& session_;
    QString table_;
    QList<FieldDef> fields_;
    int rowidField_;
};

} // namespace dbaccess

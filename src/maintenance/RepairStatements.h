// The statements the repair window builds around one damaged table: probes, counts, the copy.
#pragma once

#include <QString>
#include <QStringList>

namespace maintenance {

class RepairStatements {
public:
    // The owner and table as typed (names by the typed-name rule, quoted or not); each name goes
    // into the statements as the quoted identifier of its dictionary form.
    RepairStatements(const QString& owner, const QString& table);

    // "OWNER"."TABLE", the table every statement reads.
    QString qualified() const { return owner_ + u'.' + table_; }

    // Reads one row: fails when the table cannot be read at all.
    QString firstRow() const;
    QString count() const;
    // The count read from the key index alone (its name as the dictionary holds it); Oracle takes
    // the table there by its name only.
    QString countThroughIndex(const QString& index) const;
    // Whether the first `rows` rows can be read.
    QString readableRows(qint64 rows) const;

    // The typed names `newTable`, `index` and the columns are quoted as the owner and table are.
    // The rows before `row` copied into OWNER.NEWTABLE, counted there, and deleted here.
    QString createNewTable(const QString& newTable, qint64 row) const;
    QString countNewTable(const QString& newTable) const;
    QString deleteCopied(qint64 row) const;

    // Copies the rest row by row, read through `index` (whose columns are the blank-separated
    // `indexFields`), and deletes each copied row; a row that cannot be read stays behind.
    QString copyRemaining(const QString& newTable, const QString& index, const QString& indexFields) const;

private:
    QString owner_;
    QString table_;
};

} // namespace maintenance

// The statements the repair window builds around one damaged table: probes, counts, the copy.
#include "maintenance/RepairStatements.h"

#include "access/OracleName.h"

namespace maintenance {

namespace {

// Turns a typed name into the quoted identifier of its dictionary form, following the typed-name
// rule in OracleName.
QString named(const QString& typed) {
    return dbaccess::typedNameInStatement(typed);
}

} // namespace

// Both names are converted once here, so every statement built later uses the same quoted forms.
RepairStatements::RepairStatements(const QString& owner, const QString& table)
    : owner_(named(owner)), table_(named(table)) {}

QString RepairStatements::firstRow() const {
    return QStringLiteral("select * from ") + qualified() + QStringLiteral(" where rownum=1");
}

QString RepairStatements::count() const {
    return QStringLiteral("select count(*) vseh from ") + qualified();
}

// The hint names the table without its owner. The index is quoted with quotedName as given, not by
// the typed-name rule, because it is passed in its dictionary form.
QString RepairStatements::countThroughIndex(const QString& index) const {
    return QStringLiteral("select /*+INDEX(") + table_ + u',' + dbaccess::quotedName(index) + QStringLiteral(")*/ ") +
           QStringLiteral("count(*) vseh from ") + qualified();
}

// Counting at most `rows` rows shows whether that many can be read. For example, rows 5000 gives
// "where rownum<=5000".
QString RepairStatements::readableRows(qint64 rows) const {
    return QStringLiteral("select count(*) from ") + qualified() + QStringLiteral(" where rownum<=") + QString::number(rows);
}

// The bound is rownum<row, so row 1000 copies 999 rows. The new table is created under the damaged
// table's owner.
QString RepairStatements::createNewTable(const QString& newTable, qint64 row) const {
    return QStringLiteral(" create table ") + owner_ + u'.' + named(newTable) + QStringLiteral(" as select * from ") + qualified() +
           QStringLiteral(" where rownum<") + QString::number(row);
}

QString RepairStatements::countNewTable(const QString& newTable) const {
    return QStringLiteral("select count(*) vseh from ") + owner_ + u'.' + named(newTable);
}

// Uses the same rownum<row bound as createNewTable, so it deletes as many rows as the copy took.
QString RepairStatements::deleteCopied(qint64 row) const {
    return QStringLiteral(" delete ") + qualified() + QStringLiteral(" where rownum<") + QString::number(row);
}

QString RepairStatements::copyRemaining(const QString& newTable, const QString& index, const QString& indexFields) const {
    QStringList columns;
    QStringList terms;
    // Blank-separated index columns each get the typed-name quoting. For example, "ID  CODE" gives
    // two columns and the condition ID=row.ID and CODE=row.CODE, with each name in its quoted
    // form.
    for (const QString& field : indexFields.split(u' ', Qt::SkipEmptyParts)) {
        const QString column = named(field.trimmed());
        columns << column;
        terms << column + QStringLiteral("=row.") + column;
    }
    const QString condition = terms.join(QStringLiteral(" and "));
    // Each row's key columns are read through the index hint. The whole row is then inserted into
    // the new table and deleted from the old one by that key. WHEN OTHERS THEN NULL swallows any
    // error on a single row, so the loop goes on and that row stays behind.
    return QStringList{QStringLiteral("BEGIN"),
                       QStringLiteral("   FOR row IN (select /*+INDEX(") + table_ + u',' + named(index) + QStringLiteral(")*/ ") +
                           columns.join(u',') + QStringLiteral(" from ") + qualified() + QStringLiteral(" ) LOOP "),
                       QStringLiteral("     BEGIN"),
                       QStringLiteral("        INSERT INTO ") + owner_ + u'.' + named(newTable) + QStringLiteral(" select * from ") +
                           qualified() + QStringLiteral(" where ") + condition + u';',
                       QStringLiteral("        DELETE ") + qualified() + QStringLiteral(" WHERE ") + condition + u';',
                       QStringLiteral("     EXCEPTION"),
                       QStringLiteral("        WHEN OTHERS THEN NULL;"),
                       QStringLiteral("     END;"),
                       QStringLiteral("   END loop;"),
                       QStringLiteral("END;")}
        .join(u'\n');
}

} // namespace maintenance

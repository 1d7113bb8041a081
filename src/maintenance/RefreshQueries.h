// The statements of the refresh window.
#pragma once

#include <QString>
#include <QStringList>

namespace maintenance::refreshqueries {

// Each statement is returned as lines for the query's text. The owner is bound as :upor, the table
// as :tabela and the sequence pattern as :ime.
inline QStringList users() { return {QStringLiteral("select username from all_users"), QStringLiteral("order by userName")}; }

// Links come from user_db_links, so only the session user's own links are listed. throughLink's
// pattern does not include this view.
inline QStringList links() { return {QStringLiteral("select db_link from user_db_links")}; }

inline QStringList tables() {
    return {QStringLiteral("select table_name from all_tables"), QStringLiteral(" where owner=:upor"), QStringLiteral("order by table_name")};
}

inline QStringList columns() {
    return {QStringLiteral("select column_name,data_type from all_tab_columns"), QStringLiteral(" where owner= :upor and table_name=:tabela"),
            QStringLiteral(" order by column_id")};
}

// The table's columns that belong to its primary key constraint (type 'P'), each with its data
// type. There is no order by, so the key order is not stated.
inline QStringList primaryKeyColumns() {
    return {QStringLiteral("select column_name,data_type "),
            QStringLiteral("   from all_tab_columns "),
            QStringLiteral("  where owner=:upor and table_name=:tabela"),
            QStringLiteral("        and column_name in"),
            QStringLiteral("   (select iCol.column_name kolona "),
            QStringLiteral("      from all_constraints pk,all_cons_columns iCol"),
            QStringLiteral("        where pk.owner=:upor and pk.table_name=:tabela"),
            QStringLiteral("              and pk.constraint_type='P'"),
            QStringLiteral("              and icol.owner=:upor and icol.constraint_name=pk.constraint_name)")};
}

// Binding :ime to ALL lists every sequence of the owner. Any other value is used as a LIKE
// pattern.
inline QStringList sequences() {
    return {QStringLiteral("select sequence_name from all_sequences"), QStringLiteral("where sequence_owner=:upor and "),
            QStringLiteral("           (:ime='ALL' or sequence_name like :ime)"), QStringLiteral("order by sequence_name")};
}

// An anonymous block that calls readPipe on the pipe REFRESH and returns what it reads in :outniz.
inline QStringList readPipe() { return {QStringLiteral("begin"), QStringLiteral("  readPipe('REFRESH',1,:outniz);"), QStringLiteral("end;")}; }

// Every dictionary view of a list statement read through `link` (none: the lines as they are).
QStringList throughLink(const QStringList& lines, const QString& link);

} // namespace maintenance::refreshqueries

// Statement texts of the table structure browser; "%L" stands where a database link ("@NAME") goes.
#pragma once

#include <QString>

namespace sqltools::tablestru {

// A literal newline separates the two clauses of one statement.
inline QString users() { return QStringLiteral("SELECT USERNAME FROM ALL_USERS\norder by USERNAME"); }

// Every database link visible to the session, with the user name it connects as.
inline QString dbLinks() { return QStringLiteral("select db_link,userName from ALL_db_links"); }

// Owner and table are matched with LIKE, so the caller may pass patterns; %L follows ALL_TABLES.
inline QString tables() {
    return QStringLiteral("SELECT owner,table_name,tablespace_name FROM  ALL_TABLES%L WHERE OWNER like :upor AND "
                          " TABLE_NAME like :tabela  order by owner,table_name");
}

// The decode swaps meanings for NUMBER columns. A NUMBER(10,2) column shows 10 as DATA_LENGTH and
// 2 as DATA_PRECISION, while a VARCHAR2(30) shows its length 30 and its precision.
inline QString columns() {
    return QStringLiteral(
        "SELECT OWNER,TABLE_NAME ,COLUMN_NAME , DATA_TYPE ,  decode(DATA_TYPE,'NUMBER',DATA_PRECISION,DATA_LENGTH) "
        "DATA_LENGTH,  decode(DATA_TYPE,'NUMBER',DATA_SCALE,DATA_PRECISION) DATA_PRECISION,  nullable , COLUMN_ID, "
        "DATA_DEFAULT  FROM  ALL_TAB_COLUMNS%L  WHERE OWNER like :upor  AND  TABLE_NAME like :tabela AND  column_name "
        "like :kolona order by owner,table_name,column_id");
}

// The sort column is appended.
inline QString tableColumns() {
    // Both views carry %L and are joined on owner, table and column. The text ends at "tabCol.",
    // so appending a column name such as "COLUMN_ID" completes the order by.
    return QStringLiteral("SELECT tabCol.* , tabCom.Comments FROM  ALL_TAB_COLUMNS%L tabCol, ALL_COL_COMMENTS%L tabCom "
                          " WHERE tabCol.OWNER=:upor AND tabCol.TABLE_NAME= :tabela and "
                          "       tabCom.OWNER=:upor AND tabCom.TABLE_NAME= :tabela and "
                          "       tabCom.COLUMN_NAME=tabCol.COLUMN_NAME  order by tabCol.");
}

inline QString indexes() {
    // Matched on table_owner and table_name, so the result includes indexes owned by other users
    // on this table.
    return QStringLiteral("SELECT * from all_indexes%L   where table_owner=:upor and table_name=:tabela");
}

inline QString indexColumns() {
    // Bound by the index's own owner and name, and ordered by column position.
    return QStringLiteral(
        "SELECT * from all_ind_columns%L  where index_owner=:owner and index_name=:index_name  order by column_position");
}

// Ordered by name and position, so that a key's columns come in key order, one after the other.
inline QString constraints() {
    // The (+) outer join keeps a constraint that has no rows in all_cons_columns, as a single row
    // with a null column. A constraint with n columns gives n rows.
    return QStringLiteral(
        "SELECT con.constraint_name,con.validated,con.constraint_type,\n"
        "con.r_constraint_name,con.search_condition,con.status,col.column_name,col.position\n"
        "    FROM  ALL_CONSTRAINTS%L con,\n"
        "(select constraint_name,column_name,position from all_cons_columns%L\n"
        "where  owner=:UPOR and table_name=:TABELA ) col \n"
        "WHERE con.OWNER=:UPOR  AND  con.TABLE_NAME=:TABELA  and\n"
        "col.constraint_name(+)=con.constraint_name\n"
        "order by con.constraint_name,col.position");
}

inline QString triggers() {
    // One row per trigger of the table, read over %L like the other structure pages.
    return QStringLiteral("select trigger_name,status,trigger_type,triggering_event,referencing_names,       "
                          "when_clause,description,trigger_body from all_triggers%L  where owner=:upor and "
                          "table_name=:tabela");
}

inline QString references() {
    // The table's foreign keys (type 'R'). This text, like the four after it, has no %L
    // placeholder.
    return QStringLiteral(
        "select * from all_constraints\n  where owner= :upor and table_name= :tabela and constraint_type='R'");
}

inline QString constraintTable() {
    // The owner and table that hold the constraint named by :cons.
    return QStringLiteral("select owner,table_name from all_constraints\nwhere owner= :upor and constraint_name= :cons");
}

inline QString constraintColumns() {
    // The constraint's columns in key position order.
    return QStringLiteral(
        "select column_name from all_cons_columns\nwhere owner= :upor and constraint_name= :cons\norder by position");
}

inline QString primaryKeys() {
    // The table's primary key, as its owner and constraint name.
    return QStringLiteral("select owner,constraint_name  from all_constraints\n"
                          "  where owner= :upor and table_name= :tabela and constraint_type='P'");
}

inline QString dependants() {
    // The tables with a constraint that references the key :pk of owner :upor.
    return QStringLiteral("select owner,table_name from all_constraints\nwhere r_owner= :upor and r_constraint_name= :pk");
}

inline QString views() {
    // A :tabela of '*' keeps every view of the matching owners. Otherwise a view stays only where
    // the server function plom.pckOrviMemo.instrAllViews returns more than 0 for the owner, view
    // name and :tabela.
    return QStringLiteral("select * from all_views\nwhere owner like :upor and (:tabela='*' or \n"
                          "plom.pckOrviMemo.instrAllViews(:upor,all_views.view_name,:tabela)>0 )");
}

inline QString materializedViews() {
    // The same filter for materialized views, applied to mview_name.
    return QStringLiteral("select * from all_Mviews\nwhere owner like :upor and (:tabela='*' or \n"
                          "plom.pckOrviMemo.instrAllViews(:upor,all_mviews.mview_name,:tabela)>0 )");
}

// Without the view function on the server.
inline QString plainViews() { return QStringLiteral("select * from all_views\nwhere owner like :upor"); }
// Every materialized view of the matching owners, with no server function call.
inline QString plainMaterializedViews() { return QStringLiteral("select * from all_Mviews\nwhere owner like :upor"); }

// The foreign keys that reference the table's primary key, one row per column, with what their
// restore needs: the delete rule and whether the key is switched on.
inline QString allForeignKeys() {
    // Joins the table's primary key to each foreign key that references it, with one row per key
    // column. Each key's rows stay together in position order.
    return QStringLiteral(
        "select fk.owner,fk.table_name,fk.constraint_name,col.column_name,col.position,fk.delete_rule,fk.status\n"
        "   from all_constraints fk,all_constraints pk,all_cons_columns col\n"
        "  where   pk.owner= :upor and pk.table_name= :tabela and pk.constraint_type='P' and\n"
        "               fk.r_owner= pk.owner  and fk.r_constraint_name=pk.constraint_name  and\n"
        "               col.owner=fk.owner and col.constraint_name=fk.constraint_name\n"
        "order by fk.owner,fk.constraint_name,col.position ");
}

// The DDL of the structure pages' pop-up commands; the names come already quoted.
inline QString switchConstraint(const QString& table, const QString& command, const QString& constraint) {
    // The command goes in verbatim: ("T", "enable", "C") gives "alter table T enable constraint
    // C".
    return QStringLiteral("alter table ") + table + u' ' + command + QStringLiteral(" constraint ") + constraint;
}

inline QString dropConstraint(const QString& table, const QString& constraint) {
    // For example, ("T", "C") gives "alter table T drop constraint C".
    return QStringLiteral("alter table ") + table + QStringLiteral(" drop constraint ") + constraint;
}

// The index name is appended as given, so "IX" gives "drop index IX".
inline QString dropIndex(const QString& index) { return QStringLiteral("drop index ") + index; }

inline QString switchTrigger(const QString& trigger, bool enable) {
    // For example, ("TRG", false) gives "alter trigger TRG disable".
    return QStringLiteral("alter trigger ") + trigger + (enable ? QStringLiteral(" enable") : QStringLiteral(" disable"));
}

} // namespace sqltools::tablestru

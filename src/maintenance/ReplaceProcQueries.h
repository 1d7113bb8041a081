// The dictionary statements of the replace-procedure generator.
#pragma once

#include <QStringList>

namespace maintenance::queries {

// The key columns of a table's primary key, first key column first, with type and length
// (the precision, where the column has one).
inline QStringList replaceKey() {
    return {QStringLiteral("select con.owner,con.table_name,col.column_name,con.constraint_name,"),
            QStringLiteral("         kol.data_type,decode(kol.data_precision,null,kol.data_length,kol.data_precision) data_precision"),
            QStringLiteral(" from all_CONSTRAINTS con,all_CONS_COLUMNS col, all_TAB_COLUMNS kol"),
            QStringLiteral("where con.owner=:lastnik and con.table_name=:tabela and  con.constraint_type='P'  and"),
            QStringLiteral("          col.owner=:lastnik and col.constraint_name=con.constraint_name and"),
            QStringLiteral("          kol.owner(+)=:lastnik and kol.table_name(+)=:tabela and kol.column_name(+)=col.column_name"),
            QStringLiteral("order by col.position")};
}

// The columns that hold the key: those of every foreign key that references it (the column in
// the key column's place), and the columns of the key column's name in every listed owner.
// :lastniki is "," + the owners + ",", so that an owner is listed by its whole name only.
inline QStringList replaceColumns() {
    return {QStringLiteral("select col.owner,col.table_name,col.column_name,kol.data_type,"),
            QStringLiteral("       decode(kol.data_precision,null,kol.data_length,kol.data_precision) data_precision"),
            QStringLiteral("  from all_CONSTRAINTS con,all_CONS_COLUMNS col,all_TAB_COLUMNS kol"),
            QStringLiteral(" where con.constraint_type='R' and con.r_owner=:lastnik and con.r_constraint_name=:kljuc and"),
            QStringLiteral("       col.owner=con.owner and col.constraint_name=con.constraint_name and"),
            QStringLiteral("       col.position=(select k.position from all_CONS_COLUMNS k"),
            QStringLiteral("                      where k.owner=:lastnik and k.constraint_name=:kljuc and k.column_name=:kolona) and"),
            QStringLiteral("       kol.owner(+)=col.owner and kol.table_name(+)=col.table_name and kol.column_name(+)=col.column_name"),
            QStringLiteral("union"),
            QStringLiteral("select owner,table_name,column_name,data_type,"),
            QStringLiteral("       decode(data_precision,null,data_length,data_precision) data_precision"),
            QStringLiteral("  from all_TAB_COLUMNS"),
            QStringLiteral(" where column_name=:kolona and instr(:lastniki,','||owner||',')>0"),
            QStringLiteral("order by 1,2,3")};
}

// Columns of the listed owners whose names match a pattern.
inline QStringList similarColumns() {
    return {QStringLiteral("select owner,table_name,column_name,data_type,   "),
            QStringLiteral("decode(data_precision,null,data_length,data_precision) data_precision"),
            QStringLiteral("  from all_TAB_COLUMNS "),
            QStringLiteral("where instr(:lastniki,','||owner||',' )>0 and column_name like :kolona"),
            QStringLiteral("order by owner,table_name,column_name")};
}

// A column's own type and length, for the comparison its update line makes.
inline QStringList columnType() {
    return {QStringLiteral("select data_type,data_length from all_TAB_COLUMNS"),
            QStringLiteral(" where owner=:lastnik and table_name=:tabela and column_name=:kolona")};
}

} // namespace maintenance::queries

// The statements of the PL/SQL editor and its block compiler.
#pragma once

#include <QString>

namespace sqltools::queries {

// The server's time before a block runs; units the block changes are at least this new.
inline QString serverTime() {
    return QStringLiteral("select  sysdate cas from dual");
}

// The compile errors of the unit a block has just changed (:tip its type, or "PACKAGE%" for a
// package compiled with its body): the newest version of it only, in the server's order of its errors.
inline QString compileErrors() {
    return QStringLiteral("select e.name object,e.line,e.position,e.text,o.last_ddl_time\n"
                          "from all_errors e,all_objects o\n"
                          "where e.owner=:upor and e.name=:ime and e.type like :tip\n"
                          "and o.owner=e.owner and o.object_name=e.name\n"
                          "and o.object_type=e.type and o.last_ddl_time>=:TrenCas\n"
                          "order by o.last_ddl_time desc,e.sequence");
}

inline QString users() {
    return QStringLiteral("SELECT USERNAME FROM ALL_USERS\norder by USERNAME");
}

inline QString tables() {
    return QStringLiteral("SELECT OWNER,TABLE_NAME FROM ALL_TABLES\n WHERE OWNER=:UPOR\nORDER BY TABLE_NAME");
}

inline QString columns() {
    return QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE,DATA_LENGTH \n FROM  ALL_TAB_COLUMNS\n"
                          "WHERE OWNER=:upor AND TABLE_NAME=:tabela\norder by column_id");
}

inline QString templates() {
    return QStringLiteral("select * from orvi_util.orvi_pl_tpl\nwhere tpl_sifra like :template");
}

inline QString insertTemplate() {
    return QStringLiteral("insert into orvi_util.orvi_pl_tpl (tpl_sifra,tpl_desc,tpl_cont)\n values(:sifra,:desc,:cont)");
}

inline QString updateTemplate() {
    return QStringLiteral("update orvi_util.orvi_pl_tpl set tpl_desc=:desc,tpl_cont=:cont \n where tpl_sifra=:sifra");
}

} // namespace sqltools::queries

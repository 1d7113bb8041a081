// The statements of the PL/SQL editor's tools panel.
#pragma once

#include <QString>

namespace sqltools::queries {

inline QString users() {
    return QStringLiteral("SELECT USERNAME FROM ALL_USERS\norder by USERNAME");
}

inline QString tables() {
    // The variable is named UPOR in upper case, and EditPLTools::tables sets it by that name.
    return QStringLiteral("SELECT OWNER,TABLE_NAME FROM ALL_TABLES\n WHERE OWNER=:UPOR\nORDER BY TABLE_NAME");
}

inline QString columns() {
    // The names :upor and :tabela must match the names EditPLTools::columns sets.
    return QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE,DATA_LENGTH \n FROM  ALL_TAB_COLUMNS\n"
                          "WHERE OWNER=:upor AND TABLE_NAME=:tabela\norder by column_id");
}

inline QString templates() {
    // findTemplates binds :template to a prefix followed by "%", so LIKE matches the codes that
    // begin with it.
    return QStringLiteral("select * from orvi_util.orvi_pl_tpl\nwhere tpl_sifra like :template");
}

inline QString insertTemplate() {
    // Both this statement and the update bind sifra, desc and cont, so saveTemplate declares one
    // set of variables for either.
    return QStringLiteral("insert into orvi_util.orvi_pl_tpl (tpl_sifra,tpl_desc,tpl_cont)\n values(:sifra,:desc,:cont)");
}

inline QString updateTemplate() {
    return QStringLiteral("update orvi_util.orvi_pl_tpl set tpl_desc=:desc,tpl_cont=:cont \n where tpl_sifra=:sifra");
}

} // namespace sqltools::queries

// The statements the shell sends (the connect command, the parameter editor, the unattended run), in one place.
#pragma once

#include <QString>
#include <QStringList>

namespace shell::queries {

// --- Connect ---------------------------------------------------------------------------

// USERISVALID is selected with the flag, so a database whose login package is missing fails the
// lookup instead of admitting silently.
inline QStringList applicationUser() {
    return {QStringLiteral("select ROWID,USER__ID, USERNAME, USERPSWD, USERDEF1, USERDEF2, USERLACC, USERACCC, "
                           "USERENAB,USERADMI, PLOM.PCKORVILOG.USERISVALID(USERDEF1) as UserIsValid "),
            QStringLiteral("from PLOM.ISEC_USERS "), QStringLiteral("where UPPER(USERNAME)=UPPER(:USERNAME)")};
}

// Whether the session may read the data dictionary.
inline QString dictionaryRights() {
    return QStringLiteral("select * from all_tables");
}

inline QString auditLink() {
    return QStringLiteral("select username,host from user_db_links where user='PLOM' and db_link='ORVIAUDT'");
}

// The AUD_ tables of :lastnik, through `link` ("@host") or locally (empty).
inline QString auditTables(const QString& link) {
    return QStringLiteral("select count(*) vseh from all_tables") + link
        + QStringLiteral(" where owner=:lastnik and  table_name like 'AUD_%'");
}

// --- Special parameters (ORVI_UTIL.SORVANESYS) --------------------------------------------

inline QStringList specialParameterCount() {
    return {QStringLiteral(" select count(*) stevilo from orvi_util.sorvaneSys "), QStringLiteral("   where sysSprem=:sprem")};
}

inline QStringList specialParameterUpdate() {
    return {QStringLiteral(" update orvi_util.sorvaneSys "), QStringLiteral("   set sysVred=:vred, sysOpis=:opis"),
            QStringLiteral(" where sysSprem=:sprem")};
}

inline QStringList specialParameterInsert() {
    return {QStringLiteral(" insert into orvi_util.sorvaneSys "), QStringLiteral("   values(:sprem,:vred,:opis)")};
}

// --- Unattended run --------------------------------------------------------------------

// Both halves of the audit database link must exist: the link itself and its parameter row.
inline QString auditLinkCheck() {
    return QStringLiteral(
        "SELECT SUM(NUM) NUM FROM (SELECT COUNT(*) AS NUM FROM DBA_DB_LINKS WHERE owner = 'PLOM' AND DB_LINK = "
        "'ORVIAUDT' UNION ALL SELECT COUNT(*) AS NUM FROM plom.audit_params WHERE dblink_n IS NOT NULL)");
}

// :dovoljeno is the list with a comma before and after every item, so that only whole names match.
inline QStringList lastVersionCheck() {
    return {QStringLiteral("select count(*) nasel from"),
            QStringLiteral(" (select script_name  from orvi_util.orvi_exs where script_stat='X' group by script_name) aa"),
            QStringLiteral("where instr(:dovoljeno,','||script_name||',')>0")};
}

// The date travels as a date value, not as text in the program's date format.
inline QStringList installationStatus() {
    return {QStringLiteral("update orvi_util.orvi_instalations"),
            QStringLiteral("   set  lastScriptStatus=:status, lastScriptDate=:datum"),
            QStringLiteral("where userIndex=:upor")};
}

// --- System parameters (ORVI_UTIL.SISTEMSKI_PARAMETRI) -------------------------------------

// Both pages of the editor: the definitions (partner "SETUP") or one partner's values.
inline QStringList systemParameters() {
    return {QStringLiteral("select rowid,xxx.* from orvi_util.sistemski_parametri xxx"),
            QStringLiteral("where  param_partner=:partner and param_ime like :vred")};
}

inline QStringList systemParameterCheck() {
    return {QStringLiteral("select * from orvi_util.sistemski_parametri "),
            QStringLiteral("where  param_partner=:partner and param_ime=:ime")};
}

inline QStringList systemParameterUpdate() {
    return {QStringLiteral("update orvi_util.sistemski_parametri"), QStringLiteral("set param_tip=:param_tip,"),
            QStringLiteral("      param_nabor=:param_nabor,"),
            QStringLiteral("      param_vnos_vrednosti=:param_vnos_vrednosti"),
            QStringLiteral("where  param_partner=:partner and param_ime=:ime")};
}

inline QStringList systemParameterInsert() {
    return {QStringLiteral("insert into orvi_util.sistemski_parametri"),
            QStringLiteral("   (param_partner,param_ime,param_tip ,  param_nabor,  param_vnos_vrednosti)"),
            QStringLiteral("values"),
            QStringLiteral("( :partner,:param_ime,:param_tip ,:param_nabor, :param_vnos_vrednosti)")};
}

} // namespace shell::queries

// The statements the shared services send, in one place.
#pragma once

#include <QString>
#include <QStringList>

namespace workspace::queries {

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

inline QStringList tableExists() {
    return {QStringLiteral("select count(*) stevilo from all_tables"),
            QStringLiteral("where owner=:lastnik and table_name=:tabela")};
}

inline QStringList toolParameter() {
    return {QStringLiteral(" select sysVred,sysOpis from orvi_util.sorvaneSys "), QStringLiteral("   where sysSprem=:sprem")};
}

inline QString applicationParameter() {
    return QStringLiteral("select val1_107 value from plom.pr107par where attr_007=:ime");
}

inline QString canUseLargeRB() {
    return QStringLiteral(" select PLOM.PCKLogParam.CanUseLargeRB largeRB from dual");
}

inline QStringList activateLargeRB() {
    return {QStringLiteral("begin"), QStringLiteral("orvi_util.activateLARGERB(:segment,:stanje);"), QStringLiteral("end;")};
}

// `word` is ENABLE or DISABLE, checked by the caller.
inline QString restrictedSession(const QString& word) {
    return QStringLiteral("ALTER SYSTEM ") + word + QStringLiteral(" RESTRICTED SESSION");
}

inline QStringList unrestrictedSessions() {
    return {
        QStringLiteral("select userName,osUser,terminal,program from v$session "),
        QStringLiteral("where username not in ("),
        QStringLiteral("     select grantee from dba_role_privs"),
        QStringLiteral("    where granted_role=:grupa and"),
        QStringLiteral("        exists (select grantee from dba_sys_privs where grantee=dba_role_privs.grantee and"),
        QStringLiteral("                          privilege like '%RESTRICTED%')"),
        QStringLiteral("  )"),
    };
}

inline QStringList installationOfUser() {
    return {
        QStringLiteral("select instance,userIndex,user_PLOM,USER_FAKTUR,pass_plom,pass_faktur"),
        QStringLiteral("  from  ORVI_UTIL.ORVI_INSTALATIONS "),
        QStringLiteral("  where userIndex in"),
        QStringLiteral("       (select userindex from ORVI_UTIL.ORVI_INST_USERS  where username=:upor )"),
        QStringLiteral("union"),
        QStringLiteral("select instance,userIndex,user_PLOM,USER_FAKTUR,pass_plom,pass_faktur"),
        QStringLiteral("  from  ORVI_UTIL.ORVI_INSTALATIONS"),
        QStringLiteral("        where (user_plom=:upor or user_faktur=:upor)"),
    };
}

inline QString versionBanner() {
    return QStringLiteral("select * from V$VERSION where upper(banner) like 'ORACLE%'");
}

inline QString compatibleParameter() {
    return QStringLiteral("select value from v$parameter where name='compatible'");
}

// `format` holds no double quote (checked by the caller): it would end the mask early.
inline QString dateFormat(const QString& format) {
    return QStringLiteral("alter session set nls_date_format=\"") + format + u'"';
}

inline QStringList loginPackageStatus() {
    return {QStringLiteral("select status from ALL_objects where object_name='PCKLOGPARAM'"),
            QStringLiteral("       and owner=:lastnik")};
}

// In a multi-installation database each installation's owner has its own package.
inline QStringList registerApplicationUser(bool ownPackage) {
    return {QStringLiteral("begin"),
            ownPackage ? QStringLiteral("  pckLogParam.InitParam(:uporabnik);")
                       : QStringLiteral("  plom.pckLogParam.InitParam(:uporabnik);"),
            QStringLiteral("end;")};
}

inline QString allInstallations() {
    return QStringLiteral("select * from ORVI_UTIL.ORVI_INSTALATIONS");
}

// The readiness of the monitoring panel (more than one table) and of the table-size panel
// (exactly three), run as written.
inline QString monitorTables() {
    return QStringLiteral("select count(*) stev from all_tables where owner='ORVI_UTIL' and  table_name like 'IMON_%' ");
}

inline QString tableSizeTables() {
    return QStringLiteral("select count(*) stev from all_tables where owner='ORVI_UTIL' and  table_name like 'ORVI_DT_%' ");
}

} // namespace workspace::queries

// The statements of the installation manager and the installation registry it shares with the multi-installation run.
#pragma once

#include <QString>
#include <QStringList>

namespace deployment::InstallationQueries {

// --- The registry's rows ------------------------------------------------------------------------

// Read whole by the multi-installation run before its first logon.
inline QString installations() {
    return QStringLiteral("select * from ORVI_UTIL.ORVI_INSTALATIONS order by userIndex");
}

// The editable grid of the installations tab.
inline QStringList instal() {
    return {QStringLiteral("select rowid,xxx.* from orvi_util.orvi_instalations xxx"), QStringLiteral("order by userIndex")};
}

// The installation list the other tabs share, by the name filter :inst as typed.
inline QString installationsLike() {
    return QStringLiteral("select * from orvi_util.orvi_instalations where userName like :inst  order by userIndex");
}

// Installations whose name owns invalid objects.
inline QStringList installationsWithInvalidObjects() {
    return {QStringLiteral("select * from orvi_util.orvi_instalations where userName in "),
            QStringLiteral("   ( select owner userName from all_objects "),
            QStringLiteral("     where  status='INVALID'   and"),
            QStringLiteral("            object_type in ('FUNCTION','PACKAGE','PACKAGE BODY','PROCEDURE','TRIGGER','VIEW')"),
            QStringLiteral("     group by owner  )"),
            QStringLiteral("order by userIndex")};
}

// The defaults of a new row: the highest number and instance so far.
inline QStringList lastIndex() {
    return {QStringLiteral("select max(userIndex) userIndex , max(instance) instance"),
            QStringLiteral("from orvi_util.orvi_instalations")};
}

// --- Owners of a new installation -------------------------------------------------------------

inline QString createOwner(const QString& user, const QString& password) {
    return QStringLiteral("CREATE USER ") + user + QStringLiteral(" IDENTIFIED BY ") + password
        + QStringLiteral(" default tablespace plom_pr  temporary tablespace temp");
}

inline QString grantOwnerRoles(const QString& user) {
    return QStringLiteral("GRANT CONNECT,ZDR,DBA TO ") + user;
}

inline QString grantOwnerPrivileges(const QString& user) {
    return QStringLiteral("GRANT EXECUTE ANY PROCEDURE,SELECT ANY DICTIONARY,SELECT ANY TABLE,UNLIMITED TABLESPACE,"
                          "UPDATE ANY TABLE,DELETE ANY TABLE,INSERT ANY TABLE,CREATE SEQUENCE,DROP ANY SEQUENCE TO ")
        + user;
}

inline QString changePassword(const QString& user, const QString& password) {
    return QStringLiteral("ALTER USER ") + user + QStringLiteral(" IDENTIFIED BY ") + password;
}

// --- On the installation's own database (the second session) -----------------------------------

// The group role "G" + the owner's name without its first letter; every statement runs through
// a function that swallows its error, so that one refused grant stops nothing. Mode letters:
// G creates the role and gives it (and iGrupa instead of ZDR) to both owners, X grants the
// owner's objects to it, U gives it and iGrupa to the installation's application users.
inline QStringList rights() {
    return {
        QStringLiteral("declare"),
        QStringLiteral("  vUporabnik  varchar2(20) := :vUporabnik;"),
        QStringLiteral("  narediGrupe varchar2(10) := :narediGrupe;"),
        QStringLiteral("  ostanek     varchar2(20);"),
        QStringLiteral("  grupa       varchar2(21);"),
        QStringLiteral("  ok          boolean;"),
        QStringLiteral("  function izvedi(stavek varchar2) return boolean is"),
        QStringLiteral("  begin"),
        QStringLiteral("    execute immediate stavek;"),
        QStringLiteral("    return true;"),
        QStringLiteral("  exception"),
        QStringLiteral("    when others then"),
        QStringLiteral("      return false;"),
        QStringLiteral("  end;"),
        QStringLiteral("begin"),
        QStringLiteral("  ostanek := substr(vUporabnik, 2);"),
        QStringLiteral("  grupa := 'G' || ostanek;"),
        QStringLiteral("  if instr(narediGrupe, 'G') > 0 then"),
        QStringLiteral("    ok := izvedi('CREATE ROLE ' || grupa);"),
        QStringLiteral("    ok := izvedi('GRANT ' || grupa || ' TO I' || ostanek);"),
        QStringLiteral("    ok := izvedi('GRANT ' || grupa || ' TO F' || ostanek);"),
        QStringLiteral("    ok := izvedi('GRANT iGrupa TO I' || ostanek);"),
        QStringLiteral("    ok := izvedi('GRANT iGrupa TO F' || ostanek);"),
        QStringLiteral("    ok := izvedi('REVOKE ZDR FROM I' || ostanek);"),
        QStringLiteral("    ok := izvedi('REVOKE ZDR FROM F' || ostanek);"),
        QStringLiteral("  end if;"),
        QStringLiteral("  if instr(narediGrupe, 'X') > 0 then"),
        QStringLiteral("    for o in (select object_name, object_type from all_objects"),
        QStringLiteral("              where owner = vUporabnik"),
        QStringLiteral("                and instr('TABLE,PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY,VIEW', object_type) > 0"),
        QStringLiteral("                and object_name <> 'PCKSEMAPHORSERVER') loop"),
        QStringLiteral("      if o.object_type in ('TABLE', 'VIEW') then"),
        QStringLiteral("        ok := izvedi('GRANT ALL ON ' || o.object_name || ' TO ' || grupa);"),
        QStringLiteral("      else"),
        QStringLiteral("        ok := izvedi('GRANT EXECUTE ON ' || o.object_name || ' TO ' || grupa);"),
        QStringLiteral("      end if;"),
        QStringLiteral("    end loop;"),
        QStringLiteral("  end if;"),
        QStringLiteral("  if instr(narediGrupe, 'U') > 0 then"),
        QStringLiteral("    for u in (select userName from orvi_util.orvi_inst_users"),
        QStringLiteral("              where userIndex in (select userIndex from orvi_util.orvi_instalations"),
        QStringLiteral("                                  where userName = vUporabnik)) loop"),
        QStringLiteral("      ok := izvedi('GRANT ' || grupa || ' TO ' || u.userName);"),
        QStringLiteral("      ok := izvedi('GRANT iGrupa TO ' || u.userName);"),
        QStringLiteral("    end loop;"),
        QStringLiteral("  end if;"),
        QStringLiteral("end;"),
    };
}

// The application user the session works for, told to the application's parameter package.
inline QStringList initLogParam() {
    return {QStringLiteral("begin"), QStringLiteral("  pckLogParam.InitParam(:userIpl);"), QStringLiteral("end;")};
}

// --- Application users ------------------------------------------------------------------------

inline QStringList instUpor() {
    return {QStringLiteral("select rowid,xxx.* from orvi_util.orvi_inst_users xxx"),
            QStringLiteral("where xxx.userIndex=:userIndex")};
}

// Rows of any installation holding a name; the row's own ROWID tells it apart from the others.
inline QStringList instUporCheck() {
    return {QStringLiteral("select xxx.rowid,xxx.* from orvi_util.orvi_inst_users xxx "),
            QStringLiteral("where userName=:upor")};
}

inline QString userExists() {
    return QStringLiteral("select * from all_users where userName=:upor");
}

// An application user's password is its own name.
inline QString createApplicationUser(const QString& user) {
    return QStringLiteral("create user ") + user + QStringLiteral(" identified by ") + user
        + QStringLiteral(" default tablespace plom_pr  temporary tablespace temp");
}

inline QString grantConnect(const QString& user) {
    return QStringLiteral("grant connect to ") + user;
}

inline QString dropUser(const QString& user) {
    return QStringLiteral("drop user ") + user;
}

// The application's users of the installation (its PLOM owner's ISEC_USERS, on the second
// session) not yet among its users in the registry.
inline QStringList isecUsers() {
    return {QStringLiteral("select upper(username) uporabnik"),
            QStringLiteral("from isec_users"),
            QStringLiteral("where username not in ('PLOM') "),
            QStringLiteral("minus"),
            QStringLiteral("select upper(username) uporabnik "),
            QStringLiteral(" from orvi_util.orvi_inst_users "),
            QStringLiteral(" where userindex in"),
            QStringLiteral("  ( select userIndex from orvi_util.orvi_instalations where userName=:upor)")};
}

inline QStringList insertInstUser() {
    return {QStringLiteral("insert into orvi_util.orvi_inst_users"), QStringLiteral(" (userIndex,userName)"),
            QStringLiteral("values"), QStringLiteral("(:IDX,:UPOR)")};
}

// Matched in upper case, as the list above reads the names.
inline QStringList renameIsecUser() {
    return {QStringLiteral("update isec_users"), QStringLiteral("set userName=:uporNew"),
            QStringLiteral("where upper(username)=:uporOld")};
}

inline QString importSavepoint() {
    return QStringLiteral("savepoint prepis_uporabnika");
}

inline QString rollbackImport() {
    return QStringLiteral("rollback to savepoint prepis_uporabnika");
}

// --- Deleting an installation -----------------------------------------------------------------

inline QString instUporDelete() {
    return QStringLiteral("select * from orvi_util.orvi_inst_users where userIndex=:userIndex");
}

inline QString installationDropUser(const QString& user) {
    return QStringLiteral("DROP USER ") + user;
}

inline QString deletionSavepoint() {
    return QStringLiteral("savepoint brisanje_instalacije");
}

inline QString rollbackDeletion() {
    return QStringLiteral("rollback to savepoint brisanje_instalacije");
}

inline QStringList deleteExs() {
    return {QStringLiteral("delete orvi_util.orvi_exs"), QStringLiteral("where script_owner=:upor")};
}

inline QStringList deleteInstUsers() {
    return {QStringLiteral("delete orvi_util.orvi_inst_users "), QStringLiteral("where userIndex= :userIndex")};
}

inline QString deleteInstallation() {
    return QStringLiteral("delete orvi_util.orvi_instalations where userIndex= :userIndex");
}

// --- Deleting statement rows --------------------------------------------------------------------

// The script names the deletion filter `where` (ScriptDeleteFilter) picks.
inline QString scriptsForDeletion(const QString& where) {
    return QStringLiteral(" select script_name from orvi_util.orvi_exs ") + where + QStringLiteral(" group by script_name");
}

inline QString scriptDeletion(const QString& where) {
    return QStringLiteral(" delete orvi_util.orvi_exs ") + where;
}

// --- Object texts for re-creation ---------------------------------------------------------------

inline QStringList objectSource() {
    return {QStringLiteral("select text from all_source"), QStringLiteral("  where owner=:upor and name=:objekt and type=:tip"),
            QStringLiteral("order by line")};
}

inline QStringList objectTrigger() {
    return {QStringLiteral("select * from all_triggers"), QStringLiteral("where table_owner=:upor and trigger_name=:objekt")};
}

inline QStringList objectView() {
    return {QStringLiteral("select * from all_views"), QStringLiteral("where owner=:upor and view_name=:objekt")};
}

// --- Overview of executed and missing scripts ---------------------------------------------------

// The day of the latest statement row of any installation.
inline QStringList overviewDate() {
    return {QStringLiteral("select trunc(max(script_date))  datum from orvi_util.orvi_exs"),
            QStringLiteral("where script_owner is not null")};
}

// Every script stored for some installation since :datum, by the name pattern :skripte.
inline QStringList storedScripts() {
    return {QStringLiteral("select script_name from orvi_util.orvi_exs where Script_Date>=:datum "),
            QStringLiteral("   and script_owner is not null and script_name like :skripte"), QStringLiteral("group by script_name")};
}

// The scripts some installation stored since :datum minus those of `ownerLine`'s installation.
inline QStringList missingScripts(const QString& ownerLine) {
    QStringList lines = storedScripts();
    lines << QString() << QStringLiteral("minus") << QString()
          << QStringLiteral("select script_name from orvi_util.orvi_exs where Script_Date>=:datum  ") << ownerLine
          << QStringLiteral("group by script_name") << QString();
    return lines;
}

// Installations that lack a script some installation stored since :datum.
inline QStringList installationsMissingScripts(const QString& orderColumn) {
    QStringList lines{QStringLiteral("select userindex,userName from orvi_util.orvi_instalations inst "), QStringLiteral(" where exists"),
                      QStringLiteral("(")};
    lines << missingScripts(QStringLiteral("  and script_owner=inst.userName and script_name like :skripte"))
          << QStringLiteral(")") << QStringLiteral("order by ") + orderColumn;
    return lines;
}

// Installations with a row since :datum whose status letter is in :status.
inline QStringList installationsWithScripts(const QString& orderColumn) {
    return {QStringLiteral("select * from  orvi_util.orvi_instalations inst"), QStringLiteral("where exists "),
            QStringLiteral("    ( select * from orvi_util.orvi_exs where Script_Date>=:datum  and "),
            QStringLiteral("        script_owner=inst.userName  and instr(:status,script_stat )>0   and script_name like :skripte)"),
            QStringLiteral("order by ") + orderColumn};
}

// The names of the scripts the installation :upor lacks.
inline QStringList scriptsMissingFrom() {
    return missingScripts(QStringLiteral("  and script_owner=:upor and script_name like :skripte"));
}

// The installation :upor's rows since :datum whose status letter is in :status.
inline QStringList installationScripts() {
    return {QStringLiteral("select * from orvi_util.orvi_exs where "), QStringLiteral("        Script_Date>=:datum  and "),
            QStringLiteral("        script_owner=:upor  and "), QStringLiteral("         instr(:status,script_stat )>0  and"),
            QStringLiteral("        script_name like :skripte")};
}

// --- Invalid objects of the installations' owners -----------------------------------------------

// The number of invalid objects of every installation owner, of PLOM and of ORVI_UTIL.
inline QStringList invalidCounts() {
    return {QStringLiteral("select owner,count(*)"), QStringLiteral("from all_objects"), QStringLiteral("where  owner in"),
            QStringLiteral("       (select user_plom uporabnik   from orvi_util.orvi_instalations"), QStringLiteral("      union"),
            QStringLiteral("      select user_faktur uporabnik   from orvi_util.orvi_instalations"), QStringLiteral("      union"),
            QStringLiteral("      select 'PLOM' uporabnik from dual"), QStringLiteral("      union"),
            QStringLiteral("      select 'ORVI_UTIL' uporabnik from dual) and"), QStringLiteral("    status='INVALID'  and"),
            QStringLiteral("    object_type in ('FUNCTION','PACKAGE','PACKAGE BODY','PROCEDURE','TRIGGER','VIEW')"),
            QStringLiteral("group by owner")};
}

// The owner :lastnik's invalid objects for display (the name cut to 40 characters); IME keeps the
// full name, which the compile statement needs.
inline QStringList invalidObjectsShown() {
    return {QStringLiteral("select substr(object_name,1,40) object_name, object_type||'     ' object_type,"),
            QStringLiteral("       to_char(last_ddl_time,'dd.mm.yyyy  hh24:mi')||'                ' last_modification,"),
            QStringLiteral("          decode(object_Name,'GETSEQUENCE','@',"),
            QStringLiteral("          decode(object_type,'PACKAGE','A',"),
            QStringLiteral("          decode(object_type,'PACKAGE BODY','B','C'))) poz, object_name ime"),
            QStringLiteral("from all_objects"),
            QStringLiteral("where  owner=:lastnik and  status='INVALID'   and  "),
            QStringLiteral("    object_type in ('FUNCTION','PACKAGE','PACKAGE BODY','PROCEDURE','TRIGGER','VIEW')"),
            QStringLiteral("order by Poz,object_type,object_name")};
}

inline QStringList errorLines() {
    return {QStringLiteral("select line,position,text,message_number  from all_errors "),
            QStringLiteral(" where owner=:lastnik and name=:imeProcedure"), QStringLiteral(" order by sequence")};
}

// The owner :lastnik's invalid objects in the order they are re-created.
inline QStringList invalidObjects() {
    return {QStringLiteral("select object_name,object_type,status,"), QStringLiteral("          decode(object_Name,'GETSEQUENCE','@',"),
            QStringLiteral("          decode(object_type,'PACKAGE','A',"),
            QStringLiteral("          decode(object_type,'PACKAGE BODY','B','C'))) poz"), QStringLiteral("from all_objects"),
            QStringLiteral("where  owner=:lastnik and  status='INVALID'   and  "),
            QStringLiteral("    object_type in ('FUNCTION','PACKAGE','PACKAGE BODY','PROCEDURE','TRIGGER','VIEW')"),
            QStringLiteral("order by Poz,object_type,object_name")};
}

// --- Audit scripts and the installation's own statement table -----------------------------------

inline QString dropParameterTrigger(const QString& owner) {
    return QStringLiteral("DROP TRIGGER ") + owner + QStringLiteral(".BTPR107PAR");
}

inline QString dropAuditPackage(const QString& owner) {
    return QStringLiteral("DROP PACKAGE ") + owner + QStringLiteral(".PCKAUDITSERVER");
}

inline QString orviExsExists() {
    return QStringLiteral("select * from orvi_util.orvi_exs where script_owner=:upor");
}

// Run as the installation's PLOM owner: its own ORVI_EXS (from the export) goes into the shared
// table under the installation's name, and is then dropped.
inline QStringList orviExsCopy() {
    return {QStringLiteral("begin"),
            QStringLiteral("  for r in (select * from orvi_exs) loop"),
            QStringLiteral("    insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont, script_err,"),
            QStringLiteral("                                    script_owner, script_date)"),
            QStringLiteral("    values (r.script_name, r.script_counter, r.script_stat, r.script_cont, r.script_err, :upor, sysdate);"),
            QStringLiteral("  end loop;"),
            QStringLiteral("  commit;"),
            QStringLiteral("  execute immediate 'drop table orvi_exs';"),
            QStringLiteral("  commit;"),
            QStringLiteral("end;")};
}

// --- Installation records (ORVI_UTIL.ORVI_INST) ------------------------------------------------

inline QStringList instUsers() {
    return {QStringLiteral("select xxx.*,xxx.rowid from orvi_util.orvi_inst xxx"), QStringLiteral("where inst_desc like :uporabnik")};
}

} // namespace deployment::InstallationQueries

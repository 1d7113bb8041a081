// The statements of the errors window, the version check and the bulk grants: listings, compile errors, version tags, grants.
#pragma once

#include <QString>
#include <QStringList>

namespace deployment::queries {

// quInvalid without its order line. Beside the columns shown (names cut to 40 characters), the
// listing carries the owner and the full name, which compiling and dropping need: a cut name
// compiles nothing or drops another object.
inline QStringList invalidObjects() {
    return {QStringLiteral("select substr(object_name,1,40) object_name,object_type||'     ' object_type,status,"),
            QStringLiteral("          substr(timestamp,9,2)||'.'||substr(timestamp,6,2)||'.'||substr(timestamp,1,4)||'  '||substr(timestamp,12,5)||"),
            QStringLiteral("           '                ' last_modification ,timestamp,"),
            QStringLiteral("          decode(object_Name,'GETSEQUENCE','@',"),
            QStringLiteral("          decode(object_type,'PACKAGE','A',"),
            QStringLiteral("          decode(object_type,'PACKAGE BODY','B','C'))) poz,"),
            QStringLiteral("          owner,object_name full_name"),
            QStringLiteral("from all_objects"),
            QStringLiteral("where  owner=:lastnik and "),
            QStringLiteral("   (:stat like 'ALL' or status='INVALID' )  and (:ime is null  or object_name like :ime) and "),
            QStringLiteral("    object_type in ('FUNCTION','PACKAGE','PACKAGE BODY','PROCEDURE','TRIGGER','VIEW')")};
}

// The order lines of quInvalid: the invalid listing in the order in which objects compile best
// (GETSEQUENCE, package specifications, bodies, the rest), the full listing as the user picks.
inline QString orderInvalid() { return QStringLiteral("order by Poz,object_type,object_name"); }
inline QString orderByType() { return QStringLiteral("order by object_type,object_name"); }
inline QString orderByLastModification() { return QStringLiteral("order by timestamp desc"); }
inline QString orderByName() { return QStringLiteral("order by object_name"); }

inline QStringList errors() {
    return {QStringLiteral("select * from all_errors where owner=:lastnik"), QStringLiteral(" order by name,sequence")};
}

// Whether the object just compiled is still invalid.
inline QStringList checkInvalid() {
    return {QStringLiteral("select object_name from all_objects"),
            QStringLiteral("  where owner=:upor and object_name=:ime and object_type=:tip and status='INVALID'")};
}

// The version check's three reads, each with :upor the owner.
inline QStringList verObjects() {
    return {QStringLiteral("select object_type,object_name,timestamp  from all_objects"),
            QStringLiteral("  where owner=:upor and"),
            QStringLiteral("   object_type in ('TRIGGER','PROCEDURE','FUNCTION','PACKAGE','PACKAGE BODY') "),
            QStringLiteral("order by object_type,object_name")};
}

// Ordered by line too, so that of several tag lines of one object the last one wins.
inline QStringList verTagLines() {
    return {QStringLiteral("select name,type,text from all_source"), QStringLiteral("  where owner=:upor  "),
            QStringLiteral("       and instr(text,'ORVI_VERSION')<>0"), QStringLiteral("order by type,name,line")};
}

inline QStringList verTriggers() {
    return {QStringLiteral("select trigger_name,trigger_body from all_triggers"), QStringLiteral("  where owner=:upor  "),
            QStringLiteral("order by trigger_name")};
}

// --- Bulk grants ---------------------------------------------------------------------------------

// The grant block, with `runStatement` the lines that run the statement held in lUkaz and raise
// when it fails, `prepare` what comes before the loop and `finish` what comes after it (and after
// a failure of the block as a whole). Binds: :vFilter, :vAkcija, :vUporabnik, :vTip, :vPravice, :vLastnik in, :vIzhod
// out ("OK" or the names that failed, one a line). DODELIPRAVICE is never granted: whoever could
// run it could run any statement as the owner. A package body takes no statement of its own: its
// package header's statement covers it, and the type test collects the header with it. Each
// object goes into its statement as a quoted identifier (lNaziv); the grantee is a typed name
// that passed the rule for typed names.
inline QString grantBlock(const QString& runStatement, const QString& prepare = {}, const QString& finish = {}) {
    return QStringLiteral(
               "declare\n"
               "  lFilter    varchar2(100) := :vFilter;\n"
               "  lAkcija    varchar2(20) := upper(:vAkcija);\n"
               "  lUporabnik varchar2(128) := :vUporabnik;\n"
               "  tip        varchar2(100) := :vTip;\n"
               "  lPravice   varchar2(100) := :vPravice;\n"
               "  lLastnik   varchar2(128) := :vLastnik;\n"
               "  lVeznik    varchar2(10);\n"
               "  lIme       varchar2(128);\n"
               "  lNaziv     varchar2(260);\n"
               "  lUkaz      varchar2(32767);\n"
               "  lNapake    varchar2(32767);\n"
               "  lStevec    pls_integer := 0;\n"
               "  lCursor    integer;\n"
               "  CURSOR cObj IS select object_name, object_type from all_objects where \n"
               "                     owner=lLastnik and object_name like upper(lFilter) and\n"
               "                     instr(tip,object_type)>0  and \n"
               "                     object_name not in ('PCKSEMAPHORSERVER','DODELIPRAVICE');\n"
               "begin\n"
               "  if lAkcija is null or lAkcija not in ('GRANT','REVOKE') then\n"
               "    :vIzhod := 'ACTION IS GRANT OR REVOKE!';\n"
               "  else\n"
               "    if lAkcija = 'REVOKE' then\n"
               "      lVeznik := ' FROM ';\n"
               "    else\n"
               "      lVeznik := ' TO ';\n"
               "    end if;\n")
           + prepare
           + QStringLiteral(
               "    for rObj in cObj loop\n"
               "      if rObj.object_type <> 'PACKAGE BODY' then\n"
               "        lIme := rObj.object_name;\n"
               "        lNaziv := '\"' || replace(lIme, '\"', '\"\"') || '\"';\n"
               "        if rObj.object_type = 'TABLE' then\n"
               "          lUkaz := lAkcija || ' ' || lPravice || ' ON ' || lNaziv || lVeznik || lUporabnik;\n"
               "        else\n"
               "          lUkaz := lAkcija || ' EXECUTE ON ' || lNaziv || lVeznik || lUporabnik;\n"
               "        end if;\n"
               "        begin\n")
           + runStatement
           + QStringLiteral(
               "        exception\n"
               "          when others then\n"
               "            lStevec := lStevec + 1;\n"
               "            lNapake := lNapake || lIme || chr(10);\n"
               "        end;\n"
               "        if lStevec > 50 then\n"
               "          lNapake := lNapake || ' VEČ KOT 50 NAPAK' || chr(10);\n"
               "          exit;\n"
               "        end if;\n"
               "      end if;\n"
               "    end loop;\n")
           + finish
           + QStringLiteral(
               "    if lStevec = 0 then\n"
               "      :vIzhod := 'OK';\n"
               "    else\n"
               "      :vIzhod := lNapake;\n"
               "    end if;\n"
               "  end if;\n")
           + (finish.isEmpty() ? QString() : QStringLiteral("exception\n  when others then\n") + finish + QStringLiteral("    raise;\n"))
           + QStringLiteral("end;");
}

// quPravice: the connected user's own objects; DBMS_SQL runs a GRANT or REVOKE at its parse. One
// cursor serves every statement: a cursor can be parsed again, also after a failed parse.
inline QString pravice() {
    return grantBlock(QStringLiteral("          dbms_sql.parse(lCursor, lUkaz, dbms_sql.native);\n"),
                      QStringLiteral("    lCursor := dbms_sql.open_cursor;\n"),
                      QStringLiteral("    if dbms_sql.is_open(lCursor) then\n"
                                     "      dbms_sql.close_cursor(lCursor);\n"
                                     "    end if;\n"));
}

// quPraviceRazlicenUser: another owner's objects, each statement run by that owner's own
// procedure, so with the owner's rights; "XXXXX" stands for the owner, quoted.
inline QString praviceRazlicenUser() {
    return grantBlock(QStringLiteral("          XXXXX.dodeliPravice(lUkaz);\n"));
}

} // namespace deployment::queries

// Oracle's statements and object kinds outside what the stand-in keeps, named in ORA-03001.
#include "engine/ddl/UnkeptStatements.h"

#include "engine/OraError.h"
#include "engine/sql/Lexer.h"

#include <initializer_list>

namespace engine::ddl {

namespace {

struct Kind {
    std::initializer_list<const char*> words;   // the kind's leading words
    const char* feature;
};

// Longer forms first: MATERIALIZED VIEW LOG before MATERIALIZED VIEW.
const Kind kKinds[] = {
    {{"MATERIALIZED", "VIEW", "LOG"}, "materialized view logs"},
    {{"MATERIALIZED", "ZONEMAP"}, "zone maps"},
    {{"MATERIALIZED", "VIEW"}, "materialized views"},
    {{"SNAPSHOT"}, "materialized views"},
    {{"ATTRIBUTE", "DIMENSION"}, "attribute dimensions"},
    {{"DIMENSION"}, "dimensions"},
    {{"HIERARCHY"}, "hierarchies"},
    {{"ANALYTIC", "VIEW"}, "analytic views"},
    {{"CONTEXT"}, "application contexts"},
    {{"CLUSTER"}, "clusters"},
    {{"BIGFILE"}, "tablespaces"},
    {{"SMALLFILE"}, "tablespaces"},
    {{"TEMPORARY", "TABLESPACE"}, "tablespaces"},
    {{"UNDO", "TABLESPACE"}, "tablespaces"},
    {{"LOCAL", "TEMPORARY", "TABLESPACE"}, "tablespaces"},
    {{"TABLESPACE"}, "tablespaces"},
    {{"LOCKDOWN", "PROFILE"}, "lockdown profiles"},
    {{"PROFILE"}, "profiles"},
    {{"SCHEMA"}, "CREATE SCHEMA"},
    {{"EDITION"}, "editions"},
    {{"OPERATOR"}, "user-defined operators"},
    {{"INDEXTYPE"}, "indextypes"},
    {{"PUBLIC", "OUTLINE"}, "stored outlines"},
    {{"PRIVATE", "OUTLINE"}, "stored outlines"},
    {{"OUTLINE"}, "stored outlines"},
    {{"FLASHBACK", "ARCHIVE"}, "flashback archives"},
    {{"CLEAN", "RESTORE", "POINT"}, "restore points"},
    {{"RESTORE", "POINT"}, "restore points"},
    {{"PFILE"}, "parameter files"},
    {{"SPFILE"}, "parameter files"},
    {{"INMEMORY", "JOIN", "GROUP"}, "join groups"},
    {{"DISKGROUP"}, "disk groups"},
    {{"PLUGGABLE", "DATABASE"}, "pluggable databases"},
    {{"SHARED", "PUBLIC", "DATABASE", "LINK"}, "shared database links"},
    {{"SHARED", "DATABASE", "LINK"}, "shared database links"},
    {{"CONTROLFILE"}, "control files"},
    {{"AUDIT", "POLICY"}, "unified audit policies"},
    {{"LIBRARY"}, "libraries"},
    {{"AND", "RESOLVE", "JAVA"}, "Java"},
    {{"AND", "COMPILE", "JAVA"}, "Java"},
    {{"NOFORCE", "JAVA"}, "Java"},
    {{"JAVA"}, "Java"},
    {{"RESOURCE", "COST"}, "ALTER RESOURCE COST"},
    {{"LOGICAL", "STANDBY"}, "standby databases"},
    {{"PHYSICAL", "STANDBY"}, "standby databases"},
    {{"TRIGGER"}, nullptr},   // kept, ahead of the DATABASE entries below
};

bool startsWith(const DdlParser& p, std::initializer_list<const char*> words, std::size_t from = 0) {
    std::size_t i = from;
    for (const char* w : words)
        if (!p.isWord(w, i++)) return false;
    return true;
}

} // namespace

const char* unkeptObjectKind(const DdlParser& p, std::string_view verb) {
    std::size_t at = 0;
    if (p.isWord("EDITIONABLE") || p.isWord("NONEDITIONABLE") || p.isWord("EDITIONING")) at = 1;
    for (const Kind& kind : kKinds)
        if (startsWith(p, kind.words, at)) return kind.feature;
    if (p.isWord("DATABASE", at) && !p.isWord("LINK", at + 1))
        return verb == "CREATE" ? "CREATE DATABASE" : verb == "ALTER" ? "ALTER DATABASE" : "DROP DATABASE";
    if (verb == "ALTER") {
        if (p.isWord("SYNONYM") || startsWith(p, {"PUBLIC", "SYNONYM"})) return "ALTER SYNONYM";
        if (startsWith(p, {"DATABASE", "LINK"}) || startsWith(p, {"PUBLIC", "DATABASE", "LINK"}))
            return "ALTER DATABASE LINK";
        if (p.isWord("DIRECTORY")) return nullptr;
    }
    if (verb != "ALTER" && (startsWith(p, {"ROLLBACK", "SEGMENT"}) || startsWith(p, {"PUBLIC", "ROLLBACK", "SEGMENT"})))
        return "rollback segments";
    return nullptr;
}

bool runUnkeptStatement(DdlParser& p) {
    const int at = p.peek().offset;
    if (p.isWord("AUDIT") || p.isWord("NOAUDIT")) throw unimplemented(p.peek().text, at);
    if (startsWith(p, {"ASSOCIATE", "STATISTICS"})) throw unimplemented("ASSOCIATE STATISTICS", at);
    if (startsWith(p, {"DISASSOCIATE", "STATISTICS"})) throw unimplemented("DISASSOCIATE STATISTICS", at);
    if (startsWith(p, {"ADMINISTER", "KEY", "MANAGEMENT"})) throw unimplemented("ADMINISTER KEY MANAGEMENT", at);
    if (p.acceptWord("PURGE")) {
        // Dropped tables and indexes are gone at once, as with the recycle bin switched off: the
        // bin is always empty.
        if (p.acceptWord("RECYCLEBIN") || p.acceptWord("DBA_RECYCLEBIN") || p.acceptWord("USER_RECYCLEBIN")) {
            p.expectEnd();
            return true;
        }
        if (p.acceptWord("TABLE") || p.acceptWord("INDEX")) {
            p.qualifiedName(903);
            throw oraError(38307, "object not in RECYCLE BIN", p.peek().offset);
        }
        if (p.isWord("TABLESPACE")) throw unimplemented("tablespaces", p.peek().offset);
        p.fail(905);
    }
    if (p.acceptWord("FLASHBACK")) {
        if (p.isWord("DATABASE") || p.isWord("STANDBY") || p.isWord("PLUGGABLE"))
            throw unimplemented("FLASHBACK DATABASE", at);
        p.expectWord("TABLE");
        do p.qualifiedName(903);
        while (p.acceptOperator(","));
        p.expectWord("TO");
        if (startsWith(p, {"BEFORE", "DROP"})) throw oraError(38305, "object not in RECYCLE BIN", at);
        throw unimplemented("FLASHBACK TABLE ... TO " + p.peek().text, p.peek().offset);
    }
    return false;
}

void refuseJavaSource(std::string_view text) {
    try {
        sql::Lexer lexer(text);
        sql::Token t = lexer.next();
        if (!t.isWord("CREATE")) return;
        int at = t.offset;
        for (int i = 0; i < 6; ++i) {
            t = lexer.next();
            if (t.isWord("JAVA")) throw unimplemented("Java", at);
            if (!(t.isWord("OR") || t.isWord("REPLACE") || t.isWord("AND") || t.isWord("RESOLVE") ||
                  t.isWord("COMPILE") || t.isWord("NOFORCE")))
                return;
        }
    } catch (const OraError& e) {
        if (e.code() == 3001) throw;
    }
}

} // namespace engine::ddl

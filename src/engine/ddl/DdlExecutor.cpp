// Dispatches a DDL statement on its first words to the handler of its statement family.
#include "engine/ddl/DdlExecutor.h"

#include "engine/ddl/CreateTable.h"
#include "engine/ddl/DdlStatement.h"
#include "engine/ddl/Indexes.h"
#include "engine/ddl/Statements.h"
#include "engine/ddl/UnkeptStatements.h"
#include "engine/sql/Lexer.h"
#include "engine/sqlite/SqliteError.h"

#include <set>

namespace engine::ddl {

using sqlite::execSql;

namespace {

bool isStoredUnitWord(const DdlParser& p) {
    return p.isWord("PROCEDURE") || p.isWord("FUNCTION") || p.isWord("PACKAGE") || p.isWord("TRIGGER") ||
           p.isWord("TYPE") || p.isWord("LIBRARY") || p.isWord("JAVA");
}

[[noreturn]] void storedUnits(const DdlParser& p) { throw unimplemented("PL/SQL", p.peek().offset); }

// CREATE TYPE: an object type (with its body) or a collection type of the schema.
[[noreturn]] void types(const DdlParser& p) {
    int at = p.peek().offset;
    for (std::size_t i = 1; i < 12 && !p.peek(i).is(sql::TokenKind::End); ++i) {
        if (p.peek(i).isWord("BODY") || p.peek(i).isWord("OBJECT") || p.peek(i).isWord("UNDER"))
            throw unimplemented("object types", at);
        if (p.peek(i).isWord("TABLE") || p.peek(i).isWord("VARRAY") || p.peek(i).isWord("VARYING"))
            throw unimplemented("schema-level collection types", at);
    }
    throw unimplemented("object types", at);
}

void create(DdlStatement& st) {
    DdlParser& p = st.parser;
    bool orReplace = p.acceptWords({"OR", "REPLACE"});
    // EDITIONABLE and NONEDITIONABLE matter only to a schema enabled for editions, which this
    // database has none of: views and synonyms are made as they would be without the word.
    if ((p.isWord("EDITIONABLE") || p.isWord("NONEDITIONABLE")) &&
        (p.isWord("VIEW", 1) || p.isWord("EDITIONING", 1) || p.isWord("SYNONYM", 1) || p.isWord("PUBLIC", 1)))
        p.next();
    if (p.acceptWord("PUBLIC")) {
        if (p.acceptWord("SYNONYM")) return createSynonym(st, orReplace, true);
        if (p.acceptWords({"DATABASE", "LINK"})) return createDatabaseLink(st, true);
        p.fail(901);
    }
    if (p.isWord("FORCE") || p.isWord("NOFORCE") || (p.isWord("NO") && p.isWord("FORCE", 1)) || p.isWord("VIEW") ||
        p.isWord("EDITIONING")) {
        bool force = p.acceptWord("FORCE");
        if (!p.acceptWord("NOFORCE")) p.acceptWords({"NO", "FORCE"});
        if (!p.acceptWord("EDITIONABLE")) p.acceptWord("NONEDITIONABLE");
        if (p.isWord("EDITIONING")) throw unimplemented("editioning views", p.peek().offset);
        p.expectWord("VIEW");
        return createView(st, orReplace, force);
    }
    if (p.acceptWord("SYNONYM")) return createSynonym(st, orReplace, false);
    if (p.acceptWord("DIRECTORY")) return createDirectory(st, orReplace);
    if (p.isWord("TYPE") || ((p.isWord("EDITIONABLE") || p.isWord("NONEDITIONABLE")) && p.peek(1).isWord("TYPE"))) types(p);
    if (const char* kind = unkeptObjectKind(p, "CREATE")) throw unimplemented(kind, p.peek().offset);
    if (isStoredUnitWord(p) || p.isWord("EDITIONABLE") || p.isWord("NONEDITIONABLE")) storedUnits(p);
    if (orReplace) p.fail(922);
    if (p.isWord("PRIVATE") && p.isWord("TEMPORARY", 1)) throw unimplemented("private temporary tables", p.peek().offset);
    if (p.acceptWords({"GLOBAL", "TEMPORARY"})) {
        p.expectWord("TABLE");
        return createTable(st);
    }
    if (p.acceptWord("TABLE")) return createTable(st);
    if (p.acceptWords({"UNIQUE", "INDEX"})) return createIndex(st, true);
    if (p.acceptWord("BITMAP")) p.expectWord("INDEX");
    else if (!p.acceptWord("INDEX")) {
        if (p.acceptWord("SEQUENCE")) return createSequence(st);
        if (p.acceptWord("USER")) return createUser(st);
        if (p.acceptWord("ROLE")) return createRole(st);
        if (p.acceptWords({"DATABASE", "LINK"})) return createDatabaseLink(st, false);
        p.fail(901);
    }
    createIndex(st, false);
}

// ALTER ROLLBACK SEGMENT name ONLINE|OFFLINE: the status V$ROLLSTAT shows.
void alterRollbackSegment(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(2231);
    std::string status;
    if (p.acceptWord("ONLINE")) status = "ONLINE";
    else if (p.acceptWord("OFFLINE")) status = "OFFLINE";
    else p.fail(2231, "missing or invalid option to ALTER ROLLBACK SEGMENT");
    p.expectEnd();
    st.requireSystemPrivilege("ALTER ROLLBACK SEGMENT", offset);
    if (!st.catalog.setRollbackSegmentStatus(name, status))
        throw oraError(1534, "rollback segment '" + name + "' doesn't exist", offset);
}

void alter(DdlStatement& st) {
    DdlParser& p = st.parser;
    if (p.acceptWord("TABLE")) return alterTable(st);
    if (p.acceptWord("SEQUENCE")) return alterSequence(st);
    if (p.acceptWord("USER")) return alterUser(st);
    if (p.acceptWord("ROLE")) return alterRole(st);
    if (p.acceptWord("INDEX")) return alterIndex(st);
    if (p.acceptWords({"ROLLBACK", "SEGMENT"})) return alterRollbackSegment(st);
    if (p.isWord("TYPE")) throw unimplemented("ALTER TYPE", p.peek().offset);
    if (const char* kind = unkeptObjectKind(p, "ALTER")) throw unimplemented(kind, p.peek().offset);
    if (p.acceptWord("VIEW")) return alterView(st);
    if (isStoredUnitWord(p)) storedUnits(p);
    p.fail(940, "invalid ALTER command");
}

void drop(DdlStatement& st) {
    DdlParser& p = st.parser;
    if (p.acceptWord("TABLE")) return dropTable(st);
    if (p.acceptWord("INDEX")) return dropIndex(st);
    if (p.acceptWord("SEQUENCE")) return dropSequence(st);
    if (p.acceptWord("VIEW")) return dropView(st);
    if (p.acceptWord("SYNONYM")) return dropSynonym(st, false);
    if (p.acceptWords({"PUBLIC", "SYNONYM"})) return dropSynonym(st, true);
    if (p.acceptWords({"PUBLIC", "DATABASE", "LINK"})) return dropDatabaseLink(st, true);
    if (p.acceptWords({"DATABASE", "LINK"})) return dropDatabaseLink(st, false);
    if (p.acceptWord("USER")) return dropUser(st);
    if (p.acceptWord("DIRECTORY")) return dropDirectory(st);
    if (p.acceptWord("ROLE")) return dropRole(st);
    if (p.isWord("TYPE")) throw unimplemented("object types", p.peek().offset);
    if (const char* kind = unkeptObjectKind(p, "DROP")) throw unimplemented(kind, p.peek().offset);
    if (isStoredUnitWord(p)) storedUnits(p);
    p.fail(950, "invalid DROP option");
}

void dispatch(DdlStatement& st) {
    DdlParser& p = st.parser;
    if (p.acceptWord("CREATE")) return create(st);
    if (p.acceptWord("ALTER")) return alter(st);
    if (p.acceptWord("DROP")) return drop(st);
    if (p.isWord("TRUNCATE") && p.isWord("CLUSTER", 1)) throw unimplemented("clusters", p.peek(1).offset);
    if (p.acceptWord("TRUNCATE")) return truncateTable(st);
    if (p.acceptWord("RENAME")) return renameObject(st);
    if (p.acceptWord("COMMENT")) return commentOn(st);
    if (p.acceptWord("GRANT")) return grant(st);
    if (p.acceptWord("REVOKE")) return revoke(st);
    if (p.acceptWord("ANALYZE")) return analyze(st);
    if (p.acceptWord("EXPLAIN")) return explainPlan(st);
    if (runUnkeptStatement(p)) return;
    p.fail(900);
}

} // namespace

bool DdlExecutor::handles(std::string_view text) {
    static const std::set<std::string> leaders = {"CREATE", "DROP", "TRUNCATE", "RENAME", "COMMENT",
                                                  "GRANT",  "REVOKE", "ANALYZE", "EXPLAIN",
                                                  "AUDIT",  "NOAUDIT", "PURGE", "FLASHBACK",
                                                  "ASSOCIATE", "DISASSOCIATE", "ADMINISTER"};
    try {
        sql::Lexer lexer(text);
        sql::Token first = lexer.next();
        if (!first.is(sql::TokenKind::Identifier)) return false;
        if (first.text == "ALTER") {
            sql::Token second = lexer.next();
            return second.is(sql::TokenKind::Identifier) && second.text != "SESSION" && second.text != "SYSTEM";
        }
        return leaders.count(first.text) > 0;
    } catch (const OraError&) {
        return false;
    }
}

void DdlExecutor::execute(std::string_view text, DdlContext& context) {
    sqlite3* db = context.connection();
    refuseJavaSource(text);
    DdlParser parser(text);
    DdlStatement statement(parser, context);
    execSql(db, "SAVEPOINT kv_ddl");
    try {
        dispatch(statement);
    } catch (...) {
        execSql(db, "ROLLBACK TO kv_ddl; RELEASE kv_ddl");
        throw;
    }
    execSql(db, "RELEASE kv_ddl");
}

} // namespace engine::ddl

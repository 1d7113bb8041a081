// ANALYZE TABLE|INDEX: VALIDATE STRUCTURE checks the SQLite b-trees; COMPUTE and ESTIMATE
// STATISTICS record a table's row count and the time (NUM_ROWS, LAST_ANALYZED), DELETE clears them.
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::quoteIdentifier;

namespace {

// SQLite's integrity check of one table (and with it its indexes); Oracle answers a damaged
// segment with ORA-01498.
void checkStructure(DdlStatement& st, const std::string& sqliteName, int offset) {
    SqliteStatement check(st.db(), "PRAGMA integrity_check(" + quoteIdentifier(sqliteName) + ")");
    while (check.step())
        if (check.text(0) != "ok") throw oraError(1498, "block check failure - see trace file", offset);
}

void skipRest(DdlParser& p) {
    while (!p.atEnd()) {
        if (p.isOperator(";")) p.expectEnd();
        p.next();
    }
}

} // namespace

void analyze(DdlStatement& st) {
    DdlParser& p = st.parser;
    bool isIndex = false;
    if (p.acceptWord("INDEX")) isIndex = true;
    else if (!p.acceptWord("TABLE")) p.fail(905);
    QualifiedName name = p.qualifiedName(903);
    UserRow owner = st.schemaOf(name);
    std::optional<ObjectRow> object =
        st.catalog.findObject(owner.id, name.name, {isIndex ? catalog::ObjectType::Index : catalog::ObjectType::Table});
    if (!object) throw isIndex ? oraError(1418, "specified index does not exist", name.offset) : oraError(942, {}, name.offset);
    st.requireSchemaPrivilege(owner, "ANALYZE ANY", name.offset);

    if (p.acceptWords({"VALIDATE", "STRUCTURE"})) {
        p.acceptWord("CASCADE");
        if (!p.acceptWord("ONLINE")) p.acceptWord("OFFLINE");
        if (p.acceptWord("INTO")) p.qualifiedName(903);
        p.expectEnd();
        std::string table = object->sqliteName;
        std::int64_t tableId = object->id;
        if (isIndex) {
            auto indexed = st.catalog.indexedTable(object->id);
            if (auto t = indexed ? st.catalog.objectById(*indexed) : std::nullopt) {
                table = t->sqliteName;
                tableId = t->id;
            }
        }
        if (st.catalog.tableMarkedCorrupt(tableId)) throw oraError(1498, "block check failure - see trace file", name.offset);
        checkStructure(st, table, name.offset);
        return;
    }
    if (p.isWord("COMPUTE") || p.isWord("ESTIMATE") || p.isWord("DELETE")) {
        bool remove = p.next().isWord("DELETE");
        p.expectWord("STATISTICS");
        skipRest(p);
        if (isIndex) return;
        if (remove) st.catalog.deleteTableStatistics(object->id);
        else st.catalog.recordTableStatistics(object->id, object->sqliteName, st.now());
        return;
    }
    if (p.acceptWords({"LIST", "CHAINED", "ROWS"})) {
        // Rows never chain in SQLite pages the way Oracle blocks do, so there is nothing to list.
        skipRest(p);
        return;
    }
    p.fail(905);
}

} // namespace engine::ddl

// CREATE [OR REPLACE] [FORCE] VIEW, ALTER VIEW ... COMPILE and DROP VIEW: an SQLite view over the
// compiled query, the text as written in VIEW$, the described columns in COL$, what it reads in
// DEPENDENCY$.
#include "engine/catalog/ViewRows.h"
#include "engine/ddl/CreateTable.h"
#include "engine/ddl/EmbeddedSql.h"
#include "engine/ddl/Statements.h"
#include "engine/ddl/ViewCompiler.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::execSql;
using sqlite::quoteIdentifier;

namespace {

// The view's SQLite object, columns and dependencies from its compiled query.
void defineView(sqlite3* db, const ObjectRow& view, const sql::CompiledStatement& query,
                const std::vector<std::string>& names, int namesOffset, int textOffset) {
    if (!query.parameters.empty())
        throw oraError(1027, "bind variables not allowed for data definition operations", textOffset);
    std::vector<ColumnDef> columns = describedColumns(query, names, namesOffset, textOffset, false);
    std::string list;
    for (const auto& c : columns) list += (list.empty() ? "" : ", ") + quoteIdentifier(c.name);
    execSql(db, "DROP VIEW IF EXISTS main." + quoteIdentifier(view.sqliteName));
    execSql(db, "CREATE VIEW " + quoteIdentifier(view.sqliteName) + " (" + list + ") AS " + query.sqliteSql);
    DdlCatalog(db).deleteColumns(view.id);
    for (std::size_t i = 0; i < columns.size(); ++i) insertColumnRow(db, view.id, static_cast<int>(i + 1), columns[i]);
    catalog::setDependencies(db, view.id, query.referencedObjects);
}

// Throws the compiler's error when the query does not compile.
void defineView(DdlStatement& st, const ObjectRow& view, const std::string& text, int textOffset,
                const std::vector<std::string>& names, int namesOffset) {
    defineView(st.db(), view, compileQuery(st.context, text, textOffset), names, namesOffset, textOffset);
}

// A view forced over missing objects keeps the column names it was given, for the compile that
// defines it later; their types are known only then.
void keepGivenNames(sqlite3* db, std::int64_t viewId, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        ColumnDef column;
        column.name = names[i];
        column.typeName = "VARCHAR2";
        insertColumnRow(db, viewId, static_cast<int>(i + 1), column);
    }
}

bool startsViewConstraint(const DdlParser& p) {
    return p.isWord("CONSTRAINT") || p.isWord("PRIMARY") || p.isWord("UNIQUE") || p.isWord("FOREIGN") ||
           p.isWord("REFERENCES") || p.isWord("CHECK") || p.isWord("SCOPE") || p.isWord("REF");
}

// ( alias [VISIBLE | INVISIBLE], ... ): the names of the view's columns. Constraints on a view
// are declarations for the optimizer only, which this database does not keep.
std::vector<std::string> viewColumnNames(DdlParser& p) {
    std::vector<std::string> names;
    p.expectOperator("(");
    do {
        if (startsViewConstraint(p)) throw unimplemented("view constraints", p.peek().offset);
        names.push_back(p.name(904));
        p.acceptWord("VISIBLE");
        if (p.isWord("INVISIBLE")) throw unimplemented("invisible columns", p.peek().offset);
        if (startsViewConstraint(p)) throw unimplemented("view constraints", p.peek().offset);
    } while (p.acceptOperator(","));
    p.expectOperator(")");
    return names;
}

// DEFAULT COLLATION and BEQUEATH, between the column names and AS.
void viewClauses(DdlParser& p) {
    for (;;) {
        if (p.isWord("DEFAULT") && p.isWord("COLLATION", 1)) {
            int at = p.peek().offset;
            p.next();
            p.next();
            // USING_NLS_COMP compares as the session's NLS_COMP says, which is all this database does.
            if (!p.acceptWord("USING_NLS_COMP")) throw unimplemented("collations", at);
        } else if (p.isWord("BEQUEATH")) {
            p.next();
            // DEFINER: functions the view calls run with the view owner's rights, as they do here.
            if (p.isWord("CURRENT_USER")) throw unimplemented("BEQUEATH CURRENT_USER", p.peek().offset);
            p.expectWord("DEFINER");
        } else {
            return;
        }
    }
}

} // namespace

void createView(DdlStatement& st, bool orReplace, bool force) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    UserRow owner = st.schemaOf(name);
    st.requireSchemaPrivilege(owner, "CREATE ANY VIEW", name.offset);
    // SHARING = NONE is how a view outside an application container is shared anyway.
    if (p.isWord("SHARING")) {
        int at = p.peek().offset;
        p.next();
        p.expectOperator("=");
        if (!p.acceptWord("NONE")) throw unimplemented("SHARING in application containers", at);
    }
    std::vector<std::string> names;
    int namesOffset = p.peek().offset;
    if (p.isOperator("(")) names = viewColumnNames(p);
    viewClauses(p);
    p.expectWord("AS");
    std::size_t first = p.position();
    int textOffset = p.peek().offset;
    // WITH READ ONLY / WITH CHECK OPTION close the query; they restrict DML the engine does not
    // route through views.
    std::size_t last = first;
    while (!p.atEnd()) {
        if (p.isWord("WITH") && (p.isWord("READ", 1) || p.isWord("CHECK", 1))) break;
        p.next();
        last = p.position();
    }
    bool readOnly = false;
    if (p.acceptWord("WITH")) {
        if (p.acceptWord("READ")) {
            p.expectWord("ONLY");
            readOnly = true;
        } else {
            p.expectWord("CHECK");
            p.expectWord("OPTION");
        }
        if (p.acceptWord("CONSTRAINT")) p.name(904);
    }
    p.expectEnd();
    std::string text(p.textBetween(first, last));
    if (text.empty()) p.fail(928, "missing SELECT keyword");

    std::optional<ObjectRow> view;
    if (auto existing = st.catalog.findInTableNamespace(owner.id, name.name)) {
        if (!orReplace || existing->type != catalog::ObjectType::View) throw oraError(955, {}, name.offset);
        view = existing;
    } else {
        std::int64_t id = st.catalog.createObject(owner.id, name.name, catalog::ObjectType::View, st.now(),
                                                  owner.name + "." + name.name);
        view = st.catalog.objectById(id);
    }
    catalog::setViewText(st.db(), view->id, text, readOnly);

    if (force) {
        // A view forced over missing objects exists, invalid and without columns, until it compiles.
        execSql(st.db(), "SAVEPOINT kv_view");
        try {
            defineView(st, *view, text, textOffset, names, namesOffset);
            execSql(st.db(), "RELEASE kv_view");
            catalog::setObjectStatus(st.db(), view->id, 1, st.now());
            st.catalog.storeViewError(view->id, nullptr, 0);
        } catch (const OraError& e) {
            execSql(st.db(), "ROLLBACK TO kv_view; RELEASE kv_view");
            execSql(st.db(), "DROP VIEW IF EXISTS main." + quoteIdentifier(view->sqliteName));
            st.catalog.deleteColumns(view->id);
            keepGivenNames(st.db(), view->id, names);
            catalog::setObjectStatus(st.db(), view->id, 5, st.now());
            st.catalog.storeViewError(view->id, &e.message(), e.code());
        }
    } else {
        defineView(st, *view, text, textOffset, names, namesOffset);
        catalog::setObjectStatus(st.db(), view->id, 1, st.now());
        st.catalog.storeViewError(view->id, nullptr, 0);
    }
    st.objectChanged(view->id);
}

void recompileView(DdlContext& context, std::int64_t viewId) {
    sqlite3* db = context.connection();
    auto view = DdlCatalog(db).objectById(viewId);
    if (!view) throw oraError(942);
    std::string text = catalog::viewText(db, view->id);
    execSql(db, "SAVEPOINT kv_view");
    try {
        sql::CompiledStatement query = compileQuery(context, text, 0);
        // The names the view was given (or found at its last compile) stay while the query
        // still has as many columns.
        std::vector<std::string> names = catalog::columnNames(db, view->id);
        if (names.size() != query.columns.size()) names.clear();
        defineView(db, *view, query, names, 0, 0);
        execSql(db, "RELEASE kv_view");
    } catch (const OraError& e) {
        execSql(db, "ROLLBACK TO kv_view; RELEASE kv_view");
        catalog::setObjectStatus(db, view->id, 5);
        // The view's error is listed in ALL_ERRORS at line 0, as Oracle lists it.
        if (e.code() != 1013)
            DdlCatalog(db).storeViewError(view->id, &e.message(), e.code());
        throw;
    }
    catalog::setObjectStatus(db, view->id, 1);
    DdlCatalog(db).storeViewError(view->id, nullptr, 0);
}

void DdlContext::recompileView(std::int64_t viewId) { ddl::recompileView(*this, viewId); }

void alterView(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    if (p.isWord("ADD") || p.isWord("MODIFY") || p.isWord("DROP"))
        throw unimplemented("view constraints", p.peek().offset);
    std::optional<bool> readOnly;
    if (p.acceptWord("READ")) {
        readOnly = p.acceptWord("ONLY");
        if (!*readOnly) p.expectWord("WRITE");
    } else if (!p.acceptWord("EDITIONABLE") && !p.acceptWord("NONEDITIONABLE")) {
        p.expectWord("COMPILE");
    }
    p.expectEnd();
    UserRow owner = st.schemaOf(name);
    st.requireSchemaPrivilege(owner, "ALTER ANY TABLE", name.offset);
    auto view = st.catalog.findObject(owner.id, name.name, {catalog::ObjectType::View});
    if (!view) throw oraError(942, {}, name.offset);
    if (readOnly) {
        catalog::setViewReadOnly(st.db(), view->id, *readOnly);
        st.catalog.touchObject(view->id, st.now());
        return;
    }
    try {
        st.context.recompileView(view->id);
    } catch (const OraError&) {
        // Altered with compilation errors: the view stays INVALID and the statement succeeds.
    }
    st.catalog.touchObject(view->id, st.now());
}

void dropView(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    p.acceptWords({"CASCADE", "CONSTRAINTS"});
    p.expectEnd();
    UserRow owner = st.schemaOf(name);
    auto view = st.catalog.findObject(owner.id, name.name, {catalog::ObjectType::View});
    if (!view) throw oraError(942, {}, name.offset);
    st.requireSchemaPrivilege(owner, "DROP ANY VIEW", name.offset);
    execSql(st.db(), "DROP VIEW IF EXISTS main." + quoteIdentifier(view->sqliteName));
    st.catalog.deleteObject(view->id);
    st.objectChanged(view->id);
}

void renameViewTo(DdlStatement& st, const ObjectRow& view, const std::string& to, int offset) {
    if (st.catalog.findInTableNamespace(view.ownerId, to)) throw oraError(955, {}, offset);
    std::string sqliteName = view.owner + "." + to;
    std::string definition;
    {
        SqliteStatement s(st.db(), "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1");
        s.bind(1, view.sqliteName);
        if (s.step()) definition = s.text(0);
    }
    st.catalog.renameObject(view.id, to, sqliteName, st.now());
    if (definition.empty()) return;   // an invalid view has no SQLite object yet
    std::string prefix = "CREATE VIEW " + quoteIdentifier(view.sqliteName);
    if (definition.compare(0, prefix.size(), prefix) != 0) throw unimplemented("RENAME of this view", offset);
    execSql(st.db(), "DROP VIEW main." + quoteIdentifier(view.sqliteName));
    execSql(st.db(), "CREATE VIEW " + quoteIdentifier(sqliteName) + definition.substr(prefix.size()));
}

} // namespace engine::ddl

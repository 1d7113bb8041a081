// CREATE TABLE: the SQLite table, its dictionary rows and its constraints.
#include "engine/ddl/CreateTable.h"
#include "engine/ddl/Statements.h"

#include "engine/catalog/TypeRows.h"
#include "engine/ddl/ColumnTypes.h"
#include "engine/ddl/Constraints.h"
#include "engine/ddl/CreateTableAsSelect.h"
#include "engine/ddl/VirtualColumns.h"
#include "engine/sql/Lexer.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <algorithm>

#include <set>

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::execSql;
using sqlite::quoteIdentifier;
using sqlite::quoteLiteral;

using sql::TokenKind;

std::string parseDefault(DdlParser& p) {
    if (!p.acceptWord("DEFAULT")) return {};
    std::size_t first = p.position();
    int depth = 0;
    while (!p.atEnd()) {
        if (depth == 0) {
            if (p.isOperator(",") || p.isOperator(")")) break;
            bool startsClause = p.isWord("CONSTRAINT") || p.isWord("PRIMARY") || p.isWord("UNIQUE") ||
                                p.isWord("REFERENCES") || p.isWord("CHECK") || p.isWord("NOT") ||
                                p.isWord("ENABLE") || p.isWord("DISABLE") || (p.isWord("NULL") && p.position() > first);
            if (startsClause) break;
        }
        if (p.isOperator("(")) ++depth;
        if (p.isOperator(")")) --depth;
        p.next();
    }
    if (p.position() == first) p.fail(936);
    return std::string(p.textBetween(first, p.position()));
}

std::string sqliteDefaultClause(const std::string& text) {
    if (text.empty()) return {};
    auto tokens = sql::Lexer::tokenize(text);
    std::size_t i = 0;
    std::string sign;
    if (tokens[i].isOperator("-") || tokens[i].isOperator("+")) sign = tokens[i++].text == "-" ? "-" : "";
    if (i + 2 != tokens.size()) return {};
    const sql::Token& t = tokens[i];
    if (t.is(TokenKind::Number)) return " DEFAULT (" + sign + t.text + ")";
    if (!sign.empty()) return {};
    if (t.is(TokenKind::String)) return t.text.empty() ? std::string() : " DEFAULT " + quoteLiteral(t.text);
    if (t.isWord("SYSDATE")) return " DEFAULT (ORA_SYSDATE())";
    if (t.isWord("USER")) return " DEFAULT (ORA_USER())";
    return {};
}

std::string sqliteColumnDefinition(const ColumnDef& c, bool rowidKey) {
    // the key's value always comes with the row (the compiled INSERT gives it), so no default
    if (rowidKey) return quoteIdentifier(c.name) + " INTEGER PRIMARY KEY";
    // a virtual column's place stays NULL: readers compute it from its expression
    if (c.isVirtual) return quoteIdentifier(c.name) + " " + c.storageDeclaration();
    return quoteIdentifier(c.name) + " " + c.storageDeclaration() + sqliteDefaultClause(c.defaultText);
}

std::int64_t recordTable(DdlStatement& st, const UserRow& owner, const std::string& name, const std::string& sqliteName,
                         std::string tablespace) {
    if (tablespace.empty()) tablespace = st.catalog.defaultTablespace(owner.id);
    std::int64_t id = st.catalog.createObject(owner.id, name, catalog::ObjectType::Table, st.now(), sqliteName);
    st.catalog.addTable(id, tablespace);
    return id;
}

void insertColumnRow(sqlite3* db, std::int64_t tableId, int position, const ColumnDef& c) {
    catalog::DdlCatalog(db).addColumn(
        tableId, position, {c.name, c.typeName, static_cast<std::int64_t>(c.length), c.precision, c.scale, c.nullable, c.defaultText,
                   c.identity, c.isVirtual});
}

std::string parsePhysicalProperties(DdlParser& p) {
    std::string tablespace;
    for (;;) {
        if (p.acceptWord("TABLESPACE")) {
            tablespace = p.name(959);
        } else if (p.isWord("STORAGE")) {
            p.next();
            p.skipParenthesized();
        } else if (p.acceptWord("PCTFREE") || p.acceptWord("PCTUSED") || p.acceptWord("INITRANS") ||
                   p.acceptWord("MAXTRANS") || p.acceptWord("FREELISTS") || p.acceptWords({"FREELIST", "GROUPS"})) {
            p.integer();
        } else if (p.acceptWord("LOGGING") || p.acceptWord("NOLOGGING") || p.acceptWord("CACHE") ||
                   p.acceptWord("NOCACHE") || p.acceptWord("NOCOMPRESS") || p.acceptWord("MONITORING") ||
                   p.acceptWord("NOMONITORING") || p.acceptWord("NOPARALLEL") || p.acceptWord("NOROWDEPENDENCIES") ||
                   p.acceptWord("ROWDEPENDENCIES") || p.acceptWords({"NO", "INMEMORY"})) {
        } else if (p.acceptWord("COMPRESS") || p.acceptWords({"ROW", "STORE", "COMPRESS"}) ||
                   p.acceptWords({"COLUMN", "STORE", "COMPRESS"})) {
            // how blocks are packed: the rows read the same
            if (p.peek().is(TokenKind::Number)) p.next();
            else if (p.acceptWord("FOR")) {
                while (p.acceptWord("OLTP") || p.acceptWord("ALL") || p.acceptWord("OPERATIONS") || p.acceptWord("QUERY") ||
                       p.acceptWord("ARCHIVE") || p.acceptWord("LOW") || p.acceptWord("HIGH")) {}
            } else if (!p.acceptWord("BASIC") && !p.acceptWord("ADVANCED")) {
                if (p.acceptWord("QUERY") || p.acceptWord("ARCHIVE")) {
                    if (!p.acceptWord("LOW")) p.acceptWord("HIGH");
                }
            }
        } else if (p.acceptWord("INMEMORY") || p.acceptWord("PARALLEL")) {
            if (p.peek().is(TokenKind::Number)) p.next();
        } else if (p.acceptWord("RESULT_CACHE")) {
            p.skipParenthesized();
        } else if (p.acceptWords({"ON", "COMMIT"})) {
            if (!p.acceptWord("DELETE")) p.expectWord("PRESERVE");
            p.expectWord("ROWS");
        } else if (p.acceptWords({"SEGMENT", "CREATION"})) {
            if (!p.acceptWord("IMMEDIATE")) p.expectWord("DEFERRED");
        } else if (p.acceptWord("ORGANIZATION")) {
            // an index-organized table is kept as an ordinary one: the same rows, another storage
            if (!p.acceptWord("HEAP") && !p.acceptWord("INDEX")) {
                if (p.isWord("EXTERNAL")) p.fail(3001, "external tables");
                p.fail(2158, "invalid CREATE TABLE option");
            }
        } else if (p.acceptWord("OVERFLOW") || p.acceptWords({"ENABLE", "ROW", "MOVEMENT"}) ||
                   p.acceptWords({"DISABLE", "ROW", "MOVEMENT"})) {
        } else if (p.acceptWord("PCTTHRESHOLD")) {
            p.integer();
        } else if (p.acceptWord("INCLUDING")) {
            p.name(904);
        } else if (p.isWord("PARTITION") || p.isWord("SUBPARTITION")) {
            // partitions are one table here: the clause is read and its rows all live together
            p.next();
            p.expectWord("BY");
            if (!p.acceptWord("RANGE") && !p.acceptWord("LIST") && !p.acceptWord("HASH") && !p.acceptWord("REFERENCE") &&
                !p.acceptWord("SYSTEM"))
                p.fail(905);
            if (p.isOperator("(")) p.skipParenthesized();
            if (p.acceptWord("INTERVAL")) p.skipParenthesized();
            if (p.isWord("SUBPARTITION")) continue;
            if (p.acceptWord("PARTITIONS") || p.acceptWord("SUBPARTITIONS")) p.integer();
            if (p.isWord("STORE")) {
                p.next();
                p.expectWord("IN");
                p.skipParenthesized();
            }
            if (p.isOperator("(")) p.skipParenthesized();
        } else if (p.isWord("LOB") && p.peek(1).isOperator("(")) {
            p.next();
            p.skipParenthesized();
            p.expectWord("STORE");
            p.expectWord("AS");
            if (!p.isOperator("(")) {
                if (p.acceptWord("SECUREFILE") || p.acceptWord("BASICFILE")) {}
                if (!p.isOperator("(") && !p.atEnd()) p.next();
            }
            if (p.isOperator("(")) p.skipParenthesized();
        } else {
            return tablespace;
        }
    }
}

std::string identitySequenceName(std::int64_t tableId) {
    // the sequence Oracle makes for an identity column, named after the table's object number
    return "ISEQ$$_" + std::to_string(tableId);
}

IdentityMade makeIdentity(DdlStatement& st, std::int64_t ownerId, const std::string& owner, std::int64_t tableId,
                          ColumnDef& c) {
    std::string sequence = identitySequenceName(tableId);
    std::string definition = quoteIdentifier(owner) + "." + quoteIdentifier(sequence) + " " + c.identityOptions;
    DdlParser sequenceParser(definition);
    DdlStatement sequenceStatement(sequenceParser, st.context);
    createSequence(sequenceStatement);
    c.defaultText = quoteIdentifier(owner) + "." + quoteIdentifier(sequence) + ".NEXTVAL";
    c.nullable = false;
    IdentityMade made;
    made.notNull.def.offset = c.offset;
    made.notNull.def.kind = ConstraintKind::Check;
    made.notNull.def.columns = {c.name};
    made.notNull.def.searchCondition = "\"" + c.name + "\" IS NOT NULL";
    if (auto row = st.catalog.findObject(ownerId, sequence, {catalog::ObjectType::Sequence}))
        made.sequenceId = row->id;
    return made;
}

void parseIdentityClause(DdlParser& p, ColumnDef& c) {
    c.identity = "ALWAYS";
    if (!p.acceptWord("ALWAYS") && p.acceptWords({"BY", "DEFAULT"}))
        c.identity = p.acceptWords({"ON", "NULL"}) ? "BY DEFAULT ON NULL" : "BY DEFAULT";
    p.expectWord("AS");
    p.expectWord("IDENTITY");
    if (p.isOperator("(")) {
        std::size_t first = p.position() + 1;
        p.skipParenthesized();
        c.identityOptions = std::string(p.textBetween(first, p.position() - 1));
    }
}

ColumnDef parseColumnDefinition(DdlParser& p) {
    ColumnDef c;
    c.offset = p.peek().offset;
    c.name = p.name(904);
    if (parseVirtualColumn(p, c)) return c;
    parseColumnType(p, c);
    if (p.isWord("COLLATE")) {
        // every column compares its bytes: only the binary collation is kept
        p.next();
        if (!p.acceptWord("BINARY")) throw unimplemented("column collations", p.peek().offset);
    }
    p.acceptWord("VISIBLE");
    if (p.isWord("INVISIBLE")) throw unimplemented("invisible columns", p.peek().offset);
    if (parseVirtualColumn(p, c)) return c;
    if (p.acceptWord("GENERATED")) {
        parseIdentityClause(p, c);
        return c;
    }
    if (p.isWord("DEFAULT") && p.isWord("ON", 1) && p.isWord("NULL", 2))
        throw unimplemented("DEFAULT ON NULL", p.peek(1).offset);
    c.defaultText = parseDefault(p);
    return c;
}

void createTable(DdlStatement& st) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    UserRow owner = st.schemaOf(name);
    st.requireSchemaPrivilege(owner, "CREATE ANY TABLE", name.offset);
    if (st.catalog.findInTableNamespace(owner.id, name.name)) throw oraError(955, {}, name.offset);

    // A list of bare names before AS SELECT names the query's columns.
    if (p.isOperator("(") && (p.peek(2).isOperator(",") || p.peek(2).isOperator(")"))) {
        std::size_t start = p.position();
        p.nameList(904);
        parsePhysicalProperties(p);
        if (p.isWord("AS")) {
            p.setPosition(start);
            createTableAsSelect(st, name, owner);
            return;
        }
        p.setPosition(start);
    }
    std::vector<ColumnDef> columns;
    std::vector<ParsedConstraint> constraints;
    std::vector<std::int64_t> usedTypes;
    std::string rowType;
    if (p.isWord("OF")) {
        // an object table: one column per attribute of its type
        rowType = parseObjectTableType(st, columns, usedTypes);
        if (p.acceptOperator("(")) {
            do {
                if (auto c = parseOutOfLineConstraint(p)) {
                    constraints.push_back(std::move(*c));
                    continue;
                }
                int offset = p.peek().offset;
                std::string column = p.name(904);
                if (std::none_of(columns.begin(), columns.end(), [&](const ColumnDef& c) { return c.name == column; }))
                    throw oraError(904, {}, offset);
                while (auto c = parseInlineConstraint(p, column)) constraints.push_back(std::move(*c));
            } while (p.acceptOperator(","));
            p.expectOperator(")");
        }
        parseObjectIdentifierClause(p);
    } else if (!p.isOperator("(")) {
        createTableAsSelect(st, name, owner);
        return;
    } else {
        std::set<std::string> seen;
        p.expectOperator("(");
        do {
            if (auto c = parseOutOfLineConstraint(p)) {
                constraints.push_back(std::move(*c));
                continue;
            }
            ColumnDef column = parseColumnDefinition(p);
            if (std::int64_t type = settleTypeColumn(st, column)) usedTypes.push_back(type);
            if (!seen.insert(column.name).second) throw oraError(957, {}, column.offset);
            while (auto c = parseInlineConstraint(p, column.name)) constraints.push_back(std::move(*c));
            columns.push_back(std::move(column));
        } while (p.acceptOperator(","));
        p.expectOperator(")");
    }
    std::string tablespace = parsePhysicalProperties(p);
    std::vector<NestedTableStorage> nested;
    while (parseTypeColumnStorage(p, columns, nested)) {
        std::string more = parsePhysicalProperties(p);
        if (!more.empty()) tablespace = more;
    }
    p.expectEnd();
    if (columns.empty()) p.fail(904);

    const std::vector<std::string> untyped = untypedVirtualColumns(columns);
    std::string sqliteName = owner.name + "." + name.name;
    // A one-column integer primary key becomes the rowid: the table's own b-tree is its index.
    std::string rowidKey;
    for (const auto& c : constraints) {
        if (c.def.kind != ConstraintKind::Primary || !c.def.enabled || c.def.columns.size() != 1) continue;
        for (const auto& column : columns)
            if (column.name == c.def.columns[0] && fitsRowid(column)) rowidKey = column.name;
    }
    std::string definition;
    for (const auto& c : columns)
        definition += (definition.empty() ? "" : ", ") + sqliteColumnDefinition(c, c.name == rowidKey);
    execSql(st.db(), "CREATE TABLE " + quoteIdentifier(sqliteName) + " (" + definition + ")");

    std::int64_t id = recordTable(st, owner, name.name, sqliteName, tablespace);
    for (auto& c : columns)
        if (!c.identity.empty()) constraints.push_back(makeIdentity(st, owner.id, owner.name, id, c).notNull);
    for (std::size_t i = 0; i < columns.size(); ++i) insertColumnRow(st.db(), id, static_cast<int>(i + 1), columns[i]);
    // a type a table uses is neither dropped nor replaced without FORCE
    addTypeColumnRows(st.db(), id, usedTypes, nested);
    if (!rowType.empty()) catalog::setObjectTableType(st.db(), id, rowType);

    TableModel table = loadTable(st.db(), *st.catalog.objectById(id));
    for (std::size_t i = 0; i < columns.size(); ++i) table.columns[i].offset = columns[i].offset;
    settleVirtualColumns(st, table, untyped);
    refuseConstraintsOnVirtualColumns(table, constraints);
    // Keys first, so that a foreign key may refer to a key of the same table.
    std::stable_partition(constraints.begin(), constraints.end(), [](const ParsedConstraint& c) {
        return c.def.kind != ConstraintKind::Foreign;
    });
    for (auto& c : constraints) addConstraint(st, table, std::move(c), false);
    rebuildEnforcementAround(st.db(), id, st.checkTranslator());
    st.objectChanged(id);
}

} // namespace engine::ddl

// Constraint clauses and their life: creation, removal, enabling and disabling, validation.
#include "engine/ddl/Constraints.h"

#include "engine/catalog/ConstraintRows.h"
#include "engine/ddl/Indexes.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <algorithm>
#include <set>

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::quoteIdentifier;

namespace {

std::string q(const std::string& s) { return quoteIdentifier(s); }

// Words that go on after USING INDEX without naming an index: its attributes, the constraint's
// state, and the start of the next constraint. Any other name there is an existing index.
bool followsUsingIndex(const DdlParser& p) {
    static constexpr const char* kWords[] = {
        "TABLESPACE", "PCTFREE", "PCTUSED", "INITRANS", "MAXTRANS", "STORAGE",   "LOGGING", "NOLOGGING",
        "COMPRESS",   "NOCOMPRESS", "LOCAL", "GLOBAL",   "ONLINE",   "REVERSE",   "SORT",    "NOSORT",
        "VISIBLE",    "INVISIBLE", "PARALLEL", "NOPARALLEL", "COMPUTE", "ENABLE", "DISABLE", "VALIDATE",
        "NOVALIDATE", "DEFERRABLE", "NOT",   "INITIALLY", "RELY",     "NORELY",    "EXCEPTIONS", "USING",
        "CONSTRAINT", "PRIMARY",   "UNIQUE", "FOREIGN",  "CHECK",    "REFERENCES", "NULL",   "DEFAULT"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&p](const char* word) { return p.isWord(word); });
}

// ENABLE/DISABLE, VALIDATE/NOVALIDATE and the clauses the engine accepts but has no use for.
void parseConstraintState(DdlParser& p, ConstraintDef& c) {
    bool validateGiven = false;
    for (;;) {
        if (p.acceptWord("ENABLE")) {
            c.enabled = true;
        } else if (p.acceptWord("DISABLE")) {
            c.enabled = false;
            if (!validateGiven) c.validated = false;
        } else if (p.acceptWord("VALIDATE")) {
            c.validated = true;
            validateGiven = true;
        } else if (p.acceptWord("NOVALIDATE")) {
            c.validated = false;
            validateGiven = true;
        } else if (p.acceptWords({"USING", "INDEX"})) {
            // the key always gets an index of its own here
            if (p.atName() && !followsUsingIndex(p))
                throw unimplemented("USING INDEX of an existing index", p.peek().offset);
            if (p.isOperator("(")) p.skipParenthesized();
            while (p.acceptWord("TABLESPACE") || p.acceptWord("PCTFREE") || p.acceptWord("INITRANS")) p.next();
            if (p.isWord("STORAGE")) { p.next(); p.skipParenthesized(); }
        } else if (p.acceptWord("DEFERRABLE") || p.acceptWords({"NOT", "DEFERRABLE"}) || p.acceptWord("RELY") ||
                   p.acceptWord("NORELY")) {
        } else if (p.acceptWord("INITIALLY")) {
            if (!p.acceptWord("IMMEDIATE")) p.expectWord("DEFERRED");
        } else {
            return;
        }
    }
}

void parseReferences(DdlParser& p, ParsedConstraint& pc) {
    p.expectWord("REFERENCES");
    pc.referencedTable = p.qualifiedName(903);
    if (p.isOperator("(")) pc.referencedColumns = p.nameList(904);
    pc.def.deleteRule = "NO ACTION";
    if (p.acceptWords({"ON", "DELETE"})) {
        if (p.acceptWord("CASCADE")) pc.def.deleteRule = "CASCADE";
        else if (p.acceptWords({"SET", "NULL"})) pc.def.deleteRule = "SET NULL";
        else p.fail(905);
    }
}

std::string parseCheckCondition(DdlParser& p, int& offset) {
    p.expectOperator("(");
    offset = p.peek().offset;
    std::size_t first = p.position();
    int depth = 1;
    while (true) {
        if (p.atEnd()) p.fail(907);
        if (p.isOperator("(")) ++depth;
        if (p.isOperator(")") && --depth == 0) break;
        p.next();
    }
    std::string condition(p.textBetween(first, p.position()));
    if (condition.empty()) p.fail(936);
    p.next();
    return condition;
}

} // namespace

bool startsConstraint(const DdlParser& p) {
    return p.isWord("CONSTRAINT") || p.isWord("PRIMARY") || p.isWord("UNIQUE") || p.isWord("FOREIGN") ||
           p.isWord("CHECK") || p.isWord("NOT") || p.isWord("NULL") || p.isWord("REFERENCES");
}

std::optional<ParsedConstraint> parseInlineConstraint(DdlParser& p, const std::string& column) {
    if (!startsConstraint(p) || p.isWord("FOREIGN")) return std::nullopt;
    ParsedConstraint pc;
    pc.def.offset = p.peek().offset;
    if (p.acceptWord("CONSTRAINT")) pc.def.name = p.name(904);
    pc.def.columns = {column};
    if (p.acceptWord("NOT")) {
        p.expectWord("NULL");
        pc.def.kind = ConstraintKind::Check;
        pc.def.searchCondition = "\"" + column + "\" IS NOT NULL";
    } else if (p.acceptWord("NULL")) {
        pc.isNullClause = true;
    } else if (p.acceptWord("PRIMARY")) {
        p.expectWord("KEY");
        pc.def.kind = ConstraintKind::Primary;
    } else if (p.acceptWord("UNIQUE")) {
        pc.def.kind = ConstraintKind::Unique;
    } else if (p.isWord("REFERENCES")) {
        pc.def.kind = ConstraintKind::Foreign;
        parseReferences(p, pc);
    } else if (p.acceptWord("CHECK")) {
        pc.def.kind = ConstraintKind::Check;
        pc.def.columns.clear();
        pc.def.searchCondition = parseCheckCondition(p, pc.conditionOffset);
    } else {
        p.fail(902);
    }
    parseConstraintState(p, pc.def);
    return pc;
}

std::optional<ParsedConstraint> parseOutOfLineConstraint(DdlParser& p) {
    if (!startsConstraint(p)) return std::nullopt;
    ParsedConstraint pc;
    pc.def.offset = p.peek().offset;
    if (p.acceptWord("CONSTRAINT")) pc.def.name = p.name(904);
    if (p.acceptWord("PRIMARY")) {
        p.expectWord("KEY");
        pc.def.kind = ConstraintKind::Primary;
        pc.def.columns = p.nameList(904);
    } else if (p.acceptWord("UNIQUE")) {
        pc.def.kind = ConstraintKind::Unique;
        pc.def.columns = p.nameList(904);
    } else if (p.acceptWord("FOREIGN")) {
        p.expectWord("KEY");
        pc.def.kind = ConstraintKind::Foreign;
        pc.def.columns = p.nameList(904);
        parseReferences(p, pc);
    } else if (p.acceptWord("CHECK")) {
        pc.def.kind = ConstraintKind::Check;
        pc.def.searchCondition = parseCheckCondition(p, pc.conditionOffset);
    } else {
        p.fail(902);
    }
    parseConstraintState(p, pc.def);
    return pc;
}

namespace {

// The P or U constraint of `parent` that a foreign key over `columns` refers to: ORA-02268 / 02270.
const ConstraintDef& referencedKey(const TableModel& parent, std::vector<std::string>& columns, int offset) {
    if (columns.empty()) {
        const ConstraintDef* pk = parent.primaryKey();
        if (!pk) throw oraError(2268, "referenced table does not have a primary key", offset);
        columns = pk->columns;
        return *pk;
    }
    for (const auto& c : parent.constraints)
        if ((c.kind == ConstraintKind::Primary || c.kind == ConstraintKind::Unique) && c.columns == columns) return c;
    throw oraError(2270, "no matching unique or primary key for this column-list", offset);
}

void insertConstraintRows(sqlite3* db, const TableModel& table, const ConstraintDef& c) {
    catalog::addConstraint(db, {c.id, table.object.ownerId, table.object.id, c.name, static_cast<char>(c.kind), c.columns,
                                c.searchCondition, c.enabled, c.validated, c.generatedName, c.indexId,
                                c.referencedConstraint, c.deleteRule});
}

// The columns a CHECK condition names: every identifier of the condition that is a column.
std::vector<std::string> columnsOfCondition(const TableModel& table, const std::string& condition) {
    std::vector<std::string> columns;
    DdlParser p(condition);
    while (!p.atEnd()) {
        const sql::Token& t = p.next();
        if ((t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier)) && table.column(t.text) &&
            std::find(columns.begin(), columns.end(), t.text) == columns.end())
            columns.push_back(t.text);
    }
    return columns;
}

void ensureKeyIndex(DdlStatement& st, const TableModel& table, ConstraintDef& c, int offset) {
    if (const IndexDef* existing = indexOnColumns(table, c.columns)) {
        c.indexId = existing->id;
        return;
    }
    IndexSpec spec;
    spec.name = c.name;
    spec.unique = true;
    spec.columns = c.columns;
    c.indexId = createIndexObject(st, table, table.object.ownerId, spec, offset);
}

// The index a key made for itself goes with it; an index it borrowed stays.
void releaseKeyIndex(DdlStatement& st, const ConstraintDef& c) {
    if (!c.indexId) return;
    auto index = st.catalog.objectById(*c.indexId);
    if (index && index->name == c.name) dropIndexObject(st, *c.indexId);
    catalog::setConstraintIndex(st.db(), c.id, std::nullopt);
}

bool anyRow(sqlite3* db, const std::string& sql) {
    SqliteStatement s(db, sql);
    return s.step();
}

} // namespace

void validateRows(DdlStatement& st, const TableModel& table, const ConstraintDef& c, int offset) {
    const std::string name = qualifiedConstraint(table.object.owner, c.name);
    const std::string t = q(table.object.sqliteName);
    sqlite3* db = st.db();
    switch (c.kind) {
    case ConstraintKind::Check:
        if (c.isNotNull()) {
            if (anyRow(db, "SELECT 1 FROM " + t + " WHERE " + q(c.columns[0]) + " IS NULL LIMIT 1"))
                throw oraError(2296, "cannot enable (" + name + ") - null values found", offset);
        } else {
            std::string condition = st.checkTranslator()(c.searchCondition, table, "NEW");
            if (anyRow(db, "SELECT 1 FROM " + t + " AS \"NEW\" WHERE NOT (" + condition + ") LIMIT 1"))
                throw oraError(2293, name, offset);
        }
        break;
    case ConstraintKind::Primary: {
        std::string anyNull;
        for (const auto& col : c.columns) anyNull += (anyNull.empty() ? "" : " OR ") + q(col) + " IS NULL";
        if (anyRow(db, "SELECT 1 FROM " + t + " WHERE " + anyNull + " LIMIT 1"))
            throw oraError(1449, "column contains NULL values; cannot alter to NOT NULL", offset);
        if (hasDuplicateKeys(db, table.object.sqliteName, c.columns))
            throw oraError(2437, "cannot validate (" + name + ") - primary key violated", offset);
        break;
    }
    case ConstraintKind::Unique:
        if (hasDuplicateKeys(db, table.object.sqliteName, c.columns))
            throw oraError(2299, "cannot validate (" + name + ") - duplicate keys found", offset);
        break;
    case ConstraintKind::Foreign: {
        auto key = loadKey(db, *c.referencedConstraint);
        if (!key) break;
        std::string sql = "SELECT 1 FROM " + t + " AS \"C\" WHERE ";
        std::string match;
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            sql += "\"C\"." + q(c.columns[i]) + " IS NOT NULL AND ";
            match += (i ? " AND " : "") + std::string("\"P\".") + q(key->columns[i]) + " = \"C\"." + q(c.columns[i]);
        }
        sql += "NOT EXISTS (SELECT 1 FROM " + q(key->table.sqliteName) + " AS \"P\" WHERE " + match + ") LIMIT 1";
        if (anyRow(db, sql)) throw oraError(2298, name, offset);
        break;
    }
    }
}

void addConstraint(DdlStatement& st, TableModel& table, ParsedConstraint pc, bool validate) {
    if (pc.isNullClause) return;
    ConstraintDef& c = pc.def;
    int offset = c.offset;
    for (const auto& col : c.columns)
        if (!table.column(col)) throw oraError(904, "\"" + col + "\"", offset);
    std::set<std::string> distinct(c.columns.begin(), c.columns.end());
    if (distinct.size() != c.columns.size()) throw oraError(957, {}, offset);

    c.id = st.catalog.nextConstraintId();
    if (c.name.empty()) {
        c.name = DdlCatalog::generatedConstraintName(c.id);
        c.generatedName = true;
    } else if (st.catalog.constraintNameUsed(table.object.ownerId, c.name)) {
        throw oraError(2264, {}, offset);
    }

    switch (c.kind) {
    case ConstraintKind::Primary:
    case ConstraintKind::Unique:
        if (c.kind == ConstraintKind::Primary && table.primaryKey())
            throw oraError(2260, "table can have only one primary key", offset);
        for (const auto& other : table.constraints)
            if ((other.kind == ConstraintKind::Primary || other.kind == ConstraintKind::Unique) &&
                other.columns == c.columns)
                throw oraError(2261, "such unique or primary key already exists in the table", offset);
        break;
    case ConstraintKind::Foreign: {
        auto parentRow = st.findTable(pc.referencedTable);
        if (!parentRow && pc.referencedTable.owner.empty()) {
            QualifiedName inTableSchema = pc.referencedTable;
            inTableSchema.owner = table.object.owner;
            parentRow = st.findTable(inTableSchema);
        }
        if (!parentRow) throw oraError(942, {}, pc.referencedTable.offset);
        TableModel parent = parentRow->id == table.object.id ? table : loadTable(st.db(), *parentRow);
        for (const auto& col : pc.referencedColumns)
            if (!parent.column(col)) throw oraError(904, "\"" + col + "\"", pc.referencedTable.offset);
        const ConstraintDef& key = referencedKey(parent, pc.referencedColumns, pc.referencedTable.offset);
        if (pc.referencedColumns.size() != c.columns.size())
            throw oraError(2256, "number of referencing columns must match referenced columns", offset);
        c.referencedConstraint = key.id;
        break;
    }
    case ConstraintKind::Check:
        if (!c.isNotNull()) {
            try {
                st.checkTranslator()(c.searchCondition, table, "NEW");   // unknown columns fail here (ORA-00904)
            } catch (OraError& e) {
                e.setOffset(e.offset() >= 0 && pc.conditionOffset >= 0 ? pc.conditionOffset + e.offset() : offset);
                throw;
            }
            c.columns = columnsOfCondition(table, c.searchCondition);
        }
        break;
    }

    if (c.enabled && c.validated && validate) validateRows(st, table, c, offset);
    if (c.enabled && (c.kind == ConstraintKind::Primary || c.kind == ConstraintKind::Unique))
        ensureKeyIndex(st, table, c, offset);
    insertConstraintRows(st.db(), table, c);
    catalog::refreshNullability(st.db(), table.object.id);
    table = loadTable(st.db(), table.object);
}

void dropConstraint(DdlStatement& st, const TableModel& table, const ConstraintDef& c) {
    releaseKeyIndex(st, c);
    st.catalog.deleteConstraint(c.id);
    catalog::refreshNullability(st.db(), table.object.id);
}

void setConstraintState(DdlStatement& st, const TableModel& table, const ConstraintDef& c, bool enable, bool validate,
                        int offset) {
    bool isKey = c.kind == ConstraintKind::Primary || c.kind == ConstraintKind::Unique;
    if (enable) {
        if (validate) validateRows(st, table, c, offset);
        if (isKey && !c.indexId) {
            ConstraintDef withIndex = c;
            ensureKeyIndex(st, table, withIndex, offset);
            catalog::setConstraintIndex(st.db(), c.id, withIndex.indexId);
        }
    } else {
        if (isKey) {
            for (const auto& fk : loadReferencingKeys(st.db(), table.object.id))
                if (fk.constraint.enabled && fk.constraint.referencedConstraint == c.id)
                    throw oraError(2297, "cannot disable constraint (" + qualifiedConstraint(table.object.owner, c.name) +
                                             ") - dependencies exist", offset);
            releaseKeyIndex(st, c);
        }
    }
    catalog::setConstraintState(st.db(), c.id, enable, validate);
    catalog::refreshNullability(st.db(), table.object.id);
}

} // namespace engine::ddl

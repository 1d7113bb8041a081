// ALTER TABLE: columns added, modified, dropped and renamed; constraints added, dropped,
// enabled and disabled; the table renamed.
#include "engine/ddl/Constraints.h"
#include "engine/ddl/CreateTable.h"
#include "engine/ddl/ColumnTypes.h"
#include "engine/sqlite/SqliteStatement.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/ddl/Statements.h"
#include "engine/ddl/TableRebuild.h"
#include "engine/ddl/VirtualColumns.h"
#include "engine/sql/Lexer.h"

#include <map>

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::execSql;
using sqlite::quoteIdentifier;

namespace {

std::string q(const std::string& s) { return quoteIdentifier(s); }

std::vector<std::string> columnNames(const TableModel& t) {
    std::vector<std::string> names;
    for (const auto& c : t.columns) names.push_back(c.name);
    return names;
}

void rewriteColumnRows(sqlite3* db, const TableModel& t) {
    DdlCatalog(db).deleteColumns(t.object.id);
    for (std::size_t i = 0; i < t.columns.size(); ++i) insertColumnRow(db, t.object.id, static_cast<int>(i + 1), t.columns[i]);
}

bool anyRow(sqlite3* db, const std::string& sql) {
    SqliteStatement s(db, sql);
    return s.step();
}

// Each action of an ALTER TABLE statement works on the reloaded table.
class TableAlteration {
public:
    TableAlteration(DdlStatement& st, const ObjectRow& row) : st_(st), p_(st.parser), table_(loadTable(st.db(), row)) {
        dropEnforcementAround(st.db(), row.id);
    }

    void run() {
        if (p_.isWord("PARTITION", 1) || p_.isWord("SUBPARTITION", 1) || p_.isWord("PARTITIONS", 1) ||
            p_.isWord("SUBPARTITIONS", 1))
            throw unimplemented("partition maintenance", p_.peek().offset);
        if ((p_.isWord("ENABLE") || p_.isWord("DISABLE")) && p_.isWord("ROW", 1) && p_.isWord("MOVEMENT", 2)) {
            // rows move between a table's partitions only, and it keeps them in one
            for (int word = 0; word < 3; ++word) p_.next();
            return p_.expectEnd();
        }
        if (p_.acceptWord("MOVE")) {
            // the stand-in keeps no segments, so there is nothing to move: storage clauses only
            p_.acceptWord("ONLINE");
            parsePhysicalProperties(p_);
            p_.acceptWord("ONLINE");
            p_.acceptWords({"UPDATE", "INDEXES"});
            return p_.expectEnd();
        }
        refuseUnkeptTableClause();
        if (p_.isWord("SET") && p_.isWord("UNUSED", 1)) return setUnused();
        if (p_.acceptWord("ADD")) return add();
        if (p_.acceptWord("MODIFY")) return modify();
        if (p_.acceptWord("DROP")) return drop();
        if (p_.acceptWord("RENAME")) return rename();
        if (p_.isWord("ENABLE") || p_.isWord("DISABLE")) return changeState();
        std::size_t before = p_.position();
        parsePhysicalProperties(p_);
        if (p_.position() == before && p_.peek().is(sql::TokenKind::Identifier) && !p_.atEnd())
            throw unimplemented("ALTER TABLE ... " + p_.peek().text, p_.peek().offset);
        if (p_.position() == before) p_.fail(1735, "invalid ALTER TABLE option");
        p_.expectEnd();
    }

    // Clauses of redo logging and time-valid rows this database does not keep.
    void refuseUnkeptTableClause() {
        const std::size_t at = (p_.isWord("ADD") || p_.isWord("DROP")) ? 1 : 0;
        if (at && p_.isWord("SUPPLEMENTAL", at)) throw unimplemented("supplemental logging", p_.peek(at).offset);
        if (at && p_.isWord("PERIOD", at) && p_.isWord("FOR", at + 1))
            throw unimplemented("temporal validity (PERIOD FOR)", p_.peek(at).offset);
    }

    // SET UNUSED COLUMN c | SET UNUSED (c, ...): the columns are gone for every statement at once.
    // This database gives their space back at once as well, so that DROP UNUSED COLUMNS finds none.
    void setUnused() {
        p_.next();
        p_.next();
        std::vector<std::string> columns;
        int offset = p_.peek().offset;
        if (p_.acceptWord("COLUMN")) columns.push_back(p_.name(904));
        else columns = p_.nameList(904);
        bool cascade = p_.acceptWords({"CASCADE", "CONSTRAINTS"});
        p_.acceptWord("INVALIDATE");
        p_.acceptWord("ONLINE");
        p_.expectEnd();
        dropColumns(columns, cascade, offset);
    }

    // [KEEP | DROP] INDEX after a dropped key: the index made for the key goes with it.
    void keyIndex() {
        if (p_.isWord("KEEP") && p_.isWord("INDEX", 1)) throw unimplemented("KEEP INDEX", p_.peek().offset);
        p_.acceptWords({"DROP", "INDEX"});
        p_.acceptWord("ONLINE");
    }

    void finish() {
        st_.catalog.touchObject(table_.object.id, st_.now());
        rebuildEnforcementAround(st_.db(), table_.object.id, st_.checkTranslator());
        st_.objectChanged(table_.object.id);
    }

private:
    void reload() { table_ = loadTable(st_.db(), table_.object); }

    // ADD column | ADD (column, ...) | ADD constraint
    void add() {
        bool list = p_.acceptOperator("(");
        std::vector<ColumnDef> columns;
        std::vector<ParsedConstraint> constraints;
        std::vector<std::int64_t> usedTypes;
        do {
            if (auto c = parseOutOfLineConstraint(p_)) {
                constraints.push_back(std::move(*c));
                continue;
            }
            ColumnDef column = parseColumnDefinition(p_);
            if (std::int64_t type = settleTypeColumn(st_, column)) usedTypes.push_back(type);
            if (!column.identity.empty()) {
                bool another = false;
                for (const auto& c : table_.columns) another |= !c.identity.empty();
                for (const auto& c : columns) another |= !c.identity.empty();
                if (another) throw oraError(30669, {}, column.offset);
            }
            if (table_.column(column.name)) throw oraError(1430, "column being added already exists in table", column.offset);
            for (const auto& other : columns)
                if (other.name == column.name) throw oraError(957, {}, column.offset);
            while (auto c = parseInlineConstraint(p_, column.name)) constraints.push_back(std::move(*c));
            columns.push_back(std::move(column));
        } while (list && p_.acceptOperator(","));
        if (list) p_.expectOperator(")");
        parsePhysicalProperties(p_);
        std::vector<NestedTableStorage> nested;
        while (parseTypeColumnStorage(p_, columns, nested)) parsePhysicalProperties(p_);
        p_.expectEnd();
        addTypeColumnRows(st_.db(), table_.object.id, usedTypes, nested);

        if (!columns.empty()) {
            std::vector<std::string> old = columnNames(table_);
            const std::vector<std::string> untyped = untypedVirtualColumns(columns);
            std::optional<std::pair<std::string, IdentityMade>> identity;
            for (auto& c : columns)
                if (!c.identity.empty())
                    identity.emplace(c.name, makeIdentity(st_, table_.object.ownerId, table_.object.owner, table_.object.id, c));
            for (auto& c : columns) table_.columns.push_back(c);
            rewriteColumnRows(st_.db(), table_);
            rebuildSqliteTable(st_.db(), table_, {}, old);
            settleVirtualColumns(st_, table_, untyped);
            if (identity) {
                // the rows already there are numbered from the new sequence, in their order
                execSql(st_.db(), "UPDATE " + q(table_.object.sqliteName) + " SET " + q(identity->first) + " = ORA_NEXTVAL(" +
                                      std::to_string(identity->second.sequenceId) + ")");
                constraints.push_back(std::move(identity->second.notNull));
            }
            reload();
        }
        refuseConstraintsOnVirtualColumns(table_, constraints);
        for (auto& c : constraints) {
            bool mandatoryNew = c.def.isNotNull() && table_.column(c.def.columns[0]) &&
                                table_.column(c.def.columns[0])->defaultText.empty();
            bool onNewColumn = false;
            for (const auto& col : columns) onNewColumn |= !c.def.columns.empty() && c.def.columns[0] == col.name;
            if (mandatoryNew && onNewColumn && anyRow(st_.db(), "SELECT 1 FROM " + q(table_.object.sqliteName) + " LIMIT 1"))
                throw oraError(1758, "table must be empty to add mandatory (NOT NULL) column", c.def.offset);
            addConstraint(st_, table_, std::move(c), true);
        }
    }

    // MODIFY column ... | MODIFY (column ..., ...) | MODIFY CONSTRAINT n state
    void modify() {
        if (p_.acceptWord("CONSTRAINT")) {
            int offset = p_.peek().offset;
            std::string name = p_.name(904);
            return applyState(name, offset);
        }
        // LOB (c) (storage ...): how the LOB is stored, which this database does not choose
        if (p_.isWord("LOB") && p_.isOperator("(", 1)) {
            p_.next();
            p_.nameList(904);
            if (p_.isOperator("(")) p_.skipParenthesized();
            return p_.expectEnd();
        }
        bool list = p_.acceptOperator("(");
        std::map<std::string, std::string> sources;
        std::vector<ParsedConstraint> constraints;
        std::vector<std::pair<std::string, int>> toNullable;
        bool storageChanged = false;
        bool identityChanged = false;
        do {
            int offset = p_.peek().offset;
            std::string name = p_.name(904);
            auto it = std::find_if(table_.columns.begin(), table_.columns.end(),
                                   [&](const ColumnDef& c) { return c.name == name; });
            if (it == table_.columns.end()) throw oraError(904, "\"" + name + "\"", offset);
            ColumnDef& column = *it;
            if (p_.isWord("INVISIBLE")) throw unimplemented("invisible columns", p_.peek().offset);
            p_.acceptWord("VISIBLE");   // as every column is here
            if (p_.acceptWord("GENERATED")) {
                if (column.identity.empty()) throw oraError(30673, {}, offset);
                ColumnDef changed = column;
                parseIdentityClause(p_, changed);
                column.identity = changed.identity;
                auto sequence = st_.catalog.findObject(table_.object.ownerId, identitySequenceName(table_.object.id),
                                                       {catalog::ObjectType::Sequence});
                if (!sequence) throw oraError(2289, {}, offset);
                alterIdentitySequence(st_, sequence->id, changed.identityOptions, table_.object.sqliteName, column.name);
                identityChanged = true;
            }
            if (p_.peek().is(sql::TokenKind::Identifier) && !startsConstraint(p_) && !p_.isWord("DEFAULT")) {
                ColumnDef changed = column;
                parseColumnType(p_, changed);
                refuseTypeColumn(st_, changed);
                checkTypeChange(column, changed, offset);
                column.typeName = changed.typeName;
                column.length = changed.length;
                column.precision = changed.precision;
                column.scale = changed.scale;
                storageChanged = true;
            }
            if (p_.isWord("DEFAULT")) {
                column.defaultText = parseDefault(p_);
                storageChanged = true;
            }
            while (auto c = parseInlineConstraint(p_, name)) {
                if (c->isNullClause) toNullable.emplace_back(name, offset);
                else constraints.push_back(std::move(*c));
            }
        } while (list && p_.acceptOperator(","));
        if (list) p_.expectOperator(")");
        p_.expectEnd();

        if (storageChanged) {
            rewriteColumnRows(st_.db(), table_);
            rebuildSqliteTable(st_.db(), table_, sources, columnNames(table_));
            reload();
        } else if (identityChanged) {
            rewriteColumnRows(st_.db(), table_);
            reload();
        }
        for (auto& [column, offset] : toNullable) {
            const ConstraintDef* notNull = nullptr;
            for (const auto& c : table_.constraints)
                if (c.isNotNull() && c.columns[0] == column) notNull = &c;
            if (!notNull) throw oraError(1451, "column to be modified to NULL cannot be modified to NULL", offset);
            dropConstraint(st_, table_, *notNull);
            reload();
        }
        for (auto& c : constraints) {
            if (c.def.isNotNull()) {
                for (const auto& existing : table_.constraints)
                    if (existing.isNotNull() && existing.enabled && existing.columns[0] == c.def.columns[0])
                        throw oraError(1442, "column to be modified to NOT NULL is already NOT NULL", c.def.offset);
            }
            addConstraint(st_, table_, std::move(c), true);
        }
    }

    void checkTypeChange(const ColumnDef& from, const ColumnDef& to, int offset) {
        std::string column = q(from.name);
        std::string t = q(table_.object.sqliteName);
        bool hasValues = anyRow(st_.db(), "SELECT 1 FROM " + t + " WHERE " + column + " IS NOT NULL LIMIT 1");
        bool sameFamily = from.oraType() == to.oraType() ||
                          (from.hasLengthLimit() && to.hasLengthLimit());
        if (!sameFamily && hasValues)
            throw oraError(1439, "column to be modified must be empty to change datatype", offset);
        if (to.hasLengthLimit() && hasValues &&
            anyRow(st_.db(), "SELECT 1 FROM " + t + " WHERE length(" + column + ") > " + std::to_string(to.length) + " LIMIT 1"))
            throw oraError(1441, "cannot decrease column length because some value is too big", offset);
        if (to.oraType() == OraType::Number && to.precision && hasValues) {
            int digits = *to.precision - to.scale.value_or(0);
            if (anyRow(st_.db(), "SELECT 1 FROM " + t + " WHERE abs(" + column + ") >= 1e" + std::to_string(digits) + " LIMIT 1"))
                throw oraError(1440, "column to be modified must be empty to decrease precision or scale", offset);
        }
    }

    // DROP COLUMN c | DROP (c, ...) | DROP CONSTRAINT n | DROP PRIMARY KEY | DROP UNIQUE (cols)
    void drop() {
        if (p_.acceptWord("CONSTRAINT")) {
            int offset = p_.peek().offset;
            std::string name = p_.name(904);
            bool cascade = p_.acceptWord("CASCADE");
            keyIndex();
            p_.expectEnd();
            const ConstraintDef* c = table_.constraint(name);
            if (!c) throw oraError(2443, {}, offset);
            return dropKeyed(*c, cascade, offset);
        }
        if (p_.acceptWords({"PRIMARY", "KEY"})) {
            int offset = p_.peek().offset;
            bool cascade = p_.acceptWord("CASCADE");
            keyIndex();
            p_.expectEnd();
            const ConstraintDef* pk = table_.primaryKey();
            if (!pk) throw oraError(2441, "Cannot drop nonexistent primary key", offset);
            return dropKeyed(*pk, cascade, offset);
        }
        if (p_.acceptWord("UNIQUE")) {
            int offset = p_.peek().offset;
            std::vector<std::string> columns = p_.nameList(904);
            bool cascade = p_.acceptWord("CASCADE");
            keyIndex();
            p_.expectEnd();
            for (const auto& c : table_.constraints)
                if (c.kind == ConstraintKind::Unique && c.columns == columns) return dropKeyed(c, cascade, offset);
            throw oraError(2442, "Cannot drop nonexistent unique key", offset);
        }
        // columns set unused are dropped at once here: none is left over
        if (p_.acceptWords({"UNUSED", "COLUMNS"}) || p_.acceptWords({"COLUMNS", "CONTINUE"})) {
            if (p_.acceptWord("CHECKPOINT")) p_.integer();
            return p_.expectEnd();
        }
        std::vector<std::string> columns;
        int offset = p_.peek().offset;
        if (p_.acceptWord("COLUMN")) columns.push_back(p_.name(904));
        else if (p_.isOperator("(")) columns = p_.nameList(904);
        else p_.fail(905);
        bool cascade = p_.acceptWords({"CASCADE", "CONSTRAINTS"});
        p_.expectEnd();
        dropColumns(columns, cascade, offset);
    }

    void dropKeyed(const ConstraintDef& c, bool cascade, int offset) {
        for (const auto& fk : loadReferencingKeys(st_.db(), table_.object.id)) {
            if (fk.constraint.referencedConstraint != c.id) continue;
            if (!cascade) throw oraError(2273, "this unique/primary key is referenced by some foreign keys", offset);
            TableModel child = fk.childTable.id == table_.object.id ? table_ : loadTable(st_.db(), fk.childTable);
            dropConstraint(st_, child, fk.constraint);
        }
        dropConstraint(st_, table_, c);
        reload();
    }

    void dropColumns(const std::vector<std::string>& columns, bool cascade, int offset) {
        for (const auto& name : columns)
            if (!table_.column(name)) throw oraError(904, "\"" + name + "\"", offset);
        if (columns.size() >= table_.columns.size()) throw oraError(12983, "cannot drop all columns in a table", offset);
        auto involves = [&](const std::vector<std::string>& cols) {
            for (const auto& c : cols)
                if (std::find(columns.begin(), columns.end(), c) != columns.end()) return true;
            return false;
        };
        for (const auto& c : table_.constraints) {
            if (!involves(c.columns)) continue;
            bool referenced = false;
            for (const auto& fk : loadReferencingKeys(st_.db(), table_.object.id))
                referenced |= fk.constraint.referencedConstraint == c.id && fk.childTable.id != table_.object.id;
            if (referenced && !cascade) throw oraError(12992, "cannot drop parent key column", offset);
        }
        auto constraints = table_.constraints;
        for (const auto& c : constraints) {
            if (!involves(c.columns)) continue;
            if (table_.constraint(c.name)) dropKeyed(c, true, offset);
        }
        for (const auto& index : table_.indexes)
            if (involves(index.columns)) {
                execSql(st_.db(), "DROP INDEX IF EXISTS main." + q(index.sqliteName));
                st_.catalog.deleteObject(index.id);
            }
        reload();
        std::vector<std::string> old = columnNames(table_);
        std::erase_if(table_.columns, [&](const ColumnDef& c) {
            return std::find(columns.begin(), columns.end(), c.name) != columns.end();
        });
        rewriteColumnRows(st_.db(), table_);
        rebuildSqliteTable(st_.db(), table_, {}, old);
        reload();
    }

    struct RenamePair {
        std::string from;
        int fromOffset;
        std::string to;
        int toOffset;
    };
    // "a TO b" and the end of the statement.
    RenamePair renamePair() {
        RenamePair pair;
        pair.fromOffset = p_.peek().offset;
        pair.from = p_.name(904);
        p_.expectWord("TO");
        pair.toOffset = p_.peek().offset;
        pair.to = p_.name(904);
        p_.expectEnd();
        return pair;
    }

    // RENAME COLUMN a TO b | RENAME TO n | RENAME CONSTRAINT a TO b
    void rename() {
        if (p_.acceptWord("COLUMN")) {
            auto [from, offset, to, toOffset] = renamePair();
            if (!table_.column(from)) throw oraError(904, "\"" + from + "\"", offset);
            if (table_.column(to)) throw oraError(957, {}, toOffset);
            return renameColumn(from, to);
        }
        if (p_.acceptWord("CONSTRAINT")) {
            auto [from, offset, to, toOffset] = renamePair();
            const ConstraintDef* c = table_.constraint(from);
            if (!c) throw oraError(2250, "missing or invalid constraint name", offset);
            if (st_.catalog.constraintNameUsed(table_.object.ownerId, to)) throw oraError(2264, {}, toOffset);
            st_.catalog.renameConstraint(c->id, to);
            return reload();
        }
        p_.expectWord("TO");
        int offset = p_.peek().offset;
        std::string to = p_.name(903);
        p_.expectEnd();
        renameTableTo(st_, table_.object, to, offset);
        reload();
        table_.object = *st_.catalog.objectById(table_.object.id);
    }

    void renameColumn(const std::string& from, const std::string& to) {
        execSql(st_.db(), "ALTER TABLE " + q(table_.object.sqliteName) + " RENAME COLUMN " + q(from) + " TO " + q(to));
        st_.catalog.renameColumn(table_.object.id, from, to);
        // Conditions name the column too; Oracle shows them with the new name.
        for (const auto& c : table_.constraints) {
            if (c.kind != ConstraintKind::Check) continue;
            std::string condition = renameInCondition(c.searchCondition, from, to);
            if (condition == c.searchCondition) continue;
            st_.catalog.setCheckCondition(c.id, condition);
        }
        reload();
    }

    static std::string renameInCondition(const std::string& condition, const std::string& from, const std::string& to) {
        std::string result;
        int copied = 0;
        for (const auto& t : sql::Lexer::tokenize(condition)) {
            bool names = (t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier)) && t.text == from;
            if (!names) continue;
            result += condition.substr(copied, t.offset - copied) + "\"" + to + "\"";
            copied = t.offset + t.length;
        }
        return result + condition.substr(copied);
    }

    // ENABLE|DISABLE [VALIDATE|NOVALIDATE] CONSTRAINT n | PRIMARY KEY | UNIQUE (cols) [CASCADE]
    void changeState() { applyState({}, -1); }

    void applyState(const std::string& knownName, int knownOffset) {
        bool enable;
        if (p_.acceptWord("ENABLE")) enable = true;
        else if (p_.acceptWord("DISABLE")) enable = false;
        else p_.fail(905);
        bool validate = enable;
        if (p_.acceptWord("VALIDATE")) validate = true;
        else if (p_.acceptWord("NOVALIDATE")) validate = false;
        if (!knownName.empty()) {
            p_.expectEnd();
            return setState(knownName, enable, validate, false, knownOffset);
        }
        if (p_.acceptWords({"ALL", "TRIGGERS"})) {
            p_.expectEnd();
            st_.catalog.setTriggersEnabled(table_.object.id, enable);
            return;
        }
        if (p_.isWord("TABLE")) throw unimplemented("TABLE LOCK", p_.peek().offset);
        int offset = p_.peek().offset;
        const ConstraintDef* target = nullptr;
        if (p_.acceptWord("CONSTRAINT")) {
            std::string name = p_.name(904);
            target = table_.constraint(name);
            if (!target) throw oraError(2431, "cannot disable constraint (" + name + ") - no such constraint", offset);
        } else if (p_.acceptWords({"PRIMARY", "KEY"})) {
            target = table_.primaryKey();
            if (!target) throw oraError(2432, "cannot enable primary key - primary key not defined for table", offset);
        } else if (p_.acceptWord("UNIQUE")) {
            auto columns = p_.nameList(904);
            for (const auto& c : table_.constraints)
                if (c.kind == ConstraintKind::Unique && c.columns == columns) target = &c;
            if (!target) throw oraError(2433, "cannot enable unique key - unique key not defined for table", offset);
        } else {
            p_.fail(905);
        }
        bool cascade = p_.acceptWord("CASCADE");
        p_.acceptWords({"KEEP", "INDEX"}) || p_.acceptWords({"DROP", "INDEX"});
        p_.expectEnd();
        setState(target->name, enable, validate, cascade, offset);
    }

    void setState(const std::string& name, bool enable, bool validate, bool cascade, int offset) {
        const ConstraintDef* c = table_.constraint(name);
        if (!c) throw oraError(2431, "cannot disable constraint (" + name + ") - no such constraint", offset);
        if (!enable && cascade) {
            for (const auto& fk : loadReferencingKeys(st_.db(), table_.object.id))
                if (fk.constraint.referencedConstraint == c->id && fk.constraint.enabled) {
                    TableModel child = loadTable(st_.db(), fk.childTable);
                    setConstraintState(st_, child, fk.constraint, false, false, offset);
                }
        }
        setConstraintState(st_, table_, *c, enable, validate, offset);
        reload();
    }

    DdlStatement& st_;
    DdlParser& p_;
    TableModel table_;
};

} // namespace

void renameTableTo(DdlStatement& st, const ObjectRow& table, const std::string& to, int offset) {
    if (st.catalog.findInTableNamespace(table.ownerId, to)) throw oraError(955, {}, offset);
    std::string sqliteName = table.owner + "." + to;
    dropEnforcementAround(st.db(), table.id);
    renameSqliteTable(st.db(), table.sqliteName, sqliteName);
    st.catalog.renameObject(table.id, to, sqliteName, st.now());
    rebuildEnforcementAround(st.db(), table.id, st.checkTranslator());
}

void alterTable(DdlStatement& st) {
    QualifiedName name = st.parser.qualifiedName(903);
    ObjectRow row = st.requireTable(name);
    st.requireSchemaPrivilege(st.schemaOf(name), "ALTER ANY TABLE", name.offset);
    TableAlteration alteration(st, row);
    alteration.run();
    alteration.finish();
}

} // namespace engine::ddl

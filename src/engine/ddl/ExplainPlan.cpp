// EXPLAIN PLAN [SET STATEMENT_ID = 'x'] [INTO [owner.]table] FOR statement: compiles the
// statement, asks SQLite for its plan, and writes the plan rows into the plan table.
#include "engine/ddl/EmbeddedSql.h"
#include "engine/ddl/PlanTranslator.h"
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <cctype>
#include <set>

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::quoteIdentifier;

namespace {

// These are the characters of an unquoted alias: letters, digits, _, $ and #.
bool isAliasChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }

// The aliases the compiled SQLite text gives a table: "PLOM.T" AS t1, "PLOM.T" t1.
std::vector<std::string> aliasesOf(const std::string& sql, const std::string& sqliteName) {
    // A word from this list can directly follow a table with no alias. Finding one means there is
    // no alias, so `"PLOM.T" WHERE` yields nothing.
    static const std::set<std::string> keywords = {"WHERE", "JOIN", "ON", "LEFT", "INNER", "CROSS", "GROUP", "ORDER",
                                                   "UNION", "EXCEPT", "INTERSECT", "LIMIT", "SET", "VALUES", "USING",
                                                   "NATURAL", "HAVING", "WINDOW", "RETURNING", "DEFAULT", "SELECT"};
    std::vector<std::string> aliases;
    std::string quoted = quoteIdentifier(sqliteName);
    // Each occurrence of the quoted table name is examined, and the next search starts one
    // character later.
    for (auto at = sql.find(quoted); at != std::string::npos; at = sql.find(quoted, at + 1)) {
        std::size_t i = at + quoted.size();
        while (i < sql.size() && sql[i] == ' ') ++i;
        // AS is optional and is matched only in all-upper or all-lower case.
        if (sql.compare(i, 3, "AS ") == 0 || sql.compare(i, 3, "as ") == 0) i += 3;
        while (i < sql.size() && sql[i] == ' ') ++i;
        std::string alias;
        // A quoted alias is taken up to the next double quote, without its quotes; if there is no
        // closing quote, no alias is recorded.
        if (i < sql.size() && sql[i] == '"') {
            auto end = sql.find('"', i + 1);
            if (end != std::string::npos) alias = sql.substr(i + 1, end - i - 1);
        } else {
            while (i < sql.size() && isAliasChar(sql[i])) alias += sql[i++];
            std::string upper;
            for (char c : alias) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Keywords are compared case-insensitively, but an alias that is kept stays as
            // written.
            if (keywords.count(upper)) alias.clear();
        }
        if (!alias.empty()) aliases.push_back(alias);
    }
    return aliases;
}

// This maps every SQLite name a plan row may mention (the table, each alias the compiled text
// gives it, and its indexes) to the Oracle owner and name shown in the plan.
std::map<std::string, PlanObject> planObjects(DdlStatement& st, const sql::CompiledStatement& compiled) {
    std::map<std::string, PlanObject> objects;
    // The set removes repeats and adds the DML target, so each object is looked up once.
    std::set<std::int64_t> ids(compiled.referencedObjects.begin(), compiled.referencedObjects.end());
    if (compiled.targetObject) ids.insert(*compiled.targetObject);
    for (auto id : ids) {
        auto row = st.catalog.objectById(id);
        if (!row || row->sqliteName.empty()) continue;
        PlanObject object{row->owner, row->name};
        objects[row->sqliteName] = object;
        for (const auto& alias : aliasesOf(compiled.sqliteSql, row->sqliteName)) objects[alias] = object;
        // An index is shown under the owner of its table, with the index's own name.
        for (const auto& index : st.catalog.indexesOn(id)) objects[index.sqliteName] = PlanObject{row->owner, index.name};
    }
    return objects;
}

struct PlanTable {
    std::string sqliteName;
    std::set<std::string> columns;
};

PlanTable findPlanTable(DdlStatement& st, const QualifiedName& name, bool named) {
    std::optional<std::string> sqliteName;
    // A qualified name must be a table of that owner. An unqualified name goes through the
    // session's lookup and is accepted only as a table with an empty link.
    if (!name.owner.empty()) {
        if (auto t = st.findTable(name)) sqliteName = t->sqliteName;
    } else if (auto info = st.context.lookup().findObject({}, name.name)) {
        if (info->type == catalog::ObjectType::Table && info->link.empty()) sqliteName = info->sqliteName;
    }
    if (!sqliteName) {
        // A missing default PLAN_TABLE gives ORA-02402, while a table named in INTO gives
        // ORA-00942.
        if (!named) throw oraError(2402, "PLAN_TABLE not found", name.offset);
        throw oraError(942, {}, name.offset);
    }
    PlanTable table{*sqliteName, {}};
    // The table's actual columns are read, so insertStep writes only the columns the table has.
    SqliteStatement info(st.db(), "SELECT name FROM pragma_table_info(?1)");
    info.bind(1, *sqliteName);
    while (info.step()) table.columns.insert(info.text(0));
    return table;
}

void insertStep(DdlStatement& st, const PlanTable& table, const PlanStep& step, const std::string& statementId) {
    // These are candidate values for every known plan column, and insertStep keeps only those the
    // plan table has.
    std::vector<std::pair<std::string, Value>> values = {
        {"STATEMENT_ID", Value::text(statementId)},
        {"TIMESTAMP", Value::date(st.now())},
        {"OPERATION", Value::text(step.operation)},
        {"OPTIONS", Value::text(step.options)},
        {"OBJECT_OWNER", Value::text(step.objectOwner)},
        {"OBJECT_NAME", Value::text(step.objectName)},
        {"ID", Value::integer(step.id)},
        {"PARENT_ID", step.parentId < 0 ? Value::null() : Value::integer(step.parentId)},
        {"POSITION", Value::integer(step.position)},
        {"COST", step.id == 0 ? Value::integer(step.position) : Value::null()},
    };
    std::string columns, parameters;
    std::vector<Value> bound;
    for (auto& [column, value] : values) {
        // Columns the table lacks are skipped, and parameters are numbered from the bound count so
        // they stay consecutive: a table with only OPERATION and ID gets ("OPERATION", "ID")
        // VALUES (?1, ?2).
        if (!table.columns.count(column)) continue;
        columns += (columns.empty() ? "" : ", ") + quoteIdentifier(column);
        bound.push_back(value);
        parameters += (parameters.empty() ? "?" : ", ?") + std::to_string(bound.size());
    }
    // A plan table with none of these columns receives no row at all.
    if (columns.empty()) return;
    SqliteStatement ins(st.db(), "INSERT INTO " + quoteIdentifier(table.sqliteName) + " (" + columns + ") VALUES (" +
                                     parameters + ")");
    for (std::size_t i = 0; i < bound.size(); ++i) {
        const Value& v = bound[i];
        int index = static_cast<int>(i + 1);
        // Each value is bound by its kind, and anything that is not an integer, real or text is
        // bound as NULL.
        if (v.isInteger()) ins.bind(index, v.asInteger());
        else if (v.isReal()) ins.bind(index, v.asReal());
        else if (v.isText()) ins.bind(index, v.asText());
        else ins.bindNull(index);
    }
    ins.run();
}

} // namespace

void explainPlan(DdlStatement& st) {
    DdlParser& p = st.parser;
    p.expectWord("PLAN");
    std::string statementId;
    if (p.acceptWord("SET")) {
        p.expectWord("STATEMENT_ID");
        p.expectOperator("=");
        statementId = p.stringLiteral();
    }
    QualifiedName tableName;
    tableName.name = "PLAN_TABLE";
    // The default name gets the offset of the token after the SET clause, so an error about a
    // missing PLAN_TABLE points there.
    tableName.offset = p.peek().offset;
    bool named = false;
    if (p.acceptWord("INTO")) {
        tableName = p.qualifiedName(903, true);
        named = true;
    }
    p.expectWord("FOR");
    int offset = p.peek().offset;
    // Everything after FOR is the statement to explain; an empty remainder fails with 900.
    std::string_view text = p.textFrom(p.position());
    if (text.empty()) p.fail(900);
    // The plan table is resolved before compiling, so a missing plan table is reported ahead of
    // any error in the statement.
    PlanTable table = findPlanTable(st, tableName, named);
    // Passing the FOR offset makes compiler errors point into the whole EXPLAIN statement.
    sql::CompiledStatement compiled = compileQuery(st.context, text, offset);

    // Verbs other than INSERT, UPDATE and DELETE are explained as a SELECT STATEMENT with no DML
    // step.
    std::string root = "SELECT STATEMENT";
    std::string dml;
    switch (compiled.verb) {
    case sql::Verb::Insert: root = "INSERT STATEMENT"; dml = "LOAD TABLE CONVENTIONAL"; break;
    case sql::Verb::Update: root = "UPDATE STATEMENT"; dml = "UPDATE"; break;
    case sql::Verb::Delete: root = "DELETE STATEMENT"; dml = "DELETE"; break;
    default: break;
    }
    std::optional<PlanObject> target;
    // A target object is given to the translator only for DML that names one.
    if (!dml.empty() && compiled.targetObject)
        if (auto row = st.catalog.objectById(*compiled.targetObject)) target = PlanObject{row->owner, row->name};

    PlanTranslator translator(planObjects(st, compiled));
    auto steps = translator.translate(st.db(), compiled.sqliteSql, root, target ? &*target : nullptr, dml);
    // Steps are inserted one row each, in the order the translator returns them, all with the same
    // statement id.
    for (const auto& step : steps) insertStep(st, table, step, statementId);
}

} // namespace engine::ddl

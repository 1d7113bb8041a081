// The test database: an in-memory SQLite file laid out the way the engine stores schema objects.
#include "SqlTestDatabase.h"

#include "engine/OraError.h"
#include "engine/builtins/SqlFunctions.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine::sql::testing {

namespace {

// The length defaults by type. A NUMBER column given 0 gets 22, a DATE column gets 7, and any
// other type keeps 0. For example, column("ID", Number) yields length 22, precision 0, scale 0 and
// nullable.
ColumnInfo column(const std::string& name, OraType type, int length = 0, int precision = 0, int scale = 0,
                  bool nullable = true) {
    ColumnInfo c;
    c.name = name;
    c.type = type;
    c.typeName = oraTypeName(type);
    c.length = length ? length : (type == OraType::Number ? 22 : type == OraType::Date ? 7 : 0);
    c.precision = precision;
    c.scale = scale;
    c.nullable = nullable;
    return c;
}

// Stand-ins for the server's own functions: a readable row id and a counting sequence.
void rowidFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The two integer arguments become "R<a>.<b>", so (3, 17) gives "R3.17". SQLITE_TRANSIENT
    // makes SQLite copy the text before the local string is destroyed.
    std::string text = "R" + std::to_string(sqlite3_value_int64(argv[0])) + "." + std::to_string(sqlite3_value_int64(argv[1]));
    sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
}

// This reads back the number after the first dot, so "R3.17" gives 17. A NULL argument or text
// without a dot raises an error starting with "ORA-01410", which run() reports by that prefix.
void rowidNumberFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const char* dot = text ? std::strchr(text, '.') : nullptr;
    if (!dot) return sqlite3_result_error(ctx, "ORA-01410: invalid ROWID", -1);
    sqlite3_result_int64(ctx, std::atoll(dot + 1));
}

// The counter is sequenceValue_ of the owning database, passed as user data and pre-incremented.
// The first call returns 1, and every new SqlTestDatabase starts again from 0. The argument is
// ignored.
void nextvalFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* counter = static_cast<std::int64_t*>(sqlite3_user_data(ctx));
    sqlite3_result_int64(ctx, ++*counter);
}

// The server's row ids for inserted rows only have to be new here: SQLite picks one itself.
void newRowidFunction(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

// The first argument is the name and the rest are appended as text, comma-separated, with NULL for
// nulls. For example, ('P', 1, NULL) gives "P(1,NULL)".
void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    text += "(";
    for (int i = 1; i < argc; ++i) {
        const unsigned char* v = sqlite3_value_text(argv[i]);
        text += (i > 1 ? "," : "") + std::string(v ? reinterpret_cast<const char*>(v) : "NULL");
    }
    sqlite3_result_text(ctx, (text + ")").c_str(), -1, SQLITE_TRANSIENT);
}

// Whole numbers stored as integers print as such. Reals use %.10g, so 950.5 prints "950.5" and a
// real 5000.0 prints "5000". Text and blobs go through the text form.
std::string valueText(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", sqlite3_column_double(stmt, i));
        return buf;
    }
    default: return reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    }
}

} // namespace

// The connection is opened first, then the engine's SQL functions are registered with the fixed
// host, and then the five helper functions. ORA_CALL is registered with arity -1 and accepts any
// number of arguments. Only after that is the dictionary built, table by table, each followed by
// its rows.
SqlTestDatabase::SqlTestDatabase() {
    sqlite3_open(":memory:", &db_);
    builtins::registerSqlFunctions(db_, host_);
    sqlite3_create_function(db_, "ORA_ROWID", 2, SQLITE_UTF8, nullptr, rowidFunction, nullptr, nullptr);
    sqlite3_create_function(db_, "ORA_ROWID_NUM", 1, SQLITE_UTF8, nullptr, rowidNumberFunction, nullptr, nullptr);
    sqlite3_create_function(db_, "ORA_NEXTVAL", 1, SQLITE_UTF8, &sequenceValue_, nextvalFunction, nullptr, nullptr);
    sqlite3_create_function(db_, "ORA_CALL", -1, SQLITE_UTF8, nullptr, callFunction, nullptr, nullptr);
    sqlite3_create_function(db_, "ORA_NEW_ROWID", 1, SQLITE_UTF8, nullptr, newRowidFunction, nullptr, nullptr);
    exec("PRAGMA case_sensitive_like = ON");

    using T = OraType;
    auto table = catalog::ObjectType::Table;
    addTable("PLOM", "EMP", table,
             {column("EMPNO", T::Number, 22, 4, 0, false), column("ENAME", T::Varchar2, 10), column("JOB", T::Varchar2, 9),
              column("MGR", T::Number, 22, 4), column("HIREDATE", T::Date), column("SAL", T::Number, 22, 7, 2),
              column("DEPTNO", T::Number, 22, 2)});
    // DATE columns hold julianday() values, which are REALs. The last row has a NULL DEPTNO and a
    // non-integer SAL, so both the NULL and the real output forms occur.
    exec(R"(INSERT INTO "PLOM.EMP" VALUES
        (7839,'KING','PRESIDENT',NULL,julianday('1981-11-17'),5000,10),
        (7566,'JONES','MANAGER',7839,julianday('1981-04-02'),2975,20),
        (7782,'CLARK','MANAGER',7839,julianday('1981-06-09'),2450,10),
        (7788,'SCOTT','ANALYST',7566,julianday('1987-04-19'),3000,20),
        (7369,'SMITH','CLERK',7788,julianday('1980-12-17'),800,20),
        (7900,'JAMES','CLERK',7782,julianday('1981-12-03'),950.5,NULL))");
    addTable("PLOM", "DEPT", table,
             {column("DEPTNO", T::Number, 22, 2, 0, false), column("DNAME", T::Varchar2, 14), column("LOC", T::Varchar2, 13)});
    exec(R"(INSERT INTO "PLOM.DEPT" VALUES (10,'ACCOUNTING','NEW YORK'),(20,'RESEARCH','DALLAS'),(30,'SALES','CHICAGO'))");
    addTable("PLOM", "PLAN", table,
             {column("ID", T::Number), column("PARENT_ID", T::Number), column("OPERATION", T::Varchar2, 30)});
    // The PARENT_ID values form a tree rooted at ID 0, whose parent is NULL: 1 and 4 under 0, and
    // 2 and 3 under 1.
    exec(R"(INSERT INTO "PLOM.PLAN" VALUES (0,NULL,'SELECT'),(1,0,'JOIN'),(4,0,'SORT'),(2,1,'SCAN'),(3,1,'INDEX'))");
    addTable("PLOM", "NOTES", table,
             {column("ID", T::Number), column("TYPE", T::Varchar2, 10), column("NAME", T::Varchar2, 20)});
    addTable("SYS", "DUAL", table, {column("DUMMY", T::Varchar2, 1)});
    exec(R"(INSERT INTO "SYS.DUAL" VALUES ('X'))");
    // The dictionary type is View, but addTable backs it with an ordinary SQLite table holding
    // three fixed rows.
    addTable("SYS", "ALL_OBJECTS", catalog::ObjectType::View,
             {column("OWNER", T::Varchar2, 30), column("OBJECT_NAME", T::Varchar2, 30), column("OBJECT_TYPE", T::Varchar2, 19)});
    exec(R"(INSERT INTO "SYS.ALL_OBJECTS" VALUES ('PLOM','EMP','TABLE'),('PLOM','DEPT','TABLE'),('PLOM','GETSEQUENCE','FUNCTION'))");
    // SECRET is a real table and can be found, but mayAccess refuses it by name.
    addTable("SYS", "SECRET", table, {column("X", T::Number)});
    // These object types get a dictionary entry only. addTable creates SQLite tables just for
    // tables and views.
    addTable("PLOM", "SEQ1", catalog::ObjectType::Sequence, {});
    addTable("PLOM", "GETSEQUENCE", catalog::ObjectType::Function, {});
    addTable("PLOM", "PCKLOGPARAM", catalog::ObjectType::Package, {});
    // A synonym maps a bare name to an "OWNER.NAME" key of objects_. findObject consults it only
    // when no owner was given.
    synonyms_["DUAL"] = "SYS.DUAL";
    synonyms_["ALL_OBJECTS"] = "SYS.ALL_OBJECTS";
    synonyms_["SECRET"] = "SYS.SECRET";
}

SqlTestDatabase::~SqlTestDatabase() { sqlite3_close(db_); }

// Object ids count up from 100 in creation order. The SQLite name "OWNER.NAME" is quoted, so it is
// a single identifier that contains a dot, not a schema-qualified name. Adding an existing table
// fails in exec before the map entry is overwritten.
void SqlTestDatabase::addTable(const std::string& owner, const std::string& name, catalog::ObjectType type,
                               std::vector<ColumnInfo> columns) {
    ObjectInfo info;
    info.objectId = nextId_++;
    info.owner = owner;
    info.name = name;
    info.type = type;
    info.sqliteName = owner + "." + name;
    info.columns = std::move(columns);
    if (type == catalog::ObjectType::Table || type == catalog::ObjectType::View) {
        // views of the real dictionary are SQLite views; a table is enough to read from here
        std::string ddl = "CREATE TABLE \"" + info.sqliteName + "\" (";
        // NUMBER maps to NUMERIC affinity, DATE to REAL (a julian day) and everything else to
        // TEXT. For example, DEPT becomes CREATE TABLE "PLOM.DEPT" ("DEPTNO" NUMERIC, "DNAME"
        // TEXT, "LOC" TEXT).
        for (std::size_t i = 0; i < info.columns.size(); ++i) {
            const auto& c = info.columns[i];
            ddl += (i ? ", \"" : "\"") + c.name + "\" " +
                   (c.type == OraType::Number ? "NUMERIC" : c.type == OraType::Date ? "REAL" : "TEXT");
        }
        exec(ddl + ")");
    }
    objects_[owner + "." + name] = std::move(info);
}

// An empty owner means the current schema. ("", "DUAL") first tries "PLOM.DUAL", misses, and then
// follows the synonym to "SYS.DUAL". An explicit owner never falls back to synonyms. The link is
// copied onto the returned copy and does not affect the lookup.
std::optional<ObjectInfo> SqlTestDatabase::findObject(const std::string& owner, const std::string& name,
                                                      const std::string& link) {
    std::string key = (owner.empty() ? currentSchema() : owner) + "." + name;
    auto it = objects_.find(key);
    if (it == objects_.end() && owner.empty()) {
        auto synonym = synonyms_.find(name);
        if (synonym != synonyms_.end()) it = objects_.find(synonym->second);
    }
    if (it == objects_.end()) return std::nullopt;
    ObjectInfo info = it->second;
    info.link = link;
    return info;
}

// The privilege is ignored, and only the name is compared, so an object named SECRET is refused
// whatever its owner.
bool SqlTestDatabase::mayAccess(const ObjectInfo& object, const std::string&) {
    return object.name != "SECRET";
}

// Each call builds a new Compiler with default options and this database as its schema lookup.
CompiledStatement SqlTestDatabase::compile(const std::string& text, const BindSet& binds) {
    Compiler compiler(*this, CompileOptions{});
    return compiler.compile(text, binds);
}

// The SQLite message is copied before its buffer is freed. The thrown text carries the failing
// SQL, and "?" stands in when SQLite gave no message.
void SqlTestDatabase::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql);
    }
}

// Compile errors come back as text rather than as exceptions. For example, code 942 at offset 14
// prints "ORA-00942@14". If the translated SQL fails to prepare, the result is "SQLITE: " with the
// message and the SQL.
std::string SqlTestDatabase::run(const std::string& text, const BindSet& binds) {
    CompiledStatement compiled;
    try {
        compiled = compile(text, binds);
    } catch (const OraError& e) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "ORA-%05d@%d", e.code(), e.offset());
        return buf;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, compiled.sqliteSql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return std::string("SQLITE: ") + sqlite3_errmsg(db_) + " in " + compiled.sqliteSql;
    // Parameter i is bound at SQLite index i+1, looked up by its bind name. A name absent from the
    // bind set, or a value held in none of the three forms below, leaves that parameter NULL.
    for (std::size_t i = 0; i < compiled.parameters.size(); ++i) {
        const BindVariable* bind = binds.find(compiled.parameters[i].bindName);
        int index = static_cast<int>(i) + 1;
        if (!bind) continue;
        const auto& s = bind->value.storage();
        if (auto* n = std::get_if<std::int64_t>(&s)) sqlite3_bind_int64(stmt, index, *n);
        else if (auto* d = std::get_if<double>(&s)) sqlite3_bind_double(stmt, index, *d);
        else if (auto* t = std::get_if<std::string>(&s)) sqlite3_bind_text(stmt, index, t->c_str(), -1, SQLITE_TRANSIENT);
    }
    std::string rows;
    // A SELECT prints only as many columns as the compiled statement declares. Other verbs print
    // every column SQLite returns, which are the rows of a RETURNING clause.
    int width = compiled.verb == Verb::Select ? static_cast<int>(compiled.columns.size()) : -1;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        int n = width >= 0 ? width : sqlite3_column_count(stmt);
        // Rows are joined by ";" and columns by "|". For example, two rows of two columns give
        // "a|b;c|d".
        if (!rows.empty()) rows += ";";
        for (int i = 0; i < n; ++i) rows += (i ? "|" : "") + valueText(stmt, i);
    }
    std::string result = rows;
    // An error that starts with ORA- keeps only its first 9 characters, so "ORA-01410: invalid
    // ROWID" becomes "ORA-01410". Any other error keeps SQLite's message with the SQL.
    if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(db_);
        result = message.rfind("ORA-", 0) == 0 ? message.substr(0, 9) : "SQLITE: " + message + " in " + compiled.sqliteSql;
    } else if (compiled.verb != Verb::Select) {
        // DML reports the number of changed rows. An UPDATE of two rows gives "rows=2", and any
        // returned rows are appended after " ret=".
        result = "rows=" + std::to_string(sqlite3_changes(db_)) + (rows.empty() ? "" : " ret=" + rows);
    }
    sqlite3_finalize(stmt);
    return result;
}

} // namespace engine::sql::testing

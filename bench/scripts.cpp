// Deployment scripts: loading a generated script into ORVI_EXS, and executing its single-row inserts with
// their status write-back and commit, beside the same inserts through the access layer and in SQLite,
// each committed on its own; the script window's search with a text filter and its statistics over
// many stored statements, beside the same filter and grouping in SQLite.
#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/ScriptExecutor.h"
#include "deployment/ScriptLoader.h"
#include "deployment/ScriptQueries.h"
#include "deployment/ScriptStatistics.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

int statements() {
    return bench::rowCount(10000, 20);
}

QStringList generatedScript(const QString& table, int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("insert into %1 values (%2, 'row %2')").arg(table).arg(i) << QStringLiteral("/");
    return lines;
}

// A fresh seeded database per benchmark, logged on as the application's owner.
struct Database {
    Database() : session(environment) {
        session.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                      QStringLiteral("embedded:") + dir.filePath(QStringLiteral("db.sqlite")));
        dbaccess::Query create(session);
        create.setSqlText(QStringLiteral("create table plom.bench_t (id number, name varchar2(40))"));
        create.execute();
    }
    QTemporaryDir dir;
    dbaccess::Environment environment;
    dbaccess::Session session;
};

deployment::LoadOptions options(const QString& name) {
    deployment::LoadOptions o;
    o.scriptName = name;
    o.owner = QStringLiteral("PLOM");
    o.scriptDateOwner = true;
    return o;
}

void BM_LoadScript(benchmark::State& state) {
    const int count = statements();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        deployment::ScriptLoader loader(db->session);
        const QStringList script = generatedScript(QStringLiteral("plom.bench_t"), count);
        state.ResumeTiming();
        const auto result = loader.load(script, options(QStringLiteral("BENCH")));
        if (result.stored != count)
            state.SkipWithError("not every statement was stored");
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["stmts_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ExecuteScript(benchmark::State& state) {
    const int count = statements();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        deployment::ScriptLoader loader(db->session);
        loader.load(generatedScript(QStringLiteral("plom.bench_t"), count), options(QStringLiteral("BENCH")));
        std::vector<deployment::ScriptRow> rows;
        dbaccess::DataSet list(db->session);
        list.setSqlText(QStringLiteral("select exs.*,exs.rowid from orvi_util.orvi_exs exs where script_name='BENCH' "
                                       "order by script_counter"));
        list.setQueryAllRecords(true);
        list.open();
        for (bool more = !list.isEmpty(); more; list.next(), more = !list.eof()) {
            deployment::ScriptRow row;
            row.name = QStringLiteral("BENCH");
            row.counter = list.field(QStringLiteral("SCRIPT_COUNTER")).asInteger();
            row.cont = list.field(QStringLiteral("SCRIPT_CONT")).asMemo();
            row.rowid = list.field(QStringLiteral("ROWID")).asRowid();
            rows.push_back(row);
        }
        deployment::ScriptExecutor executor(db->session);
        state.ResumeTiming();
        // As the window does: run the row, then write its status back through the list.
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            deployment::ScriptExecutor::writeBack(list, i, executor.execute(executor.longText(rows[i], true)));
        list.close();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["stmts_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BareStatements(benchmark::State& state) {
    const int count = statements();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        const QStringList script = generatedScript(QStringLiteral("plom.bench_t"), count);
        dbaccess::Query query(db->session);
        state.ResumeTiming();
        // Committed one by one, as the executor commits each statement with its status row: each
        // commit is synced, on both sides of every comparison here.
        for (int i = 0; i < script.size(); i += 2) {
            query.setSqlText(script[i]);
            query.execute();
            db->session.commit();
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["stmts_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SqliteStatements(benchmark::State& state) {
    const int count = statements();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto plain = std::make_unique<bench::PlainSqlite>(dir.filePath(QStringLiteral("plain.sqlite")).toStdString());
        plain->exec("create table bench_t (id integer, name text)");
        state.ResumeTiming();
        for (int i = 1; i <= count; ++i)
            plain->exec("insert into bench_t values (" + std::to_string(i) + ", 'row " + std::to_string(i) + "')");
        state.PauseTiming();
        plain.reset();
        state.ResumeTiming();
    }
    state.counters["stmts_per_s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

// --- Search and statistics over the stored statements ------------------------------------------

int storedStatements() {
    return bench::rowCount(100000, 200);
}

// What the search looks for: the text of a few statements (row 4242 and the rows 42420 to 42429
// at the full size), in another case than stored.
const char* kSearchText = "ROW 4242";

// The stored statements: 100 scripts, each loaded over a few seconds, in every status.
struct StoredDatabase : Database {
    explicit StoredDatabase(int count) {
        // In parts of at most 10,000 rows, each committed, as a load of that many statements would be.
        dbaccess::Query fill(session);
        fill.setSqlText(QStringLiteral(
            "insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont, script_err, "
            "script_owner, script_date) "
            "select 'S' || lpad(mod(n, 100), 3, '0'), n, decode(mod(n, 4), 0, 'N', 1, 'X', 2, 'E', 'D'), "
            "'update plom.bench_t set name = ''row ' || n || ''' where id = ' || n || ' -- ' || rpad('x', 120, 'x'), "
            "decode(mod(n, 4), 2, 'ORA-00942: table or view does not exist', null), 'PLOM', "
            "to_date('01.06.2024 10:00:00', 'DD.MM.YYYY HH24:MI:SS') + mod(n, 7) / 86400 "
            "from (select :first + level - 1 n from dual connect by level <= :rows)"));
        fill.declareVariable(QStringLiteral("first"), dbaccess::VariableType::Integer);
        fill.declareVariable(QStringLiteral("rows"), dbaccess::VariableType::Integer);
        for (int first = 1; first <= count; first += 10000) {
            fill.setVariable(QStringLiteral("first"), first);
            fill.setVariable(QStringLiteral("rows"), std::min(10000, count - first + 1));
            fill.execute();
            session.commit();
        }
    }
};

struct StoredSqlite {
    StoredSqlite(const std::string& path, int count) : db(path) {
        db.exec("create table orvi_exs (script_name text not null, script_counter integer not null, script_stat text, "
                "script_cont text, script_err text, script_owner text, script_date real)");
        db.exec("create index orvi_ex1 on orvi_exs (script_name, script_counter)");
        db.exec("with recursive n(level) as (select 1 union all select level + 1 from n where level < " + std::to_string(count)
                + ") insert into orvi_exs select 'S' || substr('000' || (level % 100), -3), level, "
                  "case level % 4 when 0 then 'N' when 1 then 'X' when 2 then 'E' else 'D' end, "
                  "'update plom.bench_t set name = ''row ' || level || ''' where id = ' || level || ' -- ' || "
                  "printf('%.120c', 'x'), "
                  "case level % 4 when 2 then 'ORA-00942: table or view does not exist' end, 'PLOM', "
                  "2460463.0 + (level % 7) / 86400.0 from n");
    }
    bench::PlainSqlite db;
};

void BM_SearchText(benchmark::State& state) {
    const int count = storedStatements();
    StoredDatabase db(count);
    dbaccess::DataSet quFind(db.session);
    quFind.setSql(deployment::queries::find(false));
    for (const char* name : {"skripte", "stat", "napaka", "filter"})
        quFind.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quFind.setVariable(QStringLiteral("skripte"), QStringLiteral("A"));
    quFind.setVariable(QStringLiteral("stat"), QStringLiteral("A"));
    quFind.setVariable(QStringLiteral("napaka"), QStringLiteral("A"));
    quFind.setVariable(QStringLiteral("filter"), QString::fromLatin1(kSearchText));
    quFind.setQueryAllRecords(true);
    int found = 0;
    for (auto _ : state) {
        quFind.open();
        found = quFind.recordCount();
        quFind.close();
    }
    state.counters["found"] = found;
}

void BM_SearchTextSqlite(benchmark::State& state) {
    const int count = storedStatements();
    QTemporaryDir dir;
    StoredSqlite plain(dir.filePath(QStringLiteral("plain.sqlite")).toStdString(), count);
    bench::Prepared query(plain.db.handle(),
                          "select *, rowid from orvi_exs where instr(upper(script_cont), upper(?1)) > 0 "
                          "order by script_name, script_counter");
    int found = 0;
    for (auto _ : state) {
        sqlite3_bind_text(query.get(), 1, kSearchText, -1, SQLITE_STATIC);
        found = 0;
        while (query.step())
            ++found;
        query.reset();
    }
    state.counters["found"] = found;
}

void BM_Statistics(benchmark::State& state) {
    const int count = storedStatements();
    StoredDatabase db(count);
    std::size_t rows = 0;
    for (auto _ : state)
        rows = deployment::ScriptStatistics::read(db.session, QStringLiteral("A"), QString()).size();
    state.counters["groups"] = static_cast<double>(rows);
}

void BM_StatisticsSqlite(benchmark::State& state) {
    const int count = storedStatements();
    QTemporaryDir dir;
    StoredSqlite plain(dir.filePath(QStringLiteral("plain.sqlite")).toStdString(), count);
    bench::Prepared query(plain.db.handle(),
                          "select script_name, script_date, script_stat, count(*) stevec from orvi_exs "
                          "group by script_name, script_date, script_stat "
                          "order by coalesce(script_date, 2451544.5) desc, script_name desc, script_stat desc");
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (query.step())
            ++rows;
        query.reset();
    }
    state.counters["groups"] = static_cast<double>(rows);
}

BENCHMARK(BM_SearchText)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchTextSqlite)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Statistics)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StatisticsSqlite)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_LoadScript)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecuteScript)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStatements)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteStatements)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<bench::Comparison> comparisons{
            {"executor vs bare access layer", "BM_ExecuteScript", "BM_BareStatements", 3.0},
            {"bare access layer vs SQLite", "BM_BareStatements", "BM_SqliteStatements", 10.0},
            {"load vs SQLite inserts", "BM_LoadScript", "BM_SqliteStatements", 10.0},
            {"search with a text filter vs SQLite", "BM_SearchText", "BM_SearchTextSqlite", 10.0},
            {"statistics vs SQLite grouping", "BM_Statistics", "BM_StatisticsSqlite", 2.0},
        };
        return bench::runAndReport(argc, argv, comparisons);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

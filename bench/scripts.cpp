// Deployment scripts: loading a generated script into ORVI_EXS, and executing its single-row inserts with
// their status write-back and commit, beside the same inserts through the access layer and in SQLite.
#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/ScriptExecutor.h"
#include "deployment/ScriptLoader.h"

#include <QTemporaryDir>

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
        for (int i = 0; i < script.size(); i += 2) {
            query.setSqlText(script[i]);
            query.execute();
        }
        db->session.commit();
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
        };
        return bench::runAndReport(argc, argv, comparisons);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

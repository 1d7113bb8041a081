// The version check over a schema of tagged units: "Create Ver.File" (collect and write) and "&Compare"
// (collect, read, compare), beside the three dictionary queries they rest on, fetched whole.
#include "BenchSupport.h"

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/ObjectQueries.h"
#include "deployment/VersionCheck.h"

#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

// Units of each kind: packages count twice (specification and body).
int packages() { return bench::rowCount(300, 3); }
int procedures() { return bench::rowCount(650, 5); }
int functions() { return bench::rowCount(650, 5); }
int triggers() { return bench::rowCount(100, 2); }
int units() { return 2 * packages() + procedures() + functions() + triggers(); }

const QString kOwner = QStringLiteral("PLOM");
const QString kTypes = deployment::VersionCheck::defaultTypes();

QString tag(int i) {
    return QStringLiteral("  ORVI_VERSION constant varchar2(6) := 'V%1.%2';\n").arg(i % 100, 2, 10, u'0').arg(i % 97, 2, 10, u'0');
}

// One database for the whole run, and the version file written from it.
class Schema {
public:
    static Schema& instance() {
        static Schema schema;
        return schema;
    }

    dbaccess::Session& session() { return session_; }
    QString file() const { return dir_.filePath(QStringLiteral("PLOM.VER")); }
    // The objects of the listed types the seed itself brings to PLOM.
    int seeded() const { return seeded_; }

private:
    Schema() : session_(environment_) {
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                       QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("db.sqlite")));
        deployment::VersionCheck before(session_);
        before.collect(kOwner, kTypes);
        seeded_ = static_cast<int>(before.records().size());
        execute(QStringLiteral("create table plom.vf_t (id number, name varchar2(30))"));
        for (int i = 0; i < packages(); ++i) {
            execute(QStringLiteral("create or replace package plom.vf_k%1 is\n%2  function f return number;\nend;").arg(i).arg(tag(i)));
            execute(QStringLiteral("create or replace package body plom.vf_k%1 is\n%2  function f return number is begin "
                                   "return 1; end;\nend;")
                        .arg(i)
                        .arg(tag(i).replace(QStringLiteral("ORVI_VERSION"), QStringLiteral("ORVI_VERSION_BODY"))));
        }
        for (int i = 0; i < procedures(); ++i)
            execute(QStringLiteral("create or replace procedure plom.vf_p%1 is\n%2begin null; end;").arg(i).arg(tag(i)));
        for (int i = 0; i < functions(); ++i)
            execute(QStringLiteral("create or replace function plom.vf_f%1 return number is\n%2begin return 1; end;").arg(i).arg(tag(i)));
        for (int i = 0; i < triggers(); ++i)
            execute(QStringLiteral("create or replace trigger plom.vf_tr%1 before insert on plom.vf_t for each row declare\n%2"
                                   "begin null; end;")
                        .arg(i)
                        .arg(tag(i)));
        // Every side then starts with the statements compiled.
        deployment::VersionCheck(session_).collect(kOwner, kTypes);
    }

    void execute(const QString& sql) {
        dbaccess::Query query(session_);
        query.setSqlText(sql);
        query.execute();
    }

    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    dbaccess::Session session_;
    int seeded_ = 0;
};

void expectObjects(std::size_t count) {
    if (static_cast<int>(count) != units() + Schema::instance().seeded())
        throw std::runtime_error("the collected objects are not the schema's");
}

void BM_CreateVerFile(benchmark::State& state) {
    Schema& schema = Schema::instance();
    for (auto _ : state) {
        deployment::VersionCheck check(schema.session());
        check.collect(kOwner, kTypes);
        if (!deployment::VersionCheck::writeFile(schema.file(), check.fileLines()))
            throw std::runtime_error("the version file cannot be written");
        expectObjects(check.records().size());
    }
    state.counters["objects_per_s"] = benchmark::Counter(units(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Compare(benchmark::State& state) {
    Schema& schema = Schema::instance();
    {
        deployment::VersionCheck check(schema.session());
        check.collect(kOwner, kTypes);
        deployment::VersionCheck::writeFile(schema.file(), check.fileLines());
    }
    for (auto _ : state) {
        deployment::VersionCheck check(schema.session());
        check.collect(kOwner, kTypes);
        const auto lines = deployment::VersionCheck::readFile(schema.file());
        if (!lines)
            throw std::runtime_error("the version file cannot be read");
        if (!check.compare(*lines, kTypes, true, QStringLiteral("not EXIST")).empty())
            throw std::runtime_error("the file written from the schema differs from it");
        expectObjects(check.records().size());
    }
    state.counters["objects_per_s"] = benchmark::Counter(units(), benchmark::Counter::kIsIterationInvariantRate);
}

// The limit: the three dictionary reads, each fetched whole through the access layer.
void BM_DictionaryReads(benchmark::State& state) {
    Schema& schema = Schema::instance();
    for (auto _ : state) {
        int rows = 0;
        for (const QStringList& sql : {deployment::queries::verObjects(), deployment::queries::verTagLines(),
                                       deployment::queries::verTriggers()}) {
            dbaccess::DataSet read(schema.session());
            read.setSql(sql);
            read.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
            read.setVariable(QStringLiteral("upor"), kOwner);
            read.setQueryAllRecords(true);
            read.open();
            rows += read.recordCount();
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["objects_per_s"] = benchmark::Counter(units(), benchmark::Counter::kIsIterationInvariantRate);
}

void guardedCreate(benchmark::State& state) { bench::guarded(state, BM_CreateVerFile); }
void guardedCompare(benchmark::State& state) { bench::guarded(state, BM_Compare); }
void guardedReads(benchmark::State& state) { bench::guarded(state, BM_DictionaryReads); }

BENCHMARK(guardedReads)->Name("BM_DictionaryReads")->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedCreate)->Name("BM_CreateVerFile")->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedCompare)->Name("BM_Compare")->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    try {
        std::printf("%d tagged units: %d packages with bodies, %d procedures, %d functions, %d triggers\n", units(),
                    packages(), procedures(), functions(), triggers());
        const std::vector<bench::Comparison> comparisons{
            {"Create Ver.File vs the reads", "BM_CreateVerFile", "BM_DictionaryReads", 1.3},
            {"Compare vs the reads", "BM_Compare", "BM_DictionaryReads", 1.3},
        };
        return bench::runAndReport(argc, argv, comparisons, "the version check / its dictionary reads");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

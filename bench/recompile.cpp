// "Recompile All" of the errors window over a schema of invalid units, through the window's logic as the
// window runs it (each compile a run of the window's statement runner, on its long-lived worker, its
// outcome back through the event loop), beside the same statements in a plain loop.
#include "BenchSupport.h"

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/InvalidObjects.h"
#include "ui/StatementRunner.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Units of each kind: packages count twice (specification and body).
int packages() { return bench::rowCount(80, 2); }
int procedures() { return bench::rowCount(100, 4); }
int functions() { return bench::rowCount(100, 4); }
int triggers() { return bench::rowCount(60, 2); }
int views() { return bench::rowCount(80, 4); }
int units() { return 2 * packages() + procedures() + functions() + triggers() + views(); }

const QString kOwner = QStringLiteral("PLOM");

// One database for the whole run: the units on one table, made invalid again before each pass.
class Schema {
public:
    static Schema& instance() {
        static Schema schema;
        return schema;
    }

    dbaccess::Session& session() { return session_; }

    void invalidate() {
        execute(QStringLiteral("alter table plom.rc_t add (c%1 number)").arg(++changes_));
        if (invalidCount() != units())
            throw std::runtime_error("the table change left units valid");
    }

    qint64 invalidCount() {
        dbaccess::Query count(session_);
        count.setSqlText(QStringLiteral("select count(*) from all_objects where owner='PLOM' and status='INVALID' and "
                                        "object_name like 'RC_%'"));
        count.execute();
        return count.field(0).asInteger();
    }

private:
    Schema() : session_(environment_) {
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                       QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("db.sqlite")));
        execute(QStringLiteral("create table plom.rc_t (id number, name varchar2(30))"));
        const QString count = QStringLiteral("n number; begin select count(*) into n from plom.rc_t;");
        for (int i = 0; i < packages(); ++i) {
            execute(QStringLiteral("create or replace package plom.rc_k%1 is function f return plom.rc_t.id%type; end;").arg(i));
            execute(QStringLiteral("create or replace package body plom.rc_k%1 is function f return plom.rc_t.id%type is %2 "
                                   "return n; end; end;")
                        .arg(i)
                        .arg(count));
        }
        for (int i = 0; i < procedures(); ++i)
            execute(QStringLiteral("create or replace procedure plom.rc_p%1 is %2 end;").arg(i).arg(count));
        for (int i = 0; i < functions(); ++i)
            execute(QStringLiteral("create or replace function plom.rc_f%1 return number is %2 return n; end;").arg(i).arg(count));
        for (int i = 0; i < triggers(); ++i)
            execute(QStringLiteral("create or replace trigger plom.rc_tr%1 before insert on plom.rc_t for each row "
                                   "begin :new.name := upper(:new.name); end;")
                        .arg(i));
        for (int i = 0; i < views(); ++i)
            execute(QStringLiteral("create or replace view plom.rc_v%1 as select id, name from plom.rc_t where id > %1").arg(i));
    }

    void execute(const QString& sql) {
        dbaccess::Query query(session_);
        query.setSqlText(sql);
        query.execute();
    }

    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    dbaccess::Session session_;
    int changes_ = 0;
};

// The listing of the errors window with its statement and variables, as the window opens it.
void invalidListing(dbaccess::DataSet& listing) {
    deployment::InvalidObjects::prepareListing(listing, deployment::InvalidObjects::Listing::Invalid,
                                               deployment::InvalidObjects::Order::LastModification, kOwner,
                                               QStringLiteral("INVALID"), QStringLiteral("%"));
}

// The window's way: the listing, each object compiled and looked up by a run of the statement
// runner, the next one started once the outcome is back on this thread, the relisting.
void BM_RecompileAllWindow(benchmark::State& state) {
    Schema& schema = Schema::instance();
    dbaccess::Session& session = schema.session();
    for (auto _ : state) {
        state.PauseTiming();
        schema.invalidate();
        state.ResumeTiming();

        deployment::InvalidObjects logic(session);
        ui::StatementRunner runner;
        QEventLoop outcome;
        QObject::connect(&runner, &ui::StatementRunner::finished, &outcome, &QEventLoop::quit);
        dbaccess::DataSet quInvalid(session);
        invalidListing(quInvalid);
        quInvalid.open();
        for (const deployment::ObjectRef& object : deployment::InvalidObjects::objectsOf(quInvalid)) {
            deployment::CompileResult result;
            runner.run(session, [&] { result = logic.compile(object); });
            outcome.exec();
            if (result.outcome != deployment::CompileOutcome::Valid)
                throw std::runtime_error("a unit did not compile: " + object.name.toStdString());
        }
        quInvalid.open();
        if (!quInvalid.isEmpty())
            throw std::runtime_error("units left invalid");
    }
    state.counters["units_per_s"] = benchmark::Counter(units(), benchmark::Counter::kIsIterationInvariantRate);
}

// The same statements in a plain loop through the access layer.
void BM_RecompileAllPlain(benchmark::State& state) {
    Schema& schema = Schema::instance();
    dbaccess::Session& session = schema.session();
    for (auto _ : state) {
        state.PauseTiming();
        schema.invalidate();
        state.ResumeTiming();

        dbaccess::DataSet listing(session);
        invalidListing(listing);
        listing.setQueryAllRecords(true);
        listing.open();
        struct Unit {
            QString name;
            QString type;
        };
        std::vector<Unit> list;
        for (bool more = !listing.isEmpty(); more; listing.next(), more = !listing.eof())
            list.push_back({listing.field(QStringLiteral("FULL_NAME")).asString(),
                            listing.field(QStringLiteral("OBJECT_TYPE")).asString()});
        dbaccess::Query alter(session);
        dbaccess::Query check(session);
        check.setSqlText(QStringLiteral("select object_name from all_objects where owner=:upor and object_name=:ime and "
                                        "object_type=:tip and status='INVALID'"));
        for (const char* name : {"upor", "ime", "tip"})
            check.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
        for (const Unit& unit : list) {
            const bool body = unit.type == QStringLiteral("PACKAGE BODY");
            const QString kind = unit.type.startsWith(QStringLiteral("PACKAGE")) ? QStringLiteral("PACKAGE") : unit.type;
            const QString option = body ? QStringLiteral("BODY") : kind == QStringLiteral("PACKAGE") ? QStringLiteral("PACKAGE") : QString();
            alter.setSqlText(QStringLiteral("ALTER %1 \"PLOM\".\"%2\" COMPILE %3").arg(kind, unit.name, option));
            alter.execute();
            check.setVariable(QStringLiteral("upor"), kOwner);
            check.setVariable(QStringLiteral("ime"), unit.name);
            check.setVariable(QStringLiteral("tip"), unit.type);
            check.execute();
            if (!check.eof())
                throw std::runtime_error("a unit did not compile: " + unit.name.toStdString());
            check.close();
        }
        listing.open();
        if (!listing.isEmpty())
            throw std::runtime_error("units left invalid");
    }
    state.counters["units_per_s"] = benchmark::Counter(units(), benchmark::Counter::kIsIterationInvariantRate);
}

void guardedWindow(benchmark::State& state) { bench::guarded(state, BM_RecompileAllWindow); }
void guardedPlain(benchmark::State& state) { bench::guarded(state, BM_RecompileAllPlain); }

BENCHMARK(guardedWindow)->Name("BM_RecompileAllWindow")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guardedPlain)->Name("BM_RecompileAllPlain")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The runner hands each outcome back through this thread's event loop, as to the window.
    QCoreApplication app(argc, argv);
    try {
        std::printf("%d units: %d packages with bodies, %d procedures, %d functions, %d triggers, %d views\n", units(),
                    packages(), procedures(), functions(), triggers(), views());
        const std::vector<bench::Comparison> comparisons{
            {"Recompile All vs plain statements", "BM_RecompileAllWindow", "BM_RecompileAllPlain", 1.2},
        };
        return bench::runAndReport(argc, argv, comparisons, "the window's logic / the same statements in a loop");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

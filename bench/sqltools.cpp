// The script worksheet's automatic run over a large query beside reading the rows and writing them
// as text directly, and the grant block over many tables beside the same GRANTs one by one.
#include "BenchSupport.h"
#include "BigTable.h"

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/BulkGrant.h"
#include "deployment/ObjectQueries.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextFile.h"
#include "sqltools/TfmSQLPart.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The row count bench::rowCount picks from 100000 and 1000; the Bench constructor fills the table
// big with that many rows once for the whole run.
int tableRows() {
    return bench::rowCount(100000, 1000);
}

// How many tables GT_0, GT_1 and so on the constructor creates; both grant benchmarks loop over
// this same count, so they cover the same tables.
int grantTables() {
    return bench::rowCount(2000, 20);
}

// One database for the whole run: the table `big` and grantTables() small tables GT_n of PLOM.
class Bench {
public:
    // A static pointer rather than a static Bench lets main create the Bench after QApplication
    // exists and destroy it with reset() while QApplication still lives.
    static std::unique_ptr<Bench>& current() {
        static std::unique_ptr<Bench> bench;
        return bench;
    }
    static Bench& instance() { return *current(); }

    workspace::Workspace& main() { return main_; }
    dbaccess::Session& session() { return main_.osOracle; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    void run(const QString& sql) {
        dbaccess::Query q(session());
        q.setSqlText(sql);
        q.execute();
    }

    // Members are built in declaration order, so the directory, environment and dialogs exist
    // before main_ takes the last two; the lambda only prints each unexpected dialog's text to
    // stderr.
    Bench() : dialogs_([](const QString& failure) { std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(failure)); }),
              main_(environment_, dialogs_) {
        session().logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                        QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("sqltools.kdb")));
        main_.connUser = QStringLiteral("PLOM");
        main_.currDescriptor = QStringLiteral(",");
        bench::makeBigTable(session(), tableRows());
        // Every CREATE TABLE goes into one anonymous block through execute immediate, so setup is
        // a single run() call; with two tables the block is begin, the lines for gt_0 and gt_1,
        // then end;.
        QStringList block{QStringLiteral("begin")};
        for (int i = 0; i < grantTables(); ++i)
            block << QStringLiteral("execute immediate 'create table gt_%1 (n number)';").arg(i);
        block << QStringLiteral("end;");
        run(block.join(u'\n'));
        QFile file(path(QStringLiteral("big.sql")));
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the statement file");
        // The file holds the query, then a line holding only a slash, with CRLF line ends; QFile
        // closes it when the constructor returns.
        file.write("select * from big\r\n/\r\n");
    }

private:
    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    platform::ScriptedDialogs dialogs_;
    workspace::Workspace main_;
};

// IZVEDISQL's window from its first timer tick (the one-second wait is not work) to its close.
void izvediSql(benchmark::State& state) {
    Bench& bench = Bench::instance();
    for (auto _ : state) {
        auto* window = new sqltools::TfmSQLPart(bench.main());
        window->pAuto = true;
        window->pFile = bench.path(QStringLiteral("big.sql"));
        window->pShraniFile = bench.path(QStringLiteral("QU.txt"));
        // failed starts true and takes the flag automaticRunEnded carries; the same lambda quits
        // the local loop, which ends loop.exec().
        bool failed = true;
        QEventLoop loop;
        QObject::connect(window, &sqltools::TfmSQLPart::automaticRunEnded, &loop, [&](bool f) {
            failed = f;
            loop.quit();
        });
        // Calling the tick handler directly starts the work at once instead of after a real timer
        // interval.
        window->tiStartTimer();
        loop.exec();
        // Carries out the deleteLater requests posted during the run inside the timed iteration,
        // before the result is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (failed)
            throw std::runtime_error("the automatic run failed");
    }
}

// The same rows read through the access layer and written as the same text.
void readAndWrite(benchmark::State& state) {
    Bench& bench = Bench::instance();
    for (auto _ : state) {
        dbaccess::DataSet rows(bench.session());
        rows.setSqlText(QStringLiteral("select * from big"));
        rows.open();
        // A fixed heading and a rule of 80 dashes come first, then each row as its fields' strings
        // joined by commas.
        QStringList lines{QStringLiteral("ID   NAME   QTY   PRICE   AT   "), QString(80, u'-')};
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList cells;
            for (int i = 0; i < rows.fieldCount(); ++i)
                cells << rows.field(i).asString();
            lines << cells.join(u',');
        }
        if (!platform::TextFile::write(bench.path(QStringLiteral("direct.txt")), lines))
            throw std::runtime_error("cannot write the text");
    }
}

// Both sides start from tables that grant nothing, so that each writes every privilege.
void revokeAll(benchmark::State& state) {
    // Timing pauses around the revoke so that each iteration of GrantBlock and GrantQueries times
    // only the granting; distinct gives each table one REVOKE ALL however many privileges ZDR
    // holds on it.
    state.PauseTiming();
    Bench& bench = Bench::instance();
    bench.run(QStringLiteral("begin for r in (select distinct table_name from dba_tab_privs where owner = 'PLOM' "
                             "and grantee = 'ZDR' and table_name like 'GT%') loop "
                             "execute immediate 'revoke all on ' || r.table_name || ' from zdr'; end loop; end;"));
    state.ResumeTiming();
}

void grantBlock(benchmark::State& state) {
    Bench& bench = Bench::instance();
    // The query and its text are set up once, before the loop, and BulkGrant::run reuses it on
    // every iteration.
    dbaccess::Query block(bench.session());
    block.setSqlText(deployment::queries::pravice());
    // PLOM, GT%, TABLE, ALL and ZDR match the owner, tables, privilege and grantee that
    // grantQueries names in its GRANTs.
    deployment::BulkGrant::Inputs inputs{QStringLiteral("PLOM"), QStringLiteral("GT%"), QStringLiteral("TABLE"),
                                         QStringLiteral("ALL"), QStringLiteral("ZDR"), false};
    for (auto _ : state) {
        revokeAll(state);
        const QString result = deployment::BulkGrant::run(block, inputs);
        if (result != QStringLiteral("OK"))
            throw std::runtime_error(("the grant failed: " + result).toStdString());
    }
}

void grantQueries(benchmark::State& state) {
    Bench& bench = Bench::instance();
    for (auto _ : state) {
        revokeAll(state);
        for (int i = 0; i < grantTables(); ++i)
            bench.run(QStringLiteral("GRANT ALL ON GT_%1 TO ZDR").arg(i));
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        // The QApplication is built before the Bench and outlives it, since the Bench is reset
        // before the try block ends.
        QApplication app(argc, argv);
        Bench::current() = std::make_unique<Bench>();
        // Iterations(1) runs each body exactly once, timed on the wall clock in milliseconds and
        // wrapped by bench::guarded.
        benchmark::RegisterBenchmark("IzvediSql", [](benchmark::State& s) { bench::guarded(s, izvediSql); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark("ReadAndWrite", [](benchmark::State& s) { bench::guarded(s, readAndWrite); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark("GrantBlock", [](benchmark::State& s) { bench::guarded(s, grantBlock); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark("GrantQueries", [](benchmark::State& s) { bench::guarded(s, grantQueries); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        // Each comparison gives a title, our benchmark, the direct one and a number; the last
        // argument describes the ratio as our time over the direct path's time.
        const int rc = bench::runAndReport(
            argc, argv,
            {{"IZVEDISQL vs read and write", "IzvediSql", "ReadAndWrite", 2.0},
             {"grant block vs GRANTs one by one", "GrantBlock", "GrantQueries", 1.5}},
            "our time / the direct path's time");
        Bench::current().reset();
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

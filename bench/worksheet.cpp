// The SQL worksheet's Execute: the first page of a large query beside reading all its rows, and the
// cost of one statement through Execute and its completion beside the same statement run directly.
#include "access/LocalTimeZone.h"
#include "BenchSupport.h"
#include "BigTable.h"

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "platform/ScriptedDialogs.h"
#include "sqltools/TfmWorkSheet.h"
#include "ui/CodeEditor.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

int tableRows() {
    return bench::rowCount(1000000, 1000);
}

int insertCount() {
    return bench::rowCount(1000, 20);
}

// One database and one worksheet on it for the whole run. The table has five columns and
// tableRows() rows, written by one INSERT ... SELECT over a cross join of a ten-row table.
class Bench {
public:
    // Made by main() once the application object exists, and gone before it goes.
    static Bench& instance() { return *current(); }
    static std::unique_ptr<Bench>& current() {
        static std::unique_ptr<Bench> bench;
        return bench;
    }
    static void start() { current().reset(new Bench); }

    workspace::Workspace& main() { return main_; }
    dbaccess::Session& session() { return main_.osOracle; }
    sqltools::TfmWorkSheet& sheet() { return *sheet_; }

    static QString query(int rows) {
        return QStringLiteral("select * from big where id <= %1").arg(rows);
    }

    // Execute as the button starts it, with the event loop served until the completion, as the
    // program's own loop would serve it: waiting for events, not spinning.
    void execute(const QString& text) {
        sheet_->meWork->setText(text);
        execute();
    }

    // Execute of the text the editor holds.
    void execute() {
        QEventLoop loop;
        QObject::connect(sheet_.get(), &sqltools::TfmWorkSheet::executionFinished, &loop, &QEventLoop::quit);
        sheet_->spExe->click();
        if (sheet_->isRunning())
            loop.exec();
    }

    void run(const QString& sql) {
        dbaccess::Query q(session());
        q.setSqlText(sql);
        q.execute();
    }

private:
    Bench() : dialogs_([](const QString& failure) { std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(failure)); }),
              main_(environment_, dialogs_) {
        session().logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                        QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("worksheet.kdb")));
        main_.connUser = QStringLiteral("PLOM");
        main_.ORACLEVersion = QStringLiteral("19");
        bench::makeBigTable(session(), tableRows());
        run("create table single (id number(10), name varchar2(40))");
        sheet_.reset(new sqltools::TfmWorkSheet(main_));
    }

    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    platform::ScriptedDialogs dialogs_;
    workspace::Workspace main_;
    std::unique_ptr<sqltools::TfmWorkSheet> sheet_;
};

void worksheetFirstPage(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Bench& bench = Bench::instance();
    for (auto _ : state)
        bench.execute(Bench::query(rows));
    // What the worksheet holds once its first page shows: an empty result first, then this one.
    bench.execute(QStringLiteral("select * from big where id < 0"));
    const long before = bench::residentKb();
    bench.execute(Bench::query(rows));
    state.counters["rss_growth_kb"] = static_cast<double>(bench::residentKb() - before);
    state.counters["rows_fetched"] = bench.sheet().statements().quDynWork.recordCount();
}

void dataSetFirstRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    dbaccess::Session& session = Bench::instance().session();
    for (auto _ : state) {
        dbaccess::DataSet dataSet(session);
        dataSet.setReadBuffer(100);
        dataSet.setSqlText(Bench::query(rows));
        dataSet.open();
        benchmark::DoNotOptimize(dataSet.recordCount());
    }
}

void dataSetReadAll(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    dbaccess::Session& session = Bench::instance().session();
    long growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = bench::residentKb();
        state.ResumeTiming();
        std::vector<QVariantList> all;
        dbaccess::DataSet dataSet(session);
        dataSet.setReadBuffer(100);
        dataSet.setSqlText(Bench::query(rows));
        dataSet.open();
        for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
            QVariantList row;
            for (int i = 0; i < dataSet.fieldCount(); ++i)
                row << dataSet.field(i).value();
            all.push_back(std::move(row));
        }
        state.PauseTiming();
        growth = bench::residentKb() - before;
        state.counters["rows_read"] = static_cast<double>(all.size());
        state.ResumeTiming();
    }
    state.counters["rss_growth_kb"] = static_cast<double>(growth);
}

void worksheetInserts(benchmark::State& state) {
    Bench& bench = Bench::instance();
    int next = 0;
    for (auto _ : state) {
        // Typing the statement is the user's part: only Execute to its completion is timed.
        qint64 nanoseconds = 0;
        for (int i = 0; i < insertCount(); ++i, ++next) {
            bench.sheet().meWork->setText(QStringLiteral("insert into single values (%1, 'row %1')").arg(next));
            QElapsedTimer timer;
            timer.start();
            bench.execute();
            nanoseconds += timer.nsecsElapsed();
        }
        state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
        bench.session().rollback();
    }
    state.counters["statements_per_s"] =
        benchmark::Counter(static_cast<double>(insertCount()), benchmark::Counter::kIsIterationInvariantRate);
}

void queryInserts(benchmark::State& state) {
    Bench& bench = Bench::instance();
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < insertCount(); ++i, ++next) {
            dbaccess::Query q(bench.session());
            q.setSqlText(QStringLiteral("insert into single values (%1, 'row %1')").arg(next));
            q.execute();
        }
        state.PauseTiming();
        bench.session().rollback();
        state.ResumeTiming();
    }
    state.counters["statements_per_s"] =
        benchmark::Counter(static_cast<double>(insertCount()), benchmark::Counter::kIsIterationInvariantRate);
}


void BM_WorksheetFirstPage(benchmark::State& state) { bench::guarded(state, worksheetFirstPage); }
void BM_DataSetFirst100(benchmark::State& state) { bench::guarded(state, dataSetFirstRows); }
void BM_DataSetReadAll(benchmark::State& state) { bench::guarded(state, dataSetReadAll); }
void BM_WorksheetInserts(benchmark::State& state) { bench::guarded(state, worksheetInserts); }
void BM_QueryInserts(benchmark::State& state) { bench::guarded(state, queryInserts); }

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(tableRows() / 10)->Arg(tableRows());
}

BENCHMARK(BM_WorksheetFirstPage)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DataSetFirst100)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DataSetReadAll)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_WorksheetInserts)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QueryInserts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console table, then the two comparisons the worksheet is measured by.
class WorksheetReporter : public benchmark::ConsoleReporter {
public:
    WorksheetReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0 || run.run_type != Run::RT_Iteration)
                continue;
            Figures& f = figures_[run.run_name.function_name][run.run_name.args];
            f.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const auto rss = run.counters.find("rss_growth_kb");
            f.kb = rss == run.counters.end() ? 0 : static_cast<double>(rss->second);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() {
        std::printf("\nWorksheet first page vs reading every row (aim: first page within 1%% of the read, "
                    "memory the same at every size):\n");
        for (const auto& [rows, page] : figures_["BM_WorksheetFirstPage"]) {
            const Figures& all = figures_["BM_DataSetReadAll"][rows];
            const Figures& first = figures_["BM_DataSetFirst100"][rows];
            const double ratio = all.seconds > 0 ? page.seconds / all.seconds : 0;
            std::printf("  rows %-8s worksheet %8.2f ms, holds %7.0f kB | data set first 100 %8.2f ms | "
                        "read all %9.1f ms, holds %8.0f kB | ratio %.3f%% (%s)\n",
                        rows.c_str(), page.seconds * 1e3, page.kb, first.seconds * 1e3, all.seconds * 1e3, all.kb,
                        ratio * 100, ratio <= 0.01 ? "met" : "NOT met");
        }
        const double sheet = figures_["BM_WorksheetInserts"][""].seconds;
        const double direct = figures_["BM_QueryInserts"][""].seconds;
        if (sheet > 0 && direct > 0)
            std::printf("Statement overhead, %d single-row INSERTs: worksheet %.0f/s, Query::execute %.0f/s, "
                        "ratio %.2fx (aim: at most 5x, %s)\n",
                        insertCount(), insertCount() / sheet, insertCount() / direct, sheet / direct,
                        sheet / direct <= 5 ? "met" : "NOT met");
        std::fflush(stdout);
    }

private:
    struct Figures {
        double seconds = 0;
        double kb = 0;
    };
    std::map<std::string, std::map<std::string, Figures>> figures_;
};

} // namespace

int main(int argc, char** argv) {
    dbaccess::nameLocalTimeZone();   // dates convert as in the program
    try {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        WorksheetReporter reporter;
        Bench::start();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printSummary();
        Bench::current().reset();
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

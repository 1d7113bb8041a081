// The data grid's model over a large query: the time to its first page and the memory it holds then,
// beside reading every row of the same query through the access layer into a vector.
#include "access/LocalTimeZone.h"
#include "BenchSupport.h"
#include "BigTable.h"

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "ui/DataSetModel.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <vector>

#include <map>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

int tableRows() {
    return bench::rowCount(1000000, 1000);
}

// The rows a grid shows at first: a window of 40 lines.
constexpr int kPageRows = 40;
constexpr int kReadBuffer = 100;

// Resident memory of this process in kilobytes, after giving freed memory back to the system,
// so that the growth between two readings is what the work between them still holds.
// One database for the whole run: a table of tableRows() rows written by one INSERT ... SELECT over
// a cross join of a ten-row table, so that setting it up takes seconds, not minutes.
class BigTable {
public:
    static BigTable& instance() {
        static BigTable table;
        return table;
    }

    dbaccess::Session& session() { return session_; }

    // The query over the first `rows` rows; the grid and the full read run the same text.
    static QString query(int rows) {
        return QStringLiteral("select id, name, qty, price, at from big where id <= %1").arg(rows);
    }

private:
    BigTable() : session_(environment_) {
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                       QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("ui.sqlite")));
        bench::makeBigTable(session_, tableRows());
    }

    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    dbaccess::Session session_;
};

// What a grid does to show its first page: open the data set, attach the model, read the cells.
std::size_t showFirstPage(dbaccess::DataSet& dataSet, ui::DataSetModel& model, int rows) {
    dataSet.setSqlText(BigTable::query(rows));
    dataSet.setReadBuffer(kReadBuffer);
    dataSet.open();
    model.setDataSet(&dataSet);
    std::size_t characters = 0;
    for (int row = 0; row < kPageRows && row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            characters += static_cast<std::size_t>(model.data(model.index(row, column)).toString().size());
    return characters;
}

void gridFirstPage(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    dbaccess::Session& session = BigTable::instance().session();
    for (auto _ : state) {
        dbaccess::DataSet dataSet(session);
        ui::DataSetModel model;
        benchmark::DoNotOptimize(showFirstPage(dataSet, model, rows));
    }
    // The memory a grid holds after its first page, measured once beside the timed runs.
    const long before = bench::residentKb();
    dbaccess::DataSet dataSet(session);
    ui::DataSetModel model;
    showFirstPage(dataSet, model, rows);
    state.counters["rss_growth_kb"] = static_cast<double>(bench::residentKb() - before);
    state.counters["rows_fetched"] = model.rowCount();
}

void readAllRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    dbaccess::Session& session = BigTable::instance().session();
    long growth = 0;
    std::size_t read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = bench::residentKb();
        state.ResumeTiming();
        std::vector<QVariantList> all;
        dbaccess::Query query(session);
        query.setSqlText(BigTable::query(rows));
        query.execute();
        for (; !query.eof(); query.next()) {
            QVariantList row;
            row.reserve(query.fieldCount());
            for (int i = 0; i < query.fieldCount(); ++i)
                row << query.field(i).value();
            all.push_back(std::move(row));
        }
        state.PauseTiming();
        growth = bench::residentKb() - before;
        read = all.size();
        all.clear();
        state.ResumeTiming();
    }
    state.counters["rss_growth_kb"] = static_cast<double>(growth);
    state.counters["rows_read"] = static_cast<double>(read);
}

// A failure (the table cannot be made) reaches the report as a skipped benchmark, not a crash.
void BM_GridFirstPage(benchmark::State& state) {
    bench::guarded(state, gridFirstPage);
}

void BM_ReadAllRows(benchmark::State& state) {
    bench::guarded(state, readAllRows);
}

void rowArguments(benchmark::internal::Benchmark* b) {
    const int rows = tableRows();
    b->Arg(rows / 100)->Arg(rows / 10)->Arg(rows);
}

BENCHMARK(BM_GridFirstPage)->Apply(rowArguments)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ReadAllRows)->Arg(tableRows())->Unit(benchmark::kMillisecond)->UseRealTime();

// The console table, then one line per query size: the first page beside the full read, with the
// memory each holds, and the ratio of the times against the aim (the first page within 1% of the read).
class GridReporter : public benchmark::ConsoleReporter {
public:
    GridReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0 || run.run_type != Run::RT_Iteration)
                continue;
            Figures& f = figures_[run.run_name.args];
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const auto rss = run.counters.find("rss_growth_kb");
            const double kb = rss == run.counters.end() ? 0 : static_cast<double>(rss->second);
            if (run.run_name.function_name == "BM_GridFirstPage") {
                f.firstPage = seconds;
                f.firstPageKb = kb;
            } else {
                f.fullRead = seconds;
                f.fullReadKb = kb;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        std::printf("\nGrid model first page vs reading every row (aim: first page at most 1%% of the read's time):\n");
        for (const auto& [rows, f] : figures_) {
            std::printf("  rows %-9s first page %9.1f us, holds %7.0f kB", rows.c_str(), f.firstPage * 1e6, f.firstPageKb);
            if (f.fullRead > 0) {
                const double ratio = f.firstPage / f.fullRead;
                std::printf(" | full read %9.1f ms, holds %8.0f kB | ratio %.4f%% (%s)", f.fullRead * 1e3, f.fullReadKb,
                            ratio * 100, ratio <= 0.01 ? "met" : "NOT met");
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    struct Figures {
        double firstPage = 0;
        double firstPageKb = 0;
        double fullRead = 0;
        double fullReadKb = 0;
    };
    std::map<std::string, Figures> figures_;
};

} // namespace

int main(int argc, char** argv) {
    dbaccess::nameLocalTimeZone();   // dates convert as in the program
    try {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        GridReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printSummary();
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

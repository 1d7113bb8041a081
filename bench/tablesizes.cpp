// The table-size panel's overview: the row counts of 100 runs of 1,000 tables read through the
// access layer and walked into the grid's rows, beside the same read and walk straight from SQLite.
#include "BenchTables.h"

#include "maintenance/DolTabelQueries.h"
#include "maintenance/TableSizeOverview.h"

#include <memory>
#include <string>

namespace {

// The row count bench::rowCount picks from 100000 and 2000; the constructor splits it over kTables
// tables.
int countRows() { return bench::rowCount(100000, 2000); }
constexpr int kTables = 1000;

class OverviewBench : private bench::BenchTables {
public:
    OverviewBench() {
        // runs is the number of rows per table: 100000 rows give 100, so idx takes 10 to 109, rows
        // 1 to 100 go to T0000, 101 to 200 to T0001, up to T0999, and recOfDT is seven times the
        // row number.
        const int runs = countRows() / kTables;
        run(QStringLiteral("insert into orvi_util.orvi_dt_col (idxOfDT, tableOfDT, recOfDT) "
                           "select mod(level - 1, %1) + 10, 'T' || lpad(trunc((level - 1) / %1), 4, '0'), level * 7 "
                           "from dual connect by level <= %2").arg(runs).arg(countRows()));
        session_.commit();
        // The highest idx the insert writes, 100 + 9 = 109 in the example, used as the upper bound
        // on both sides.
        last_ = runs + 9;
        plain_.exec("CREATE TABLE dt_col (idx INTEGER, tab TEXT, rec INTEGER)");
        plain_.exec("CREATE INDEX dt_col1 ON dt_col (idx, tab)");
        // SQLite gets the same rows: (x - 1) % runs + 10, printf('T%04d') over integer division
        // and x * 7 match the expressions above row for row.
        plain_.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(countRows()) +
                    ") INSERT INTO dt_col SELECT (x - 1) % " + std::to_string(runs) + " + 10, printf('T%04d', (x - 1) / " +
                    std::to_string(runs) + "), x * 7 FROM n");
    }

    void ours(benchmark::State& state) {
        dbaccess::Query values(session_);
        values.setSqlText(maintenance::doltabelqueries::vrednosti());
        values.declareVariable(QStringLiteral("iZacetek"), dbaccess::VariableType::Integer);
        values.declareVariable(QStringLiteral("iKonec"), dbaccess::VariableType::Integer);
        values.declareVariable(QStringLiteral("cTabele"), dbaccess::VariableType::String);
        values.declareVariable(QStringLiteral("cVse"), dbaccess::VariableType::String);
        qsizetype rows = 0;
        for (auto _ : state) {
            values.setVariable(QStringLiteral("iZacetek"), 0);
            values.setVariable(QStringLiteral("iKonec"), last_);
            values.setVariable(QStringLiteral("cTabele"), QString());
            values.setVariable(QStringLiteral("cVse"), QStringLiteral("*"));
            values.execute();
            maintenance::TableSizeOverview walk(true, 0);
            for (; !values.eof(); values.next())
                walk.add({values.field(1).asString(), values.field(2).asInteger(), values.field(3).asString()});
            values.close();
            rows = walk.finish().size();
        }
        // Fewer rows from finish() than there are tables fails the benchmark.
        if (rows < kTables) throw std::runtime_error("the overview missed tables");
    }

    void sqlite(benchmark::State& state) {
        // The fourth column is rec formatted by printf('%,12d') as text, read where the access
        // side reads field 3 as a string.
        bench::Prepared values(plain_.handle(), "SELECT idx, tab, rec, printf('%,12d', rec) FROM dt_col "
                                                "WHERE idx BETWEEN ?1 AND ?2 ORDER BY tab, idx");
        for (auto _ : state) {
            // Parameters 1 and 2 get 0 and last_, the values the access side sets as iZacetek and
            // iKonec.
            sqlite3_bind_int64(values.get(), 1, 0);
            sqlite3_bind_int64(values.get(), 2, last_);
            maintenance::TableSizeOverview walk(true, 0);
            while (values.step())
                walk.add({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(values.get(), 1))),
                          sqlite3_column_int64(values.get(), 2),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(values.get(), 3)))});
            // Resets the statement so that the next iteration can bind and step it from the start.
            values.reset();
            benchmark::DoNotOptimize(walk.finish().size());
        }
    }

private:
    qint64 last_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<OverviewBench> overview;
    try {
        overview = std::make_unique<OverviewBench>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "set-up failed: %s\n", e.what());
        return 1;
    }
    // The lambdas capture overview by reference; it lives in main until runAndReport returns.
    bench::registerPair("TableSizeOverview", [&](benchmark::State& s) { overview->ours(s); },
                        [&](benchmark::State& s) { overview->sqlite(s); }, benchmark::kMillisecond);
    return bench::runAndReport(argc, argv, {{"table-size overview walk", "TableSizeOverview/embedded", "TableSizeOverview/sqlite", 3.0}});
}

// Single-row statements and a filtered scan through the access layer on the embedded database,
// each beside the same work done directly in SQLite on the same table.
#include "BenchTables.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using bench::RowValues;
using bench::rowFor;

// Select and update visit the keys in a scattered order, the same on both sides.
long long keyFor(long long step, long long rows) {
    return (step * 7919) % rows + 1;
}

// The same table on both sides. The single-row statements are compared like for like: inside
// one transaction on both sides, and each committed on both sides; our statements committed once
// against SQLite's autocommit is kept as the cost of the commits.
class EngineBench : private bench::BenchTables {
public:
    explicit EngineBench(int rows) : rows_(rows) {
        for (const char* table : {"bench_rows", "bench_inserted"})
            createTable(table);
        // The rows the select, update and scan read.
        loadRows("bench_rows", rows_);
    }

    int rows() const { return rows_; }

    // -- our path ------------------------------------------------------------------------

    // `eachCommitted`: every statement committed on its own, as SQLite's autocommit commits each;
    // otherwise one commit at the end.
    void oursInsert(benchmark::State& state, bool eachCommitted) {
        dbaccess::Query q(session_);
        q.setSqlText("insert into bench_inserted (id, name, qty, price) values (:id, :name, :qty, :price)");
        declareRow(q);
        for (auto _ : state) {
            setRow(q, rowFor(++oursInserted_));
            q.execute();
            if (eachCommitted)
                session_.commit();
        }
        session_.commit();
    }

    void oursSelect(benchmark::State& state) {
        dbaccess::Query q(session_);
        q.setSqlText("select id, name, qty, price from bench_rows where id = :id");
        q.declareVariable("id", dbaccess::VariableType::Integer);
        long long step = 0;
        long long sum = 0;
        for (auto _ : state) {
            q.setVariable("id", keyFor(++step, rows_));
            q.execute();
            sum += readRow(q);
        }
        benchmark::DoNotOptimize(sum);
    }

    void oursUpdate(benchmark::State& state, bool eachCommitted) {
        dbaccess::Query q(session_);
        q.setSqlText("update bench_rows set price = price + 1 where id = :id");
        q.declareVariable("id", dbaccess::VariableType::Integer);
        long long step = 0;
        for (auto _ : state) {
            q.setVariable("id", keyFor(++step, rows_));
            q.execute();
            if (eachCommitted)
                session_.commit();
        }
        session_.commit();
    }

    // The scans keep the rows with qty below `limit`: qty runs 0..99, so 1 keeps one row in a
    // hundred (the scan itself dominates) and 10 keeps one in ten (fetching the rows shows).
    void oursScan(benchmark::State& state, int limit) {
        dbaccess::Query q(session_);
        q.setSqlText(QStringLiteral("select id, name, qty, price from bench_rows where qty < %1").arg(limit));
        long long found = 0;
        for (auto _ : state) {
            q.execute();
            found = 0;
            long long sum = 0;
            for (; !q.eof(); q.next()) {
                sum += readRow(q);
                ++found;
            }
            benchmark::DoNotOptimize(sum);
        }
        checkScanCount(state, found, limit);
    }

    // `select level from dual connect by level <= rows`, every row read.
    void oursGenerator(benchmark::State& state, int rows) {
        dbaccess::Query q(session_);
        q.setSqlText(QStringLiteral("select level from dual connect by level <= %1").arg(rows));
        for (auto _ : state) {
            q.execute();
            long long count = 0;
            for (; !q.eof(); q.next())
                count += q.field(0).asInteger() > 0;
            if (count != rows) {
                state.SkipWithError("the generator returned the wrong number of rows");
                break;
            }
        }
        state.counters["rows"] = rows;
    }

    // Inserts `rows` rows in one statement (not timed), then times their rollback.
    void oursRollback(benchmark::State& state, int rows) {
        dbaccess::Query fill(session_);
        fill.setSqlText(QStringLiteral("insert into bench_inserted (id, name, qty, price) "
                                       "select id + 10000000, name, qty, price from bench_rows where id <= %1").arg(rows));
        for (auto _ : state) {
            state.PauseTiming();
            fill.execute();
            state.ResumeTiming();
            session_.rollback();
        }
        state.counters["rows"] = rows;
    }

    // -- the same work in SQLite ---------------------------------------------------------

    void sqliteInsert(benchmark::State& state) {
        bench::Prepared insert(plain_.handle(),
                               "INSERT INTO bench_inserted (id, name, qty, price) VALUES (?1, ?2, ?3, ?4)");
        for (auto _ : state) {
            bindRow(insert.get(), rowFor(++plainInserted_));
            insert.step();
            insert.reset();
        }
    }

    // The same statements inside one SQLite transaction, committed at the end.
    void sqliteInsertInTransaction(benchmark::State& state) {
        plain_.exec("BEGIN");
        sqliteInsert(state);
        plain_.exec("COMMIT");
    }

    void sqliteUpdateInTransaction(benchmark::State& state) {
        plain_.exec("BEGIN");
        sqliteUpdate(state);
        plain_.exec("COMMIT");
    }

    void sqliteGenerator(benchmark::State& state, int rows) {
        bench::Prepared q(plain_.handle(), "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " +
                                               std::to_string(rows) + ") SELECT n FROM c");
        for (auto _ : state) {
            long long count = 0;
            while (q.step())
                count += sqlite3_column_int64(q.get(), 0) > 0;
            q.reset();
            if (count != rows) {
                state.SkipWithError("SQLite returned the wrong number of rows");
                break;
            }
        }
        state.counters["rows"] = rows;
    }

    void sqliteRollback(benchmark::State& state, int rows) {
        bench::Prepared fill(plain_.handle(), "INSERT INTO bench_inserted (id, name, qty, price) "
                                              "SELECT id + 10000000, name, qty, price FROM bench_rows WHERE id <= " +
                                                  std::to_string(rows));
        for (auto _ : state) {
            state.PauseTiming();
            plain_.exec("BEGIN");
            fill.step();
            fill.reset();
            state.ResumeTiming();
            plain_.exec("ROLLBACK");
        }
        state.counters["rows"] = rows;
    }

    void sqliteSelect(benchmark::State& state) {
        bench::Prepared select(plain_.handle(), "SELECT id, name, qty, price FROM bench_rows WHERE id = ?1");
        long long step = 0;
        long long sum = 0;
        for (auto _ : state) {
            sqlite3_bind_int64(select.get(), 1, keyFor(++step, rows_));
            if (select.step())
                sum += readRow(select.get());
            select.reset();
        }
        benchmark::DoNotOptimize(sum);
    }

    void sqliteUpdate(benchmark::State& state) {
        bench::Prepared update(plain_.handle(), "UPDATE bench_rows SET price = price + 1 WHERE id = ?1");
        long long step = 0;
        for (auto _ : state) {
            sqlite3_bind_int64(update.get(), 1, keyFor(++step, rows_));
            update.step();
            update.reset();
        }
    }

    void sqliteScan(benchmark::State& state, int limit) {
        bench::Prepared scan(plain_.handle(),
                             "SELECT id, name, qty, price FROM bench_rows WHERE qty < " + std::to_string(limit));
        long long found = 0;
        for (auto _ : state) {
            found = 0;
            long long sum = 0;
            while (scan.step()) {
                sum += readRow(scan.get());
                ++found;
            }
            scan.reset();
            benchmark::DoNotOptimize(sum);
        }
        checkScanCount(state, found, limit);
    }

private:
    // Every column is read as the caller would use it, where the row holds it (as grids and
    // exports read); the sum keeps the reads from being dropped.
    static long long readRow(const dbaccess::Query& q) {
        return q.fieldView(0).asInteger() + q.fieldView(1).textView().size() + q.fieldView(2).asInteger() +
               static_cast<long long>(q.fieldView(3).asFloat());
    }

    static long long readRow(sqlite3_stmt* stmt) {
        const unsigned char* name = sqlite3_column_text(stmt, 1);
        benchmark::DoNotOptimize(name);
        return sqlite3_column_int64(stmt, 0) + sqlite3_column_bytes(stmt, 1) + sqlite3_column_int64(stmt, 2) +
               static_cast<long long>(sqlite3_column_double(stmt, 3));
    }

    // Both sides must find the same rows, or the times compare different work.
    void checkScanCount(benchmark::State& state, long long found, int limit) const {
        const long long expected =
            (static_cast<long long>(rows_) / 100) * limit + std::min<long long>(rows_ % 100, limit - 1);
        if (state.iterations() > 0 && found != expected)
            state.SkipWithError(("the scan found " + std::to_string(found) + " rows, expected " +
                                 std::to_string(expected)).c_str());
        state.counters["rows"] = static_cast<double>(found);
    }

    int rows_;
    long long oursInserted_ = 0;
    long long plainInserted_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int rows = bench::rowCount(100000, 1000);
    const std::vector<int> generated{bench::rowCount(10000, 100), bench::rowCount(100000, 1000)};
    std::printf("Preparing %d rows on each side...\n", rows);
    std::fflush(stdout);
    try {
        EngineBench b(rows);
        using S = benchmark::State;
        bench::registerPair("insert_single_row", [&b](S& s) { b.oursInsert(s, false); }, [&b](S& s) { b.sqliteInsert(s); },
                     benchmark::kMicrosecond);
        bench::registerPair("select_by_key", [&b](S& s) { b.oursSelect(s); }, [&b](S& s) { b.sqliteSelect(s); },
                     benchmark::kMicrosecond);
        bench::registerPair("update_by_key", [&b](S& s) { b.oursUpdate(s, false); }, [&b](S& s) { b.sqliteUpdate(s); },
                     benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("insert_single_row/sqlite_one_transaction", [&b](S& s) { b.sqliteInsertInTransaction(s); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("update_by_key/sqlite_one_transaction", [&b](S& s) { b.sqliteUpdateInTransaction(s); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("insert_single_row/embedded_each_committed", [&b](S& s) { b.oursInsert(s, true); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("update_by_key/embedded_each_committed", [&b](S& s) { b.oursUpdate(s, true); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        // Like for like: the same statements in one transaction on both sides, and each committed
        // on both sides with the same sync setting. The figure of our statements committed once
        // against SQLite committing each shows what a commit costs.
        std::vector<bench::Comparison> comparisons{
            {"insert single row, one transaction", "insert_single_row/embedded", "insert_single_row/sqlite_one_transaction", 1.2},
            {"insert single row, each committed", "insert_single_row/embedded_each_committed", "insert_single_row/sqlite", 1.2},
            {"commit cost: insert, ours once", "insert_single_row/embedded", "insert_single_row/sqlite", 1.2},
            {"select by key", "select_by_key/embedded", "select_by_key/sqlite", 1.2},
            {"update by key, one transaction", "update_by_key/embedded", "update_by_key/sqlite_one_transaction", 1.2},
            {"update by key, each committed", "update_by_key/embedded_each_committed", "update_by_key/sqlite", 1.2},
            {"commit cost: update, ours once", "update_by_key/embedded", "update_by_key/sqlite", 1.2}};
        for (int keepOneIn : {100, 10}) {
            const int limit = 100 / keepOneIn;
            const std::string name = "scan_keep_1_in_" + std::to_string(keepOneIn);
            bench::registerPair(name, [&b, limit](S& s) { b.oursScan(s, limit); },
                         [&b, limit](S& s) { b.sqliteScan(s, limit); }, benchmark::kMillisecond);
            comparisons.push_back({"scan " + std::to_string(rows) + " rows, keep 1 in " + std::to_string(keepOneIn),
                                   name + "/embedded", name + "/sqlite", 1.2});
        }
        for (int n : generated) {
            const std::string name = "connect_by_level_" + std::to_string(n);
            bench::registerPair(name, [&b, n](S& s) { b.oursGenerator(s, n); }, [&b, n](S& s) { b.sqliteGenerator(s, n); },
                                benchmark::kMillisecond);
            comparisons.push_back({"CONNECT BY LEVEL <= " + std::to_string(n), name + "/embedded", name + "/sqlite", 0});
        }
        bench::registerPair("rollback", [&b, rows](S& s) { b.oursRollback(s, rows); },
                            [&b, rows](S& s) { b.sqliteRollback(s, rows); }, benchmark::kMillisecond);
        comparisons.push_back({"rollback of " + std::to_string(rows) + " rows", "rollback/embedded", "rollback/sqlite", 0});
        return bench::runAndReport(argc, argv, comparisons, "our time / SQLite time", [&generated](const bench::RatioReporter& r) {
            const double small = r.seconds("connect_by_level_" + std::to_string(generated[0]) + "/embedded");
            const double large = r.seconds("connect_by_level_" + std::to_string(generated[1]) + "/embedded");
            if (small > 0 && large > 0)
                std::printf("\nCONNECT BY growth: %.2f us per row at %d rows, %.2f us per row at %d rows (linear: about "
                            "equal)\n", small * 1e6 / generated[0], generated[0], large * 1e6 / generated[1], generated[1]);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}

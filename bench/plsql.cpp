// A PL/SQL block that copies a table row by row through a cursor, against the set-based
// INSERT INTO ... SELECT of the same rows directly in SQLite (one autocommitted statement there;
// every insert of the block is its own SQLite transaction in the embedded database).
#include "BenchTables.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

class CopyBench : private bench::BenchTables {
public:
    explicit CopyBench(int rows) : rows_(rows) {
        for (const char* table : {"bench_source", "bench_copy"})
            createTable(table);
        loadRows("bench_source", rows_);
    }

    // The block walks the source with a cursor and inserts each row with its own statement.
    void oursBlock(benchmark::State& state) {
        dbaccess::Query block(session_);
        block.setSql({"declare",
                      "  cursor c_rows is select id, name, qty, price from bench_source;",
                      "begin",
                      "  for r in c_rows loop",
                      "    insert into bench_copy (id, name, qty, price) values (r.id, r.name, r.qty, r.price);",
                      "  end loop;",
                      "end;"});
        for (auto _ : state) {
            block.execute();
            state.PauseTiming();
            const long long copied = countOurs();
            emptyOurs();
            state.ResumeTiming();
            if (copied != rows_) {
                state.SkipWithError(("the block copied " + std::to_string(copied) + " rows, expected " +
                                     std::to_string(rows_)).c_str());
                break;
            }
        }
        state.counters["rows"] = rows_;
    }

    void sqliteInsertSelect(benchmark::State& state) {
        bench::Prepared copy(plain_.handle(),
                             "INSERT INTO bench_copy (id, name, qty, price) "
                             "SELECT id, name, qty, price FROM bench_source");
        bench::Prepared empty(plain_.handle(), "DELETE FROM bench_copy");
        for (auto _ : state) {
            copy.step();
            copy.reset();
            const long long copied = sqlite3_changes64(plain_.handle());
            state.PauseTiming();
            empty.step();
            empty.reset();
            state.ResumeTiming();
            if (copied != rows_) {
                state.SkipWithError(("SQLite copied " + std::to_string(copied) + " rows, expected " +
                                     std::to_string(rows_)).c_str());
                break;
            }
        }
        state.counters["rows"] = rows_;
    }

private:
    long long countOurs() {
        dbaccess::Query q(session_);
        q.setSqlText("select count(*) from bench_copy");
        q.execute();
        return q.field(0).asInteger();
    }

    // TRUNCATE commits the block's rows first and then drops them without undo.
    void emptyOurs() { run("truncate table bench_copy"); }

    int rows_;
};

} // namespace

int main(int argc, char** argv) {
    const int rows = bench::rowCount(100000, 1000);
    std::printf("Preparing %d rows on each side...\n", rows);
    std::fflush(stdout);
    try {
        CopyBench b(rows);
        using S = benchmark::State;
        bench::registerPair("cursor_loop_copy", [&b](S& s) { b.oursBlock(s); },
                            [&b](S& s) { b.sqliteInsertSelect(s); }, benchmark::kMillisecond);
        return bench::runAndReport(argc, argv,
                                   {{"copy " + std::to_string(rows) + " rows", "cursor_loop_copy/embedded",
                                     "cursor_loop_copy/sqlite", 5.0}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}

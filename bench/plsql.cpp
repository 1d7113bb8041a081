// PL/SQL: a block that copies a table row by row through a cursor and commits, at three sizes,
// against the set-based INSERT INTO ... SELECT of the same rows directly in SQLite (one
// autocommitted statement there: each side syncs one commit), with the peak memory of each
// copy; FORALL of the same copy against the loop kept row by row (the work FORALL replaces);
// and a package function called from a PL/SQL loop and by a client, each against the same work
// done inline.
#include "BenchTables.h"

#include "access/PackageCall.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace {

class PlSqlBench : private bench::BenchTables {
public:
    explicit PlSqlBench(std::vector<int> sizes, int calls) : sizes_(std::move(sizes)), calls_(calls) {
        for (const char* table : {"bench_source", "bench_copy"})
            createTable(table);
        loadRows("bench_source", sizes_.back());
        run("create or replace package bench_pkg is function twice(n number) return number; end;");
        run("create or replace package body bench_pkg is function twice(n number) return number is "
            "begin return n * 2; end; end;");
    }

    const std::vector<int>& sizes() const { return sizes_; }
    int calls() const { return calls_; }
    // The growth of the resident memory while our copy of `rows` ran, at its peak.
    const std::map<int, double>& peakGrowthMb() const { return peakGrowth_; }

    // The block walks the source with a cursor and inserts each row with its own statement (the
    // engine may run such a loop as one INSERT ... SELECT). `rowByRow` adds a NULL statement to the
    // loop's body, which keeps it a loop: the work FORALL replaces.
    void oursCopy(benchmark::State& state, int rows, bool rowByRow = false) {
        dbaccess::Query block(session_);
        block.setSql({"declare",
                      "  cursor c_rows is select id, name, qty, price from bench_source where id <= " +
                          QString::number(rows) + ";",
                      "begin",
                      "  for r in c_rows loop",
                      "    insert into bench_copy (id, name, qty, price) values (r.id, r.name, r.qty, r.price);",
                      rowByRow ? "    null;" : "",
                      "  end loop;",
                      "  commit;",
                      "end;"});
        for (auto _ : state) {
            state.PauseTiming();
            const double before = bench::residentMb();
            bench::resetPeakMemory();
            state.ResumeTiming();
            block.execute();
            state.PauseTiming();
            if (!rowByRow) peakGrowth_[rows] = std::max(peakGrowth_[rows], bench::peakMemoryMb() - before);
            if (!emptyCopy(state, rows, "the block"))
                break;
        }
        state.counters["rows"] = rows;
    }

    // The same copy read into a collection at once and written by one FORALL.
    void oursForall(benchmark::State& state, int rows) {
        dbaccess::Query block(session_);
        block.setSql({"declare",
                      "  type t_rows is table of bench_source%rowtype index by pls_integer;",
                      "  v t_rows;",
                      "begin",
                      "  select id, name, qty, price bulk collect into v from bench_source where id <= " +
                          QString::number(rows) + ";",
                      "  forall i in 1 .. v.count",
                      "    insert into bench_copy (id, name, qty, price) values (v(i).id, v(i).name, v(i).qty, v(i).price);",
                      "  commit;",
                      "end;"});
        for (auto _ : state) {
            block.execute();
            state.PauseTiming();
            if (!emptyCopy(state, rows, "the FORALL"))
                break;
        }
        state.counters["rows"] = rows;
    }

    // Counts and empties our copy (timing paused by the caller, resumed here); false, with the
    // benchmark skipped, when `who` copied another number of rows.
    bool emptyCopy(benchmark::State& state, int rows, const char* who) {
        const long long copied = countOurs();
        emptyOurs();
        state.ResumeTiming();
        if (copied == rows)
            return true;
        state.SkipWithError((std::string(who) + " copied " + std::to_string(copied) + " rows, expected " +
                             std::to_string(rows)).c_str());
        return false;
    }

    void sqliteCopy(benchmark::State& state, int rows) {
        bench::Prepared copy(plain_.handle(), "INSERT INTO bench_copy (id, name, qty, price) "
                                              "SELECT id, name, qty, price FROM bench_source WHERE id <= " +
                                                  std::to_string(rows));
        bench::Prepared empty(plain_.handle(), "DELETE FROM bench_copy");
        for (auto _ : state) {
            copy.step();
            copy.reset();
            const long long copied = sqlite3_changes64(plain_.handle());
            state.PauseTiming();
            empty.step();
            empty.reset();
            state.ResumeTiming();
            if (copied != rows) {
                state.SkipWithError(("SQLite copied " + std::to_string(copied) + " rows, expected " +
                                     std::to_string(rows)).c_str());
                break;
            }
        }
        state.counters["rows"] = rows;
    }

    // The loop calls the package function; the loop without it does the same sum inline.
    void oursCalls(benchmark::State& state, bool call) {
        dbaccess::Query block(session_);
        const QString work = call ? QStringLiteral("bench_pkg.twice(i)") : QStringLiteral("i * 2");
        block.setSql({"declare s number := 0;",
                      "begin",
                      "  for i in 1 .. " + QString::number(calls_) + " loop s := s + " + work + "; end loop;",
                      "end;"});
        for (auto _ : state)
            block.execute();
        state.counters["calls"] = calls_;
    }

    // A client calls the package function (PackageCall runs a block per call); the same call
    // shape without the package does the body's work inline.
    void oursClientCall(benchmark::State& state, bool call) {
        dbaccess::PackageCall package(session_, QStringLiteral("bench_pkg"));
        dbaccess::Query inline_(session_);
        inline_.setSqlText(QStringLiteral("begin :result := :n * 2; end;"));
        inline_.declareVariable("result", dbaccess::VariableType::Integer);
        inline_.declareVariable("n", dbaccess::VariableType::Integer);
        long long n = 0, sum = 0;
        for (auto _ : state) {
            ++n;
            if (call) {
                sum += package.callIntegerFunction(QStringLiteral("twice"), {QVariant(n)});
            } else {
                inline_.setVariable("n", n);
                inline_.execute();
                sum += inline_.getVariable("result").toLongLong();
            }
        }
        benchmark::DoNotOptimize(sum);
    }

private:
    long long countOurs() {
        dbaccess::Query q(session_);
        q.setSqlText("select count(*) from bench_copy");
        q.execute();
        return q.field(0).asInteger();
    }

    // TRUNCATE drops the copied rows without undo.
    void emptyOurs() { run("truncate table bench_copy"); }

    std::vector<int> sizes_;
    int calls_;
    std::map<int, double> peakGrowth_;
};

} // namespace

// "--rows=N" measures the copy at N rows only and prepares no more source rows than that, so that
// a profile of the copy is not dominated by the preparation of the largest size.
std::vector<int> copySizes(int& argc, char** argv) {
    std::vector<int> sizes{bench::rowCount(1000, 100), bench::rowCount(100000, 1000), bench::rowCount(1000000, 3000)};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rows=", 0) != 0)
            continue;
        const int rows = std::atoi(arg.c_str() + 7);
        if (rows > 0)
            sizes = {rows};
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return sizes;
}

int main(int argc, char** argv) {
    const std::vector<int> sizes = copySizes(argc, argv);
    const int calls = bench::rowCount(100000, 1000);
    std::printf("Preparing %d rows on each side...\n", sizes.back());
    std::fflush(stdout);
    try {
        PlSqlBench b(sizes, calls);
        using S = benchmark::State;
        std::vector<bench::Comparison> comparisons;
        for (int rows : sizes) {
            const std::string name = "cursor_loop_copy_" + std::to_string(rows);
            bench::registerPair(name, [&b, rows](S& s) { b.oursCopy(s, rows); }, [&b, rows](S& s) { b.sqliteCopy(s, rows); },
                                benchmark::kMillisecond);
            // The aim holds from 100,000 rows on: below that the statement's fixed cost (parse, open,
            // commit) outweighs the copy itself, and the small size is there to show the growth.
            comparisons.push_back({"copy " + std::to_string(rows) + " rows", name + "/embedded", name + "/sqlite",
                                   rows >= 100000 ? 3.0 : 0.0});
        }
        for (int rows : sizes) {
            const std::string name = "cursor_loop_rows_" + std::to_string(rows);
            benchmark::RegisterBenchmark((name + "/embedded").c_str(), [&b, rows](S& s) {
                bench::guarded(s, [&b, rows](S& st) { b.oursCopy(st, rows, true); });
            })->Unit(benchmark::kMillisecond)->UseRealTime();
        }
        for (int rows : sizes) {
            const std::string name = "forall_copy_" + std::to_string(rows);
            benchmark::RegisterBenchmark((name + "/embedded").c_str(), [&b, rows](S& s) {
                bench::guarded(s, [&b, rows](S& st) { b.oursForall(st, rows); });
            })->Unit(benchmark::kMillisecond)->UseRealTime();
            // FORALL replaces the loop: it must be faster than the row-by-row loop it replaces.
            comparisons.push_back({"FORALL vs row-by-row loop, " + std::to_string(rows) + " rows", name + "/embedded",
                                   "cursor_loop_rows_" + std::to_string(rows) + "/embedded", 1.0});
        }
        benchmark::RegisterBenchmark("package_calls/embedded", [&b](S& s) { b.oursCalls(s, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("package_calls_inline/embedded", [&b](S& s) { b.oursCalls(s, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("client_package_call/embedded", [&b](S& s) { b.oursClientCall(s, true); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("client_block_inline/embedded", [&b](S& s) { b.oursClientCall(s, false); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        return bench::runAndReport(argc, argv, comparisons, "our time / SQLite time", [&b](const bench::RatioReporter& r) {
            std::printf("\nGrowth of the copy (our time per row, peak memory growth):\n");
            for (int rows : b.sizes()) {
                const double t = r.seconds("cursor_loop_copy_" + std::to_string(rows) + "/embedded");
                auto peak = b.peakGrowthMb().find(rows);
                if (t < 0 || peak == b.peakGrowthMb().end()) {
                    std::printf("  %9d rows  skipped\n", rows);
                    continue;
                }
                std::printf("  %9d rows  %8.2f us per row  peak memory +%.1f MB\n", rows, t * 1e6 / rows, peak->second);
            }
            const double called = r.seconds("package_calls/embedded");
            const double inline_ = r.seconds("package_calls_inline/embedded");
            if (called >= 0 && inline_ >= 0) {
                const double perCall = (called - inline_) * 1e6 / b.calls();
                std::printf("\nPackage function called from a PL/SQL loop: %.2f us per call beyond the loop's own work "
                            "(aim at most 5 us: %s)\n", perCall, perCall <= 5.0 ? "met" : "NOT met");
            }
            const double client = r.seconds("client_package_call/embedded");
            const double clientInline = r.seconds("client_block_inline/embedded");
            if (client >= 0 && clientInline >= 0) {
                const double beyond = (client - clientInline) * 1e6;
                std::printf("Package function called by a client: %.2f us per call, %.2f us beyond the same block doing the "
                            "work inline (aim at most 5 us: %s)\n", client * 1e6, beyond, beyond <= 5.0 ? "met" : "NOT met");
            }
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}

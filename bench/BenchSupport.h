// What the benchmark programs share: the run size, a plain SQLite connection, and the summary
// that puts our time beside SQLite's time for the same work.
#pragma once

#include "access/LocalTimeZone.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

// CI runs every benchmark once at a tiny size so that it cannot rot; a real run uses `full`.
inline int rowCount(int full, int tiny) {
    const char* flag = std::getenv("KALVENDO_BENCH_TINY");
    return flag && *flag && std::string(flag) != "0" ? tiny : full;
}

// A SQLite connection set up as the embedded database sets up its own file (WAL, every commit
// synced, no mutex of SQLite's own on the connection, the same page cache and LIKE rules), so
// that the comparison measures our layers and not a setting. Each is used by one thread.
class PlainSqlite {
public:
    explicit PlainSqlite(const std::string& path) {
        // The embedded database runs SQLite without its memory statistics; so does the reference
        // (the setting is the process's: whichever side opens first sets it).
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA case_sensitive_like=ON; "
             "PRAGMA cache_size=-65536;");
    }
    ~PlainSqlite() { sqlite3_close_v2(db_); }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    sqlite3* handle() const { return db_; }

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw std::runtime_error("SQLite: " + text + " in: " + sql);
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement that is reset after each use, as a careful SQLite program keeps it.
class Prepared {
public:
    Prepared(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db) + " in: " + sql);
    }
    ~Prepared() { sqlite3_finalize(stmt_); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // Steps once; true on a row, false when done, throws on an error.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    void reset() { sqlite3_reset(stmt_); }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One comparison: the benchmark that takes our path, the one that does the same work in SQLite
// (or another path that sets the limit), and the ratio the project aims to stay under (0: none).
struct Comparison {
    std::string label;
    std::string ours;
    std::string limit;
    double aim;
};

// A memory figure of this process in MB, from its line in /proc/self/status (Linux).
inline double statusMb(const std::string& field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    const std::string format = field + ": %lf kB";
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, format.c_str(), &kb) == 1)
            break;
    std::fclose(f);
    return kb / 1024.0;
}

// The resident memory now, and its peak since the last resetPeakMemory().
inline double residentMb() { return statusMb("VmRSS"); }
inline double peakMemoryMb() { return statusMb("VmHWM"); }

inline void resetPeakMemory() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Prints the usual console table and remembers each benchmark's time per iteration, so that
// the ratios can be printed once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that logs stay plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    // With --benchmark_repetitions the median of the repetitions stands for the benchmark.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const std::string& name = run.run_name.function_name;
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                seconds_[name] = perIteration;
                medians_.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                seconds_[name] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // One line per comparison: our time, the limit's, the ratio and the aim; "skipped" where a
    // side did not run (an error, or a filter left it out).
    void printRatios(const std::vector<Comparison>& comparisons, const char* sides) const {
        std::printf("\nRatios (%s, lower is better):\n", sides);
        for (const Comparison& c : comparisons) {
            auto ours = seconds_.find(c.ours);
            auto limit = seconds_.find(c.limit);
            if (ours == seconds_.end() || limit == seconds_.end() || limit->second <= 0) {
                std::printf("  %-36s skipped\n", c.label.c_str());
                continue;
            }
            const double ratio = ours->second / limit->second;
            std::printf("  %-36s %10.2f us vs %10.2f us  ratio %6.2fx", c.label.c_str(), ours->second * 1e6,
                        limit->second * 1e6, ratio);
            if (c.aim > 0)
                std::printf("  (aim at most %.1fx: %s)", c.aim, ratio <= c.aim ? "met" : "NOT met");
            else
                std::printf("  (no aim)");
            std::printf("\n");
        }
        std::fflush(stdout);
    }

    // Seconds per iteration of a benchmark that ran, or a negative number.
    double seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? -1 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
    std::set<std::string> medians_;
};

// A failure (a set-up error, a server without PL/SQL) reaches the report as a skipped benchmark
// with its message, never as a crash.
template <class Work>
void guarded(benchmark::State& state, const Work& work) {
    try {
        work(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// Registers our path as NAME/embedded and the same work in SQLite as NAME/sqlite, both timed in
// real time (our side runs on other threads too) and guarded.
inline void registerPair(const std::string& name, std::function<void(benchmark::State&)> ours,
                         std::function<void(benchmark::State&)> limit, benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark((name + "/embedded").c_str(), [ours](benchmark::State& s) { guarded(s, ours); })
        ->Unit(unit)
        ->UseRealTime();
    benchmark::RegisterBenchmark((name + "/sqlite").c_str(), [limit](benchmark::State& s) { guarded(s, limit); })
        ->Unit(unit)
        ->UseRealTime();
}

// Runs the registered benchmarks with the ratio reporter and prints the ratios at the end, then
// what `more` prints from the times.
inline int runAndReport(int argc, char** argv, const std::vector<Comparison>& comparisons,
                        const char* sides = "our time / SQLite time",
                        const std::function<void(const RatioReporter&)>& more = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    dbaccess::nameLocalTimeZone();   // the measured work converts dates as the program does
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(comparisons, sides);
    if (more)
        more(reporter);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

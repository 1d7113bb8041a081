// The repair window's two long pieces of work on the embedded database, each beside the same work
// done directly in SQLite: the copy block that moves a table's rows by key, and the search for the
// first unreadable row of a large damaged table.
#include "BenchTables.h"
#include "BigTable.h"

#include "access/OracleError.h"

#include "engine/Database.h"
#include "engine/TestHooks.h"
#include "maintenance/RepairStatements.h"
#include "maintenance/UnreadableRowSearch.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// This is the number of rows the copy block moves on each iteration.
int copyRows() { return bench::rowCount(100000, 200); }
int searchRows() { return bench::rowCount(1000000, 1000); }
// The first damaged row of the search: 999,000 of 1,000,000, as near the end in a tiny run.
qint64 damagedRow() { return searchRows() - searchRows() / 1000; }

// The copy: PLOM.DAMAGED's rows move into PLOM.RESCUED, one key at a time through the key index.
class CopyBench : private bench::BenchTables {
public:
    // source holds keys 1 to copyRows() with c = key mod 100. damaged starts empty and carries the
    // primary key the block walks. rescued has no key.
    CopyBench() {
        run(QStringLiteral("create table source (a number not null, b varchar2(40), c number, "
                           "constraint pk_source primary key (a))"));
        run(QStringLiteral("insert into source select level, 'item ' || level, mod(level, 100) from dual "
                           "connect by level <= %1").arg(copyRows()));
        run(QStringLiteral("create table damaged (a number not null, b varchar2(40), c number, "
                           "constraint pk_damaged primary key (a))"));
        run(QStringLiteral("create table rescued (a number not null, b varchar2(40), c number)"));
        // Committing here puts the set-up in place before the first iteration refills damaged from
        // source.
        session_.commit();

        // The SQLite copy of source has a as INTEGER PRIMARY KEY, so lookups by a go through the
        // rowid.
        plain_.exec("CREATE TABLE source (a INTEGER PRIMARY KEY, b TEXT, c INTEGER)");
        plain_.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                    std::to_string(copyRows()) + ") INSERT INTO source SELECT x, 'item ' || x, x % 100 FROM n");
        plain_.exec("CREATE TABLE damaged (a INTEGER PRIMARY KEY, b TEXT, c INTEGER)");
        plain_.exec("CREATE TABLE rescued (a INTEGER NOT NULL, b TEXT, c INTEGER)");
    }

    void ours(benchmark::State& state) {
        // The block is built once, outside the loop. It moves PLOM.DAMAGED into RESCUED by walking
        // the key index PK_DAMAGED on column A.
        const QString block = maintenance::RepairStatements(QStringLiteral("PLOM"), QStringLiteral("DAMAGED"))
                                  .copyRemaining(QStringLiteral("RESCUED"), QStringLiteral("PK_DAMAGED"), QStringLiteral("A"));
        for (auto _ : state) {
            // Each untimed refill empties rescued and loads damaged from source again, so every
            // timed block starts from a full damaged table.
            state.PauseTiming();
            run(QStringLiteral("truncate table rescued"));
            run(QStringLiteral("insert into damaged select * from source"));
            session_.commit();
            state.ResumeTiming();
            run(block);
            session_.commit();
        }
        // These checks run once, after the loop, and test the last iteration's result: every row
        // in rescued and none left in damaged.
        check(QStringLiteral("select count(*) from rescued"), copyRows());
        check(QStringLiteral("select count(*) from damaged"), 0);
    }

    void sqlite(benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            plain_.exec("DELETE FROM rescued; INSERT INTO damaged SELECT * FROM source");
            state.ResumeTiming();
            // The same move, done as one bulk insert and one delete inside a single transaction.
            plain_.exec("BEGIN; INSERT INTO rescued SELECT * FROM damaged; DELETE FROM damaged; COMMIT");
        }
    }

    // The same move row by row in SQLite, as the block does it: what the method itself costs.
    void sqliteRowByRow(benchmark::State& state) {
        // Every key is read and keys is reset before the first delete, so the SELECT is not
        // stepping through damaged while rows are removed from it.
        bench::Prepared keys(plain_.handle(), "SELECT a FROM damaged ORDER BY a");
        bench::Prepared copy(plain_.handle(), "INSERT INTO rescued SELECT * FROM damaged WHERE a = ?1");
        bench::Prepared remove(plain_.handle(), "DELETE FROM damaged WHERE a = ?1");
        for (auto _ : state) {
            state.PauseTiming();
            plain_.exec("DELETE FROM rescued; INSERT INTO damaged SELECT * FROM source");
            state.ResumeTiming();
            plain_.exec("BEGIN");
            std::vector<sqlite3_int64> all;
            while (keys.step())
                all.push_back(sqlite3_column_int64(keys.get(), 0));
            keys.reset();
            for (sqlite3_int64 key : all) {
                // For each key, the copy runs before the delete, so a row is never absent from
                // both tables.
                for (bench::Prepared* statement : {&copy, &remove}) {
                    sqlite3_bind_int64(statement->get(), 1, key);
                    statement->step();
                    statement->reset();
                }
            }
            plain_.exec("COMMIT");
        }
    }

private:
    // Only the first column of the first row is compared. A mismatch throws.
    void check(const QString& sql, qint64 expected) {
        dbaccess::Query q(session_);
        q.setSqlText(sql);
        q.execute();
        if (q.field(0).asInteger() != expected)
            throw std::runtime_error("the copy moved other rows than it should: " + sql.toStdString());
    }
};

// The search: probes "the first k rows read?" until the first damaged row is found. Our side
// searches PLOM.BIG through the repair window's own search and statements; SQLite counts the
// same first rows of its copy for each probe, as far as our probe could read them.
class SearchBench : private bench::BenchTables {
public:
    // This builds PLOM.BIG and marks it damaged at damagedRow(). With 1,000,000 rows that is row
    // 999,000. The SQLite copy is undamaged and is only read as far as each of our probes got.
    SearchBench() {
        bench::makeBigTable(session_, searchRows());
        auto database = environment_.embeddedServer().open(dir_.filePath(QStringLiteral("ours.sqlite")).toStdString());
        database->testHooks().markCorrupt("PLOM", "BIG", damagedRow());

        plain_.exec("CREATE TABLE big (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, at REAL)");
        plain_.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                    std::to_string(searchRows()) + ") INSERT INTO big SELECT x, 'item ' || x, x % 100, x * 0.25, "
                    "2458850 + x % 1000 FROM n");
    }

    void ours(benchmark::State& state) {
        const maintenance::RepairStatements statements(QStringLiteral("PLOM"), QStringLiteral("BIG"));
        qint64 scanned = 0;
        for (auto _ : state) {
            probes_.clear();
            // The probe answers whether the first k rows can be read. Only an error starting with
            // ORA-01578 counts as unreadable; any other error is rethrown. Every k tried is kept
            // in probes_.
            const auto found = maintenance::UnreadableRowSearch::firstUnreadable(searchRows(), [&](qint64 k) {
                probes_.push_back(k);
                dbaccess::Query q(session_);
                q.setSqlText(statements.readableRows(k));
                try {
                    q.execute();
                    return true;
                } catch (const dbaccess::OracleError& error) {
                    if (!error.message().startsWith(QStringLiteral("ORA-01578")))
                        throw;
                    return false;
                }
            });
            // The search must land exactly on the marked row, or the rows-per-second figure would
            // measure a different search.
            if (found != damagedRow())
                throw std::runtime_error("the search missed the damaged row");
            // A probe reads up to the damaged row at most. For example, k = 500,000 adds 500,000,
            // while k = 1,000,000 adds 999,000.
            for (qint64 k : probes_)
                scanned += std::min(k, damagedRow());
        }
        state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(scanned), benchmark::Counter::kIsRate);
    }

    // This replays the probes recorded by the embedded side, so that side must have run first. An
    // empty list throws.
    void sqlite(benchmark::State& state) {
        if (probes_.empty())
            throw std::runtime_error("the embedded side did not run");
        // The LIMIT on rowid order reads the same leading rows as the probe.
        bench::Prepared count(plain_.handle(), "SELECT count(*) FROM (SELECT 1 FROM big ORDER BY rowid LIMIT ?1)");
        qint64 scanned = 0;
        for (auto _ : state) {
            for (qint64 k : probes_) {
                // Our probe stopped at the damaged row: SQLite reads as far.
                const qint64 rows = std::min(k, damagedRow());
                sqlite3_bind_int64(count.get(), 1, rows);
                count.step();
                benchmark::DoNotOptimize(sqlite3_column_int64(count.get(), 0));
                count.reset();
                scanned += rows;
            }
        }
        state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(scanned), benchmark::Counter::kIsRate);
    }

private:
    // probes_ is filled by ours() and read by sqlite(). It is cleared on each iteration, so it
    // holds only the last iteration's probes.
    std::vector<qint64> probes_;
};

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<CopyBench> copy;
    std::unique_ptr<SearchBench> search;
    try {
        copy = std::make_unique<CopyBench>();
        search = std::make_unique<SearchBench>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "set-up failed: %s\n", e.what());
        return 1;
    }
    bench::registerPair("CopyBlockByKey", [&](benchmark::State& s) { copy->ours(s); },
                        [&](benchmark::State& s) { copy->sqlite(s); }, benchmark::kMillisecond);
    // This benchmark has no embedded twin. The comparison list pairs it with
    // CopyBlockByKey/embedded.
    benchmark::RegisterBenchmark("CopyBlockByKey/sqlite_row_by_row",
                                 [&](benchmark::State& s) { bench::guarded(s, [&](benchmark::State& t) { copy->sqliteRowByRow(t); }); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    bench::registerPair("UnreadableRowSearch", [&](benchmark::State& s) { search->ours(s); },
                        [&](benchmark::State& s) { search->sqlite(s); }, benchmark::kMillisecond);
    return bench::runAndReport(argc, argv,
                               {{"copy block by key", "CopyBlockByKey/embedded", "CopyBlockByKey/sqlite", 5.0},
                                {"copy block, row by row in SQLite", "CopyBlockByKey/embedded",
                                 "CopyBlockByKey/sqlite_row_by_row", 0},
                                {"row search, per row scanned", "UnreadableRowSearch/embedded",
                                 "UnreadableRowSearch/sqlite", 1.5}});
}

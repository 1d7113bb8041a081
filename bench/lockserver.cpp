// The lock server console and the lock server: the history query and the replay of open locks
// over a large ORVI_LOCK, against reading the same rows directly in SQLite; and lock and unlock
// round trips to the server running as a job, against the same table writes through the access
// layer without a server.
#include "BenchSupport.h"

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "maintenance/LockHistoryFilter.h"
#include "maintenance/OpenLockReplay.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <exception>
#include <string>

namespace {

// The history is dated this many days before today; both history readers cut off a day earlier, at
// kDaysAgo + 1, so every loaded row qualifies.
constexpr int kDaysAgo = 42;

// Lock and unlock requests alternate on values that fifty connections share, all of one day six
// weeks ago: a period the console lists in the order the requests came, unsorted.
std::string messageFor(long long n) {
    // Odd n gives the Z message and the next even n gives the O message for the same value: n = 3
    // and n = 4 both give value 2, and value % 50 picks the shared connection number.
    const long long value = (n + 1) / 2;
    return std::string(n % 2 ? "Z#LOCK" : "O#LOCK") + std::to_string(value % 50) + "#ADMIN#" + std::to_string(value % 50) +
           "#ARTIKLI#V" + std::to_string(value) + "#";
}

// Keeps an embedded database session and a plain SQLite file in one temporary folder, both loaded
// with the same history; the round-trip benchmarks write through the session.
class LockServerBench {
public:
    // The initializer list relies on declaration order: dir_ precedes plain_, which takes its
    // path, and environment_ precedes session_.
    LockServerBench(int historyRows, int roundTrips)
        : plain_(dir_.filePath(QStringLiteral("plain.sqlite")).toStdString()), session_(environment_), roundTrips_(roundTrips) {
        if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("ours.kdb")));
        run(QStringLiteral("alter session set nls_date_format = 'DD.MM.YYYY'"));
        loadHistory(historyRows);
    }

    // Asks the semaphore package to shut the server down, even when it never started; exceptions
    // are swallowed because a destructor throwing during unwinding would terminate.
    ~LockServerBench() {
        try {
            run(QStringLiteral("begin plom.pckSemaphor.ShutdownSemaphor; end;"));
        } catch (const std::exception&) {
        }
    }

    // The console's own query with its binds for the lock requests since the day before, read to
    // the end, then replayed.
    void oursHistory(benchmark::State& state) {
        maintenance::LockHistoryFilter filter;
        filter.semaphorCodes = {true, true, true, false, false, false, false};
        // The filter date is kDaysAgo + 1 days back, the day before every loaded row, which
        // matches the SQLite cut-off in sqliteHistory.
        filter.date = QDate::currentDate().addDays(-kDaysAgo - 1).toString(QStringLiteral("dd.MM.yyyy"));
        const maintenance::LockHistoryBinds binds = maintenance::LockHistoryQuery::bind(filter, QDate::currentDate());
        // The query is declared and bound once, outside the timed loop, so each iteration measures
        // only reopening, fetching and replaying.
        dbaccess::DataSet log(session_);
        maintenance::LockHistoryQuery::declare(log);
        maintenance::LockHistoryQuery::apply(log, binds);
        for (auto _ : state) {
            // Closing before opening makes every iteration execute the query afresh.
            log.close();
            log.open();
            maintenance::OpenLockReplay replay;
            long long rows = 0;
            // An empty result skips the body and leaves rows at 0; otherwise each pass replays one
            // row, advances with next() and stops at eof().
            for (bool more = !log.isEmpty(); more; log.next(), more = !log.eof(), ++rows)
                replay.add(log.field(0).asString(), log.field(1).asString());
            checkRows(state, rows);
            benchmark::DoNotOptimize(replay.lines());
        }
        state.counters["rows"] = static_cast<double>(historyRows_);
    }

    // The same rows, in the same order, read from SQLite and replayed alike.
    void sqliteHistory(benchmark::State& state) {
        // Prepared once; strftime turns the stored Julian day into the day.month.year time text
        // that the replay gets on the console side.
        bench::Prepared select(plain_.handle(),
                               "SELECT strftime('%d.%m.%Y %H:%M:%S', lockdate), lockmess FROM orvi_lock "
                               "WHERE substr(lockmess, 1, 2) IN ('Z#', 'O#', 'D#') "
                               "AND lockdate > julianday('now', 'start of day', '-" + std::to_string(kDaysAgo + 1) + " days')");
        for (auto _ : state) {
            maintenance::OpenLockReplay replay;
            long long rows = 0;
            // step() yields rows until none is left; reset() rewinds the statement so the next
            // iteration reads from the start.
            while (select.step()) {
                replay.add(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0))),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1))));
                ++rows;
            }
            select.reset();
            checkRows(state, rows);
            benchmark::DoNotOptimize(replay.lines());
        }
        state.counters["rows"] = static_cast<double>(historyRows_);
    }

    // Lock and unlock of one value each, answered by the lock server running as a job.
    void oursRoundTrips(benchmark::State& state) {
        startServer();
        dbaccess::Query request(session_);
        // One block sends a Z and then an O request for :v on connection 7, so one execute is one
        // round trip; :z and :o hold up to 2000 characters.
        request.setSqlText(QStringLiteral("begin :z := plom.pckSemaphor.zahteva('Z', 7, 'ARTIKLI', :v); "
                                          ":o := plom.pckSemaphor.zahteva('O', 7, 'ARTIKLI', :v); end;"));
        request.declareVariable(QStringLiteral("v"), dbaccess::VariableType::String);
        request.declareVariable(QStringLiteral("z"), dbaccess::VariableType::String, 2000);
        request.declareVariable(QStringLiteral("o"), dbaccess::VariableType::String, 2000);
        for (auto _ : state) {
            for (int i = 0; i < roundTrips_; ++i) {
                request.setVariable(QStringLiteral("v"), QString::number(i));
                request.execute();
                // An answer other than OK from either request ends the benchmark with an error
                // rather than timing failed requests.
                if (request.getVariable(QStringLiteral("z")).toString() != QLatin1String("OK") ||
                    request.getVariable(QStringLiteral("o")).toString() != QLatin1String("OK")) {
                    state.SkipWithError("the lock server did not answer OK");
                    return;
                }
            }
        }
        state.counters["round_trips"] = roundTrips_;
    }

    // What the server writes for the same requests, written by the client itself.
    void accessRoundTrips(benchmark::State& state) {
        // These three statements stand for the server's writes: a semaphore row, its deletion, and
        // one ORVI_LOCK log row per change.
        dbaccess::Query lock(session_);
        lock.setSqlText(QStringLiteral("insert into plom.orvisemaphor (conn_sem, user_sem, seja_sem, datumsem, tip__sem, vred_sem) "
                                       "values (7, 'PLOM', 1, sysdate, 'ARTIKLI', :v)"));
        dbaccess::Query unlock(session_);
        unlock.setSqlText(QStringLiteral("delete from plom.orvisemaphor where conn_sem = 7 and tip__sem = 'ARTIKLI' and vred_sem = :v"));
        dbaccess::Query log(session_);
        log.setSqlText(QStringLiteral("insert into orvi_util.orvi_lock (lockdate, lockrespdate, lockmess, lockresp, lockuser, lockseja, lockconn) "
                                      "values (sysdate, sysdate, :m, 'OK', 'PLOM', 1, 7)"));
        for (dbaccess::Query* q : {&lock, &unlock}) q->declareVariable(QStringLiteral("v"), dbaccess::VariableType::String);
        log.declareVariable(QStringLiteral("m"), dbaccess::VariableType::String);
        for (auto _ : state) {
            for (int i = 0; i < roundTrips_; ++i) {
                const QString value = QString::number(i);
                // For each value the lock and the unlock each write their row, log it and commit,
                // so one round trip costs two commits here.
                for (dbaccess::Query* change : {&lock, &unlock}) {
                    change->setVariable(QStringLiteral("v"), value);
                    change->execute();
                    log.setVariable(QStringLiteral("m"), QStringLiteral("Z#LOCK7#PLOM#1#ARTIKLI#") + value + u'#');
                    log.execute();
                    session_.commit();
                }
            }
        }
        state.counters["round_trips"] = roundTrips_;
    }

private:
    void run(const QString& sql) {
        dbaccess::Query q(session_);
        q.setSqlText(sql);
        q.execute();
    }

    // A count that differs from historyRows_, as loadHistory set it, marks the benchmark failed.
    void checkRows(benchmark::State& state, long long rows) {
        if (rows != historyRows_)
            state.SkipWithError(("read " + std::to_string(rows) + " rows, expected " + std::to_string(historyRows_)).c_str());
    }

    // Writes identical rows to both stores, each dated at the start of the day kDaysAgo back plus
    // n millionths of a day: n = 200000 adds 0.2 days, 04:48, so every row falls on that one day
    // in order of n.
    void loadHistory(int rows) {
        historyRows_ = rows;
        dbaccess::Query insert(session_);
        insert.setSqlText(QStringLiteral("insert into orvi_util.orvi_lock (lockdate, lockrespdate, lockmess, lockresp, lockuser, lockconn) "
                                         "values (trunc(sysdate) - %1 + :n / 1000000, trunc(sysdate) - %1 + :n / 1000000, :m, 'OK', 'ADMIN', 1)").arg(kDaysAgo));
        insert.declareVariable(QStringLiteral("n"), dbaccess::VariableType::Integer);
        insert.declareVariable(QStringLiteral("m"), dbaccess::VariableType::String);
        plain_.exec("CREATE TABLE orvi_lock (lockdate REAL, lockrespdate REAL, lockmess TEXT, lockresp TEXT, lockuser TEXT, lockconn INTEGER)");
        plain_.exec("CREATE INDEX orvi_lock1 ON orvi_lock (lockdate)");
        // One explicit transaction wraps all the SQLite inserts; without it each insert would
        // commit on its own.
        plain_.exec("BEGIN");
        const std::string day = "julianday('now', 'start of day', '-" + std::to_string(kDaysAgo) + " days')";
        // ?1 appears twice, so one bind sets both dates; the .0 keeps the division real, because
        // integer division would give 0 for every n below a million.
        bench::Prepared plainInsert(plain_.handle(), "INSERT INTO orvi_lock VALUES (" + day + " + ?1 / 1000000.0, " + day +
                                                         " + ?1 / 1000000.0, ?2, 'OK', 'ADMIN', 1)");
        for (long long n = 1; n <= rows; ++n) {
            const std::string message = messageFor(n);
            insert.setVariable(QStringLiteral("n"), n);
            insert.setVariable(QStringLiteral("m"), QString::fromStdString(message));
            insert.execute();
            sqlite3_bind_int64(plainInsert.get(), 1, n);
            // SQLITE_TRANSIENT makes SQLite copy the text, since message ends with this pass.
            sqlite3_bind_text(plainInsert.get(), 2, message.c_str(), static_cast<int>(message.size()), SQLITE_TRANSIENT);
            plainInsert.step();
            plainInsert.reset();
        }
        session_.commit();
        plain_.exec("COMMIT");
    }

    // Submits the server as a database job, then sends probes without pausing until one answers
    // PROSTO, and throws after 60 seconds. The flag is set only on success, so later calls return
    // at once.
    void startServer() {
        if (serverStarted_) return;
        run(QStringLiteral("alter system set job_queue_processes = 1"));
        run(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin plom.pckSemaphorServer.server; end;'); commit; end;"));
        dbaccess::Query probe(session_);
        probe.setSqlText(QStringLiteral("begin :r := plom.pckSemaphor.zahteva('S', 7, 'PROBE', 'PROBE', 0.2); end;"));
        probe.declareVariable(QStringLiteral("r"), dbaccess::VariableType::String, 2000);
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            probe.execute();
            if (probe.getVariable(QStringLiteral("r")).toString() == QLatin1String("PROSTO")) break;
            if (waited.elapsed() > 60000) throw std::runtime_error("the lock server did not start");
        }
        serverStarted_ = true;
    }

    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    bench::PlainSqlite plain_;
    dbaccess::Session session_;
    long long historyRows_ = 0;
    int roundTrips_;
    bool serverStarted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const int rows = bench::rowCount(200000, 1000);
    const int roundTrips = bench::rowCount(10000, 50);
    std::printf("Preparing %d history rows on each side...\n", rows);
    std::fflush(stdout);
    try {
        // Construction loads both stores before registration, and the lambdas capture b by
        // reference, which stays alive until runAndReport returns.
        LockServerBench b(rows, roundTrips);
        using S = benchmark::State;
        bench::registerPair("history_and_replay", [&b](S& s) { b.oursHistory(s); }, [&b](S& s) { b.sqliteHistory(s); },
                            benchmark::kMillisecond);
        // Measured in wall-clock time, since the server's work runs in the database job and not in
        // this thread.
        benchmark::RegisterBenchmark("lock_round_trips/server", [&b](S& s) { bench::guarded(s, [&b](S& t) { b.oursRoundTrips(t); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("lock_round_trips/access", [&b](S& s) { bench::guarded(s, [&b](S& t) { b.accessRoundTrips(t); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        return bench::runAndReport(argc, argv,
                                   {{"history+replay " + std::to_string(rows) + " rows", "history_and_replay/embedded",
                                     "history_and_replay/sqlite", 2.0},
                                    {std::to_string(roundTrips) + " lock/unlock round trips", "lock_round_trips/server",
                                     "lock_round_trips/access", 3.0}},
                                   "ours / the limit");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}

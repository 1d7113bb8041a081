// The refresh window's generated block: a first fill of an empty table from another database
// through a link, and a second pass where one ticked column differs in a tenth of the rows,
// against the same work directly in SQLite; and the cost of the pipe and its reader.
#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "maintenance/RefreshBlockGenerator.h"

#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

namespace {

constexpr const char* kColumns = "id number(10) primary key, name varchar2(40), qty number(10), price number(12,2), city varchar2(30)";
constexpr const char* kPlainColumns = "id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, city TEXT";

class RefreshBench {
public:
    explicit RefreshBench(int rows)
        : rows_(rows), plain_(dir_.filePath(QStringLiteral("plain.sqlite")).toStdString()), session_(environment_), reader_(environment_) {
        if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
        const QString sourceFile = dir_.filePath(QStringLiteral("source.kdb"));
        const QString oursFile = dir_.filePath(QStringLiteral("ours.kdb"));
        {
            dbaccess::Session source(environment_);
            source.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + sourceFile);
            run(source, QStringLiteral("create table bench_source (%1)").arg(QLatin1String(kColumns)));
            run(source, QStringLiteral("begin for i in 1..%1 loop insert into bench_source values "
                                       "(i, 'item ' || i, mod(i, 100), i * 0.25, 'city ' || mod(i, 50)); end loop; commit; end;")
                            .arg(rows_));
        }
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + oursFile);
        reader_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + oursFile);
        run(session_, QStringLiteral("create table bench_dest (%1)").arg(QLatin1String(kColumns)));
        run(session_, QStringLiteral("create database link src connect to plom identified by plom using 'embedded:%1'").arg(sourceFile));

        const std::string plainSource = dir_.filePath(QStringLiteral("plain-source.sqlite")).toStdString();
        {
            bench::PlainSqlite source(plainSource);
            source.exec(std::string("CREATE TABLE bench_source (") + kPlainColumns + ")");
            source.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows_) +
                        ") INSERT INTO bench_source SELECT i, 'item ' || i, i % 100, i * 0.25, 'city ' || (i % 50) FROM n");
        }
        plain_.exec(std::string("CREATE TABLE bench_dest (") + kPlainColumns + ")");
        plain_.exec("ATTACH DATABASE '" + plainSource + "' AS src");
    }

    // The generated block fills the empty destination; a second session reads the pipe meanwhile.
    void firstFill(benchmark::State& state, bool usePipe) {
        dbaccess::Query block(session_);
        block.setSql(blockLines(false, usePipe));
        for (auto _ : state) {
            std::atomic<bool> done{false};
            std::thread reader;
            if (usePipe) reader = std::thread([&] { readUntilEnd(done); });
            try {
                block.execute();
            } catch (...) {
                done = true;
                if (reader.joinable()) reader.join();
                throw;
            }
            done = true;
            if (reader.joinable()) reader.join();
            state.PauseTiming();
            const long long copied = count(session_, "select count(*) from bench_dest");
            session_.rollback();
            state.ResumeTiming();
            if (copied != rows_) {
                state.SkipWithError(("the block copied " + std::to_string(copied) + " rows").c_str());
                break;
            }
        }
        state.counters["rows"] = rows_;
    }

    void sqliteCopy(benchmark::State& state) {
        bench::Prepared copy(plain_.handle(), "INSERT INTO bench_dest SELECT * FROM src.bench_source");
        for (auto _ : state) {
            copy.step();
            copy.reset();
            state.PauseTiming();
            plain_.exec("DELETE FROM bench_dest");
            state.ResumeTiming();
        }
    }

    // The block's algorithm without the engine: a keyed lookup per source row, then the insert.
    void sqliteRowByRow(benchmark::State& state) {
        bench::Prepared source(plain_.handle(), "SELECT id, name, qty, price, city FROM src.bench_source");
        bench::Prepared lookup(plain_.handle(), "SELECT name FROM bench_dest WHERE id = ?1");
        bench::Prepared insert(plain_.handle(), "INSERT INTO bench_dest VALUES (?1, ?2, ?3, ?4, ?5)");
        for (auto _ : state) {
            plain_.exec("BEGIN");
            while (sqlite3_step(source.get()) == SQLITE_ROW) {
                sqlite3_bind_int64(lookup.get(), 1, sqlite3_column_int64(source.get(), 0));
                const bool found = sqlite3_step(lookup.get()) == SQLITE_ROW;
                lookup.reset();
                if (found) continue;
                for (int c = 0; c < 5; ++c) sqlite3_bind_value(insert.get(), c + 1, sqlite3_column_value(source.get(), c));
                insert.step();
                insert.reset();
            }
            source.reset();
            plain_.exec("COMMIT");
            state.PauseTiming();
            plain_.exec("DELETE FROM bench_dest");
            state.ResumeTiming();
        }
    }

    // A committed copy where every tenth row's name differs; the block updates those rows.
    void secondPass(benchmark::State& state) {
        run(session_, QStringLiteral("insert into bench_dest select * from bench_source@src"));
        run(session_, QStringLiteral("update bench_dest set name = 'changed' where mod(id, 10) = 0"));
        session_.commit();
        dbaccess::Query block(session_);
        block.setSql(blockLines(true, true));
        for (auto _ : state) {
            std::atomic<bool> done{false};
            std::thread reader([&] { readUntilEnd(done); });
            try {
                block.execute();
            } catch (...) {
                done = true;
                reader.join();
                throw;
            }
            done = true;
            reader.join();
            state.PauseTiming();
            const long long left = count(session_, "select count(*) from bench_dest where name = 'changed'");
            session_.rollback();
            state.ResumeTiming();
            if (left != 0) {
                state.SkipWithError("the block left changed rows");
                break;
            }
        }
        run(session_, QStringLiteral("truncate table bench_dest"));
    }

    void sqliteUpdateFrom(benchmark::State& state) {
        plain_.exec("INSERT INTO bench_dest SELECT * FROM src.bench_source");
        bench::Prepared update(plain_.handle(), "UPDATE bench_dest SET name = s.name FROM src.bench_source s "
                                                "WHERE s.id = bench_dest.id AND bench_dest.name IS NOT s.name");
        for (auto _ : state) {
            state.PauseTiming();
            plain_.exec("UPDATE bench_dest SET name = 'changed' WHERE id % 10 = 0");
            state.ResumeTiming();
            update.step();
            update.reset();
        }
        plain_.exec("DELETE FROM bench_dest");
    }

private:
    QStringList blockLines(bool tickName, bool usePipe) const {
        maintenance::RefreshInputs in;
        in.sourceOwner = in.destOwner = QStringLiteral("PLOM");
        in.sourceTable = QStringLiteral("BENCH_SOURCE");
        in.destTable = QStringLiteral("BENCH_DEST");
        in.link = QStringLiteral("SRC");
        in.keys = {QStringLiteral("ID NUMBER")};
        for (const char* c : {"ID", "NAME", "QTY", "PRICE", "CITY"})
            in.columns.append({QString::fromLatin1(c), tickName && QLatin1String(c) == QLatin1String("NAME")});
        in.saveErrors = false;
        return maintenance::RefreshBlockGenerator(in).block(usePipe);
    }

    // As the window polls: one readPipe call after another until the end message, or an empty
    // answer once the block has ended.
    void readUntilEnd(const std::atomic<bool>& done) {
        dbaccess::Query read(reader_);
        read.setSql({QStringLiteral("begin"), QStringLiteral("  readPipe('REFRESH',1,:outniz);"), QStringLiteral("end;")});
        read.declareVariable(QStringLiteral("outniz"), dbaccess::VariableType::String, 4000);
        for (;;) {
            read.execute();
            const QString text = read.getVariable(QStringLiteral("outniz")).toString();
            if (text.startsWith(QStringLiteral("#/")) || (text.isEmpty() && done)) return;
        }
    }

    static void run(dbaccess::Session& session, const QString& sql) {
        dbaccess::Query q(session);
        q.setSqlText(sql);
        q.execute();
    }

    static long long count(dbaccess::Session& session, const char* sql) {
        dbaccess::Query q(session);
        q.setSqlText(QString::fromLatin1(sql));
        q.execute();
        return q.field(0).asInteger();
    }

    int rows_;
    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    bench::PlainSqlite plain_;
    dbaccess::Session session_;
    dbaccess::Session reader_;
};

} // namespace

int main(int argc, char** argv) {
    const int rows = bench::rowCount(100000, 1000);
    std::printf("Preparing %d rows in the source database and in SQLite...\n", rows);
    std::fflush(stdout);
    try {
        RefreshBench b(rows);
        using S = benchmark::State;
        bench::registerPair("first_fill", [&b](S& s) { b.firstFill(s, true); }, [&b](S& s) { b.sqliteCopy(s); }, benchmark::kMillisecond);
        benchmark::RegisterBenchmark("first_fill_row_by_row/sqlite", [&b](S& s) { bench::guarded(s, [&b](S& st) { b.sqliteRowByRow(st); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("first_fill_without_pipe/embedded",
                                     [&b](S& s) { bench::guarded(s, [&b](S& st) { b.firstFill(st, false); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        bench::registerPair("second_pass", [&b](S& s) { b.secondPass(s); }, [&b](S& s) { b.sqliteUpdateFrom(s); }, benchmark::kMillisecond);
        const std::string n = std::to_string(rows);
        return bench::runAndReport(argc, argv,
                                   {{"first fill of " + n + " rows", "first_fill/embedded", "first_fill/sqlite", 10.0},
                                    {"first fill, row by row in SQLite", "first_fill/embedded", "first_fill_row_by_row/sqlite", 0},
                                    {"second pass, 10% differ", "second_pass/embedded", "second_pass/sqlite", 10.0},
                                    {"pipe and reader overhead", "first_fill/embedded", "first_fill_without_pipe/embedded", 1.1}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}

// A PL/SQL block that copies a table row by row through a cursor, against the set-based
// INSERT INTO ... SELECT of the same rows directly in SQLite (one autocommitted statement there;
// every insert of the block is its own SQLite transaction in the embedded database).
#include "BenchSupport.h"

#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"

#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

class CopyBench {
public:
    explicit CopyBench(int rows)
        : rows_(rows), plain_(dir_.filePath(QStringLiteral("plain.sqlite")).toStdString()), session_(environment_) {
        if (!dir_.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        session_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                       QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("ours.sqlite")));
        for (const char* table : {"bench_source", "bench_copy"}) {
            run(QStringLiteral("create table %1 (id number(10) primary key, name varchar2(40), qty number(10), "
                               "price number(12,2))").arg(QLatin1String(table)));
            plain_.exec(std::string("CREATE TABLE ") + table +
                        " (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL)");
        }
        load();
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
    void run(const QString& sql) {
        dbaccess::Query q(session_);
        q.setSqlText(sql);
        q.execute();
    }

    long long countOurs() {
        dbaccess::Query q(session_);
        q.setSqlText("select count(*) from bench_copy");
        q.execute();
        return q.field(0).asInteger();
    }

    // TRUNCATE commits the block's rows first and then drops them without undo.
    void emptyOurs() { run("truncate table bench_copy"); }

    void load() {
        dbaccess::Query insert(session_);
        insert.setSqlText("insert into bench_source (id, name, qty, price) values (:id, :name, :qty, :price)");
        insert.declareVariable("id", dbaccess::VariableType::Integer);
        insert.declareVariable("name", dbaccess::VariableType::String);
        insert.declareVariable("qty", dbaccess::VariableType::Integer);
        insert.declareVariable("price", dbaccess::VariableType::Float);
        for (long long id = 1; id <= rows_; ++id) {
            insert.setVariable("id", id);
            insert.setVariable("name", QStringLiteral("item %1").arg(id));
            insert.setVariable("qty", id % 100);
            insert.setVariable("price", static_cast<double>(id) * 0.25);
            insert.execute();
        }
        session_.commit();

        plain_.exec("BEGIN");
        bench::Prepared plainInsert(plain_.handle(),
                                    "INSERT INTO bench_source (id, name, qty, price) VALUES (?1, ?2, ?3, ?4)");
        for (long long id = 1; id <= rows_; ++id) {
            const std::string name = "item " + std::to_string(id);
            sqlite3_bind_int64(plainInsert.get(), 1, id);
            sqlite3_bind_text(plainInsert.get(), 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(plainInsert.get(), 3, id % 100);
            sqlite3_bind_double(plainInsert.get(), 4, static_cast<double>(id) * 0.25);
            plainInsert.step();
            plainInsert.reset();
        }
        plain_.exec("COMMIT");
    }

    int rows_;
    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    bench::PlainSqlite plain_;
    dbaccess::Session session_;
};


} // namespace

int main(int argc, char** argv) {
    const int rows = bench::rowCount(100000, 1000);
    std::printf("Preparing %d rows on each side...\n", rows);
    std::fflush(stdout);
    try {
        CopyBench b(rows);
        using S = benchmark::State;
        benchmark::RegisterBenchmark("cursor_loop_copy/embedded",
                                     [&b](S& s) { bench::guarded(s, [&b](S& st) { b.oursBlock(st); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("cursor_loop_copy/sqlite",
                                     [&b](S& s) { bench::guarded(s, [&b](S& st) { b.sqliteInsertSelect(st); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        return bench::runAndReport(argc, argv,
                                   {{"copy " + std::to_string(rows) + " rows", "cursor_loop_copy/embedded",
                                     "cursor_loop_copy/sqlite", 5.0}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}

// The Oracle client back end against the embedded back end: fetching a large result and running
// single-row inserts with binds through the access layer, once over the client library interface
// (the stand-in client library the tests build, answering from an embedded database) and once
// through the embedded back end directly. The difference is what the client path costs: handles,
// binds, defines, array fetches and the conversions of the call interface. The stand-in client
// library does a server's work too (it runs its own embedded database and converts every value
// to the call interface's bytes), so its own time is measured apart, by fetching the same rows
// straight through the call interface without the back end, and taken out of the client figure.
#include "BenchSupport.h"

#include "access/LocalTimeZone.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "access/oci/OciColumnBuffers.h"
#include "access/oci/OciConnection.h"
#include "access/oci/OciStatement.h"

#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kFetch = "select id, name, qty, price, created from bench_rows";
const char* const kInsert =
    "insert into bench_inserted (id, name, qty, price, created) values (:id, :name, :qty, :price, :created)";

// One session on each path, each on its own database file holding the same rows.
class AccessBench {
public:
    // At most 100 000 rows: the row numbers come from five digits.
    AccessBench(int rows, int inserts) : rows_(rows), inserts_(inserts), client_(environment_), embedded_(environment_) {
        if (!dir_.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        environment_.setClientLibrary(QStringLiteral(KALVENDO_FAKE_CLIENT));
        // The stand-in client takes the database file as its connect string.
        client_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), clientPath());
        embedded_.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                        QStringLiteral("embedded:") + dir_.filePath(QStringLiteral("embedded.sqlite")));
        for (dbaccess::Session* session : {&client_, &embedded_})
            prepare(*session);
    }

    void fetch(benchmark::State& state, bool client) {
        dbaccess::Session& session = client ? client_ : embedded_;
        long long fetched = 0;
        for (auto _ : state) {
            dbaccess::Query q(session);
            q.setSqlText(QString::fromLatin1(kFetch));
            q.execute();
            long long rows = 0;
            long long sum = 0;
            for (; !q.eof(); q.next()) {
                sum += q.fieldView(0).asInteger() + q.fieldView(1).textView().size() + q.fieldView(2).asInteger() +
                       static_cast<long long>(q.fieldView(3).asFloat()) + q.fieldView(4).asDateTime().date().day();
                ++rows;
            }
            benchmark::DoNotOptimize(sum);
            if (rows != rows_) {
                state.SkipWithError(("fetched " + std::to_string(rows) + " rows, expected " + std::to_string(rows_)).c_str());
                return;
            }
            fetched += rows;
        }
        state.counters["rows/s"] = benchmark::Counter(static_cast<double>(fetched), benchmark::Counter::kIsRate);
    }

    // The stand-in library's own share of a client fetch: the same query prepared, executed and
    // fetched into the define buffers as the back end does it, but no value read out of them.
    void clientLibraryAlone(benchmark::State& state) {
        dbaccess::oci::OciConnection connection(environment_.oracleClient(), clientPath(), QStringLiteral("PLOM"),
                                                QStringLiteral("PLOM"), dbaccess::LogonMode::Normal);
        long long fetched = 0;
        for (auto _ : state) {
            auto statement = dbaccess::oci::OciStatement::prepare(connection, QString::fromLatin1(kFetch));
            statement->setPrefetchRows(256);
            statement->execute(0);
            dbaccess::oci::OciColumnBuffers buffers(*statement, statement->columns());
            long long rows = 0;
            while (const int batch = buffers.fetch())
                rows += batch;
            if (rows != rows_) {
                state.SkipWithError(("fetched " + std::to_string(rows) + " rows, expected " + std::to_string(rows_)).c_str());
                return;
            }
            fetched += rows;
        }
        state.counters["rows/s"] = benchmark::Counter(static_cast<double>(fetched), benchmark::Counter::kIsRate);
    }

    void insert(benchmark::State& state, bool client) {
        dbaccess::Session& session = client ? client_ : embedded_;
        long long& next = client ? clientInserted_ : embeddedInserted_;
        long long inserted = 0;
        const QDateTime day(QDate(2020, 1, 1), QTime(8, 30));
        for (auto _ : state) {
            dbaccess::Query q(session);
            q.setSqlText(QString::fromLatin1(kInsert));
            q.declareVariable("id", dbaccess::VariableType::Integer);
            q.declareVariable("name", dbaccess::VariableType::String);
            q.declareVariable("qty", dbaccess::VariableType::Integer);
            q.declareVariable("price", dbaccess::VariableType::Float);
            q.declareVariable("created", dbaccess::VariableType::Date);
            for (int i = 0; i < inserts_; ++i) {
                const long long id = ++next;
                q.setVariable("id", id);
                q.setVariable("name", QStringLiteral("item %1").arg(id));
                q.setVariable("qty", id % 100);
                q.setVariable("price", static_cast<double>(id) * 0.25);
                q.setVariable("created", day.addDays(id % 1000));
                q.execute();
            }
            session.commit();
            inserted += inserts_;
        }
        state.counters["rows/s"] = benchmark::Counter(static_cast<double>(inserted), benchmark::Counter::kIsRate);
    }

private:
    QString clientPath() const { return dir_.filePath(QStringLiteral("client.sqlite")); }

    void prepare(dbaccess::Session& session) {
        run(session, "create table bench_rows (id number(10) primary key, name varchar2(40), qty number(10), "
                     "price number(12,2), created date)");
        run(session, "create table bench_inserted (id number(10) primary key, name varchar2(40), qty number(10), "
                     "price number(12,2), created date)");
        // Row numbers 1..rows from a ten-row table joined with itself, without a statement per row.
        run(session, "create table bench_digits (n number(1))");
        for (int digit = 0; digit < 10; ++digit)
            run(session, QStringLiteral("insert into bench_digits values (%1)").arg(digit));
        run(session, QStringLiteral("insert into bench_rows select id, 'item ' || id, mod(id, 100), id * 0.25, "
                                    "to_date('01.01.2020', 'DD.MM.YYYY') + mod(id, 1000) from "
                                    "(select a.n * 10000 + b.n * 1000 + c.n * 100 + d.n * 10 + e.n + 1 id "
                                    "from bench_digits a, bench_digits b, bench_digits c, bench_digits d, bench_digits e) "
                                    "where id <= %1")
                         .arg(rows_));
        session.commit();
    }

    static void run(dbaccess::Session& session, const QString& sql) {
        dbaccess::Query q(session);
        q.setSqlText(sql);
        q.execute();
    }

    int rows_;
    int inserts_;
    QTemporaryDir dir_;
    dbaccess::Environment environment_;
    dbaccess::Session client_;
    dbaccess::Session embedded_;
    long long clientInserted_ = 0;
    long long embeddedInserted_ = 0;
};

void registerSides(const std::string& name, const std::function<void(benchmark::State&, bool)>& work) {
    for (const bool client : {true, false})
        benchmark::RegisterBenchmark((name + (client ? "/client" : "/embedded")).c_str(),
                                     [work, client](benchmark::State& s) {
                                         bench::guarded(s, [&](benchmark::State& st) { work(st, client); });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    dbaccess::nameLocalTimeZone();   // as the program does
    const int rows = bench::rowCount(100000, 1000);
    const int inserts = bench::rowCount(10000, 100);
    std::printf("Preparing %d rows of five columns on each path...\n", rows);
    std::fflush(stdout);
    try {
        AccessBench b(rows, inserts);
        registerSides("fetch_" + std::to_string(rows) + "_rows",
                      [&b](benchmark::State& s, bool client) { b.fetch(s, client); });
        benchmark::RegisterBenchmark(("fetch_" + std::to_string(rows) + "_rows/client_library_alone").c_str(),
                                     [&b](benchmark::State& s) {
                                         bench::guarded(s, [&](benchmark::State& st) { b.clientLibraryAlone(st); });
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        registerSides("insert_" + std::to_string(inserts) + "_rows",
                      [&b](benchmark::State& s, bool client) { b.insert(s, client); });
        const std::string fetch = "fetch_" + std::to_string(rows) + "_rows";
        const std::string insert = "insert_" + std::to_string(inserts) + "_rows";
        const std::vector<bench::Comparison> comparisons{
            {"fetch " + std::to_string(rows) + " rows", fetch + "/client", fetch + "/embedded", 0},
            {std::to_string(inserts) + " single-row inserts", insert + "/client", insert + "/embedded", 0},
        };
        // The aim is the back end's own cost: the client figure without the stand-in library's share.
        const auto withoutStandIn = [fetch, rows](const bench::RatioReporter& reporter) {
            const double client = reporter.seconds(fetch + "/client");
            const double alone = reporter.seconds(fetch + "/client_library_alone");
            const double embedded = reporter.seconds(fetch + "/embedded");
            if (client <= 0 || alone <= 0 || embedded <= 0) {
                std::printf("  fetch %d rows without the stand-in   skipped\n", rows);
                return;
            }
            const double own = client - alone;
            const double ratio = own / embedded;
            std::printf("  fetch %d rows without the stand-in: client %.2f ms - stand-in library alone %.2f ms = "
                        "%.2f ms vs embedded %.2f ms  ratio %.2fx  (aim at most 1.5x: %s)\n",
                        rows, client * 1e3, alone * 1e3, own * 1e3, embedded * 1e3, ratio,
                        ratio <= 1.5 ? "met" : "NOT met");
        };
        return bench::runAndReport(argc, argv, comparisons, "client library time / embedded back end time", withoutStandIn);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", e.what());
        return 1;
    }
}

// The installation manager's overview in both modes (the installations with executed rows, and
// those lacking a script) over 50 installations and about 200,000 statement rows, each
// installation's detail included, beside the same queries straight in SQLite (EXCEPT for MINUS).
#include "BenchTables.h"

#include "deployment/InstallationQueries.h"
#include "deployment/ScriptOverview.h"

#include <QDateTime>

#include <memory>
#include <string>

namespace {

// Both sides generate this many candidate statement rows, k running from 0 to the count minus one.
// The filter in the set-up drops some of them, so the tables end up holding fewer.
int statementRows() { return bench::rowCount(200000, 4000); }
// This is both the number of installations and the modulus that spreads rows over owners and
// scripts. The SQLite set-up writes 50 literally in k / 50 and k % 50, so the two must change
// together.
constexpr int kInstallations = 50;

// The demo database adds its own two installations and their few rows to ours.
// Row k belongs to installation k mod 50 and script k div 50; each installation lacks the
// scripts whose number leaves its own index modulo 50, so the missing mode has rows to show.
class OverviewBench : private bench::BenchTables {
public:
    // The same installations and statement rows are built in the embedded database first, then in
    // the SQLite tables.
    OverviewBench() {
        // Each installation gets userindex level + 100 and a two-digit padded name. For example,
        // level 7 gives userindex 107 and username IZB07.
        run(QStringLiteral("insert into orvi_util.orvi_instalations (userindex, username, fullname) "
                           "select level + 100, 'IZB' || lpad(level, 2, '0'), 'Installation ' || level "
                           "from dual connect by level <= %1").arg(kInstallations));
        // For row k, the script number is trunc(k / 50) and the owner is IZB(mod(k, 50) + 1), so
        // each script has one candidate row per installation. The status is E when k is divisible
        // by 97, N when divisible by 101, otherwise X. A row is dropped when the script number mod
        // 50 equals the owner's number. For example, k = 50 gives script S00001 and owner IZB01,
        // so it is dropped. k = 53 gives S00001 and IZB04, so it is kept.
        run(QStringLiteral("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_owner, script_date) "
                           "select 'S' || lpad(trunc(k / %1), 5, '0'), 1, "
                           "       case when mod(k, 97) = 0 then 'E' when mod(k, 101) = 0 then 'N' else 'X' end, "
                           "       'IZB' || lpad(mod(k, %1) + 1, 2, '0'), date '2024-01-01' + mod(k, 300) "
                           "from (select level - 1 k from dual connect by level <= %2) "
                           "where mod(trunc(k / %1), %1) <> mod(k, %1) + 1")
                .arg(kInstallations)
                .arg(statementRows()));
        // The set-up inserts are committed before any timing, so the measured queries do not run
        // inside the set-up's open transaction.
        session_.commit();

        plain_.exec("CREATE TABLE inst (userindex INTEGER PRIMARY KEY, username TEXT, fullname TEXT)");
        plain_.exec("CREATE TABLE exs (script_name TEXT, script_counter INTEGER, script_stat TEXT, script_owner TEXT, "
                    "script_date TEXT)");
        // This is the only index on the SQLite side. The filters on script_date and script_owner
        // are not covered by it.
        plain_.exec("CREATE INDEX exs1 ON exs (script_name, script_counter)");
        // printf('IZB%02d', x) produces the same names as lpad(level, 2, '0') for 1 to 50, so
        // owners match across the two sides.
        plain_.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                    std::to_string(kInstallations) +
                    ") INSERT INTO inst SELECT x + 100, printf('IZB%02d', x), 'Installation ' || x FROM n");
        // k / 50 on non-negative integers equals trunc(k / 50), and date() with '+N days' gives
        // the same days as the date arithmetic above. The condition k < count - 1 yields k from 0
        // to count - 1.
        plain_.exec("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                    std::to_string(statementRows() - 1) +
                    ") INSERT INTO exs SELECT printf('S%05d', k / 50), 1, "
                    "CASE WHEN k % 97 = 0 THEN 'E' WHEN k % 101 = 0 THEN 'N' ELSE 'X' END, "
                    "printf('IZB%02d', k % 50 + 1), date('2024-01-01', '+' || (k % 300) || ' days') "
                    "FROM n WHERE (k / 50) % 50 <> k % 50 + 1");
    }

    // The refresh of the page and the detail of every installation in turn.
    void ours(benchmark::State& state, bool missing) {
        // executed is always on here, while missing picks the mode.
        deployment::OverviewChoice choice;
        choice.missing = missing;
        choice.executed = true;
        // As the window passes them: the date typed in the session's own client format.
        choice.dateFormat = session_.dateFormat();
        // The cut-off is midnight of 2024-01-01, the earliest date generated, so the date filter
        // keeps every row. The SQLite side binds the same day.
        choice.since = QDateTime(QDate(2024, 1, 1), QTime()).toString(choice.dateFormat);
        // These three queries are reused across iterations. Their SQL is set and bound again on
        // each pass.
        dbaccess::Query stored(session_), installations(session_), detail(session_);
        for (auto _ : state) {
            qint64 rows = 0;
            stored.setSql(deployment::InstallationQueries::storedScripts());
            deployment::ScriptOverview::bindStoredScripts(stored, choice);
            rows += fetchAll(stored);
            // The installations list is read completely into owners and closed before any detail
            // query runs on the same session.
            installations.setSql(deployment::ScriptOverview::installations(choice));
            deployment::ScriptOverview::bindInstallations(installations, choice);
            installations.execute();
            QStringList owners;
            for (; !installations.eof(); installations.next())
                owners << installations.field(QStringLiteral("USERNAME")).asString();
            installations.close();
            for (const QString& owner : owners) {
                detail.setSql(deployment::ScriptOverview::detail(choice));
                deployment::ScriptOverview::bindDetail(detail, choice, owner);
                rows += fetchAll(detail);
            }
            // Fewer owners than installations, or no rows at all, means the data or the queries
            // did not match. Throwing stops the run instead of timing empty work.
            if (owners.size() < kInstallations || rows == 0)
                throw std::runtime_error("the overview missed installations or rows: " + std::to_string(owners.size()) + " installations, " + std::to_string(rows) + " rows");
            benchmark::DoNotOptimize(rows);
        }
    }

    // These are SQLite equivalents of the window's queries. The stored query gives the distinct
    // script names in range, and the lacking query subtracts one owner's scripts from them with
    // EXCEPT.
    void sqlite(benchmark::State& state, bool missing) {
        const std::string stored =
            "SELECT script_name FROM exs WHERE script_date >= ?1 AND script_owner IS NOT NULL AND script_name LIKE ?2 "
            "GROUP BY script_name";
        const std::string lacking = stored + " EXCEPT SELECT script_name FROM exs WHERE script_date >= ?1 AND "
                                             "script_owner = %OWNER% AND script_name LIKE ?2 GROUP BY script_name";
        // withOwner substitutes either a column reference or a parameter for the placeholder. The
        // 7 is the length of "%OWNER%".
        auto withOwner = [&](const std::string& owner) {
            std::string text = lacking;
            text.replace(text.find("%OWNER%"), 7, owner);
            return text;
        };
        bench::Prepared storedScripts(plain_.handle(), stored);
        // In missing mode, an installation is listed when at least one stored script is lacking
        // for its username. In executed mode, it is listed when it has a row whose status appears
        // in ?3.
        bench::Prepared installations(
            plain_.handle(), missing ? "SELECT userindex, username FROM inst WHERE EXISTS (" + withOwner("inst.username") +
                                           ") ORDER BY userindex"
                                     : "SELECT * FROM inst WHERE EXISTS (SELECT * FROM exs WHERE script_date >= ?1 AND "
                                       "script_owner = inst.username AND instr(?3, script_stat) > 0 AND "
                                       "script_name LIKE ?2) ORDER BY userindex");
        bench::Prepared detail(plain_.handle(),
                               missing ? withOwner("?4")
                                       : "SELECT * FROM exs WHERE script_date >= ?1 AND script_owner = ?4 AND "
                                         "instr(?3, script_stat) > 0 AND script_name LIKE ?2");
        // The literals are bound SQLITE_STATIC because they live for the whole program. The owner
        // string is bound SQLITE_TRANSIENT, so SQLite copies it before the loop moves on. ?3 is
        // bound only when the statement has that many parameters, which the stored query does not.
        auto bind = [](bench::Prepared& statement, const std::string* owner) {
            sqlite3_bind_text(statement.get(), 1, "2024-01-01", -1, SQLITE_STATIC);
            sqlite3_bind_text(statement.get(), 2, "%", -1, SQLITE_STATIC);
            if (sqlite3_bind_parameter_count(statement.get()) >= 3)
                sqlite3_bind_text(statement.get(), 3, "XEN", -1, SQLITE_STATIC);
            if (owner)
                sqlite3_bind_text(statement.get(), 4, owner->c_str(), -1, SQLITE_TRANSIENT);
        };
        for (auto _ : state) {
            qint64 rows = 0;
            bind(storedScripts, nullptr);
            while (storedScripts.step())
                rows += readRow(storedScripts);
            storedScripts.reset();
            bind(installations, nullptr);
            std::vector<std::string> owners;
            while (installations.step())
                owners.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(installations.get(), 1)));
            installations.reset();
            for (const std::string& owner : owners) {
                bind(detail, &owner);
                while (detail.step())
                    rows += readRow(detail);
                detail.reset();
            }
            benchmark::DoNotOptimize(rows);
        }
    }

private:
    // Each column of each row is read as a string, so the fetch cost is paid in full. The query is
    // closed before returning, and an empty result returns 0.
    static qint64 fetchAll(dbaccess::Query& query) {
        qint64 rows = 0;
        query.execute();
        for (; !query.eof(); query.next()) {
            for (int column = 0; column < query.fieldCount(); ++column)
                benchmark::DoNotOptimize(query.field(column).asString());
            ++rows;
        }
        query.close();
        return rows;
    }

    // Each column is converted to QString to match the asString reads on the embedded side. It
    // returns 1, so callers add one per row.
    static qint64 readRow(bench::Prepared& statement) {
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column))));
        return 1;
    }
};

} // namespace

// Set-up failures are reported and end the program with 1 before anything is registered.
int main(int argc, char** argv) {
    std::unique_ptr<OverviewBench> overview;
    try {
        overview = std::make_unique<OverviewBench>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "set-up failed: %s\n", e.what());
        return 1;
    }
    // The comparisons below refer to these benchmarks as ExecutedOverview/embedded and
    // ExecutedOverview/sqlite.
    bench::registerPair("ExecutedOverview", [&](benchmark::State& s) { overview->ours(s, false); },
                        [&](benchmark::State& s) { overview->sqlite(s, false); }, benchmark::kMillisecond);
    bench::registerPair("MissingOverview", [&](benchmark::State& s) { overview->ours(s, true); },
                        [&](benchmark::State& s) { overview->sqlite(s, true); }, benchmark::kMillisecond);
    return bench::runAndReport(argc, argv,
                               {{"overview of executed scripts", "ExecutedOverview/embedded", "ExecutedOverview/sqlite", 2.0},
                                {"overview of missing scripts", "MissingOverview/embedded", "MissingOverview/sqlite", 2.0}});
}

// Levers for tests only: a fixed clock, injected failures, a chosen server version, corrupt tables.
// The program never reaches them; tests get them through Database::testHooks().
#pragma once

#include "engine/Session.h"
#include "engine/sql/CompiledStatement.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace server { class DatabaseState; }

class TestHooks {
public:
    explicit TestHooks(server::DatabaseState& db) : db_(db) {}

    // SYSDATE (and every time the server stamps) answers this Julian day until cleared.
    void setFixedClock(double julianDay);
    void clearFixedClock();
    std::optional<double> fixedClock() const;

    // The `nth` (1-based) execution of a statement whose text contains `textContains` (without
    // regard to case) fails with ORA-`oraCode`, worded as oraError(oraCode, detail) words it.
    void failExecution(const std::string& textContains, int nth, int oraCode, const std::string& detail = {});
    // Runs `action` just before the `nth` (1-based) execution of a statement whose text contains
    // `textContains` (without regard to case): a test ends its own process there, for one.
    void onExecution(const std::string& textContains, int nth, std::function<void()> action);
    // Called by the server before each statement; throws the injected error when one is due.
    void checkFault(std::string_view text);

    // "7.3.4", "8.1.7", "11.2.0.4", "19.0.0": the banner in SYS.PROPS$ and `compatible`.
    void setServerVersion(const std::string& version);
    static std::string bannerFor(const std::string& version);

    // Undo a session keeps in memory before it goes to SYS.UNDO$ (16 MB unless set).
    void setUndoMemoryCap(std::size_t bytes);

    // Damages a block of OWNER.TABLE: `rows` rows from its `fromRow`-th (1-based, in rowid order).
    // Statements that read one of them fail with ORA-01578, ANALYZE ... VALIDATE STRUCTURE with
    // ORA-01498; DBMS_REPAIR finds, marks and skips such blocks. Returns the block's number (0
    // when the table has no such row).
    std::int64_t markCorrupt(const std::string& owner, const std::string& table, std::int64_t fromRow,
                             std::int64_t rows = 1);

    // Plain SQLite on the database's connection, for setting up what a test needs.
    void executeSqlite(const std::string& sql);
    // The first column of the first row of a plain SQLite query, as text ("" when none).
    std::string querySqlite(const std::string& sql);
    // Runs a statement compiled by hand as if `session` had sent it.
    ExecResult executeCompiled(Session& session, const sql::CompiledStatement& statement, BindSet& binds);

private:
    struct Fault {
        std::string textContains;   // upper-cased
        int nth = 1;
        int seen = 0;
        int code = 0;
        std::string detail;
        std::function<void()> action;   // run instead of failing, when set
    };

    server::DatabaseState& db_;
    mutable std::mutex mutex_;
    std::optional<double> clock_;
    std::vector<Fault> faults_;
};

} // namespace engine

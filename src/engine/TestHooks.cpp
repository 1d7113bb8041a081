// Test levers: clock, injected failures, version banner, corrupt tables, raw setup.
#include "engine/TestHooks.h"

#include "engine/OraError.h"
#include "engine/catalog/BlockDamage.h"
#include "engine/catalog/DatabaseProperties.h"
#include "engine/catalog/StorageNames.h"
#include "engine/server/CallScope.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/StatementRunner.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace engine {

namespace {

// The cast to unsigned char keeps bytes above 127 out of std::toupper's undefined negative range.
std::string upper(std::string_view s) {
    std::string u(s);
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

// Splits a dotted version into its pieces and pads to five with "0", so "19.0.0" gives 19, 0, 0,
// 0, 0; pieces past the fifth stay but joined reads only the first five.
std::vector<std::string> parts(const std::string& version) {
    std::vector<std::string> out;
    std::stringstream in(version);
    for (std::string p; std::getline(in, p, '.');) out.push_back(p);
    while (out.size() < 5) out.push_back("0");
    return out;
}

std::string joined(const std::vector<std::string>& p) {
    return p[0] + "." + p[1] + "." + p[2] + "." + p[3] + "." + p[4];
}

} // namespace

void TestHooks::setFixedClock(double julianDay) {
    std::lock_guard lock(mutex_);
    clock_ = julianDay;
}

void TestHooks::clearFixedClock() {
    std::lock_guard lock(mutex_);
    clock_.reset();
}

std::optional<double> TestHooks::fixedClock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

// The text is upper-cased once here so that checkFault only has to upper-case the statement; with
// no action set, this fault throws.
void TestHooks::failExecution(const std::string& textContains, int nth, int oraCode, const std::string& detail) {
    std::lock_guard lock(mutex_);
    faults_.push_back(Fault{upper(textContains), nth, 0, oraCode, detail});
}

void TestHooks::onExecution(const std::string& textContains, int nth, std::function<void()> action) {
    std::lock_guard lock(mutex_);
    // Code and detail go unused here, since a set action takes the place of the error.
    faults_.push_back(Fault{upper(textContains), nth, 0, 0, {}, std::move(action)});
}

void TestHooks::checkFault(std::string_view text) {
    std::function<void()> due;
    {
        std::lock_guard lock(mutex_);
        // Returning before upper-casing spares that work on every statement when no fault is
        // registered.
        if (faults_.empty()) return;
        std::string t = upper(text);
        for (auto& f : faults_) {
            if (t.find(f.textContains) == std::string::npos) continue;
            // Every matching execution counts, so nth 2 lets the first match pass and fails the
            // second; afterwards seen is past nth, and the fault stays listed without firing
            // again.
            if (++f.seen != f.nth) continue;
            if (!f.action) throw oraError(f.code, f.detail);
            due = f.action;
        }
    }
    // The action runs after the lock is released, so it may call back into these hooks,
    // failExecution for one, without locking the non-recursive mutex twice.
    if (due) due();
}

std::string TestHooks::bannerFor(const std::string& version) {
    auto p = parts(version);
    std::string release = joined(p);
    int major = std::atoi(p[0].c_str());
    if (major <= 7) return "Oracle7 Server Release " + release + " - Production";
    if (major == 8) return "Oracle8" + std::string(p[1] == "0" ? "" : "i") + " Enterprise Edition Release " + release + " - Production";
    if (major == 9) return "Oracle9i Enterprise Edition Release " + release + " - Production";
    if (major <= 11) {
        std::string letter = major >= 10 ? "g" : "";
        return "Oracle Database " + p[0] + letter + " Enterprise Edition Release " + release + " - 64bit Production";
    }
    return "Oracle Database " + p[0] + "c Enterprise Edition Release " + release + " - Production";
}

void TestHooks::setServerVersion(const std::string& version) {
    server::StatementLock lock(db_, nullptr);
    sqlite3* conn = db_.connection();
    catalog::setProperty(conn, "BANNER", bannerFor(version));
    // compatible stores the padded five-part form, so "19.0.0" becomes "19.0.0.0.0".
    catalog::setParameter(conn, "compatible", joined(parts(version)));
}

void TestHooks::setUndoMemoryCap(std::size_t bytes) {
    server::StatementLock lock(db_, nullptr);
    db_.setUndoMemoryCap(bytes);
}

std::int64_t TestHooks::markCorrupt(const std::string& owner, const std::string& table, std::int64_t fromRow,
                                    std::int64_t rows) {
    server::StatementLock lock(db_, nullptr);
    // Owner and table are upper-cased to match the stored names; a table that is not found fails
    // with ORA-00942.
    const auto stored = catalog::tableStorage(db_.connection(), upper(owner), upper(table));
    if (!stored) throw oraError(942);
    const std::int64_t block = catalog::damageBlock(db_.connection(), stored->id, stored->storageName, fromRow, rows);
    // Statements compiled before know nothing of the damage.
    db_.schemaChanged();
    return block;
}

void TestHooks::executeSqlite(const std::string& sql) {
    server::StatementLock lock(db_, nullptr);
    sqlite::execSql(db_.connection(), sql);
    // It may have changed the dictionary behind the server's back.
    db_.schemaChanged();
}

std::string TestHooks::querySqlite(const std::string& sql) {
    server::StatementLock lock(db_, nullptr);
    sqlite::SqliteStatement q(db_.connection(), sql);
    return q.step() ? q.text(0) : std::string();
}

ExecResult TestHooks::executeCompiled(Session& session, const sql::CompiledStatement& statement, BindSet& binds) {
    server::CallScope call(session.state());
    // The runner takes a shared pointer to a const statement, so the caller's statement is copied
    // here; unlike Session::execute, an exception that is not an OraError is not turned into
    // ORA-00600.
    auto compiled = std::make_shared<const sql::CompiledStatement>(statement);
    return server::StatementRunner(db_, session.state()).run(compiled, binds);
}

} // namespace engine

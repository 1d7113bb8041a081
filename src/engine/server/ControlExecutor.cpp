// Transaction control, table locks and session/system settings. ALTER SESSION and ALTER SYSTEM
// leave the transaction as it is.
#include "engine/server/ControlExecutor.h"

#include "engine/plsql/ConditionalCompilation.h"

#include "engine/OraError.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/catalog/Accounts.h"
#include "engine/catalog/DatabaseProperties.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"
#include "engine/server/StatementRunner.h"
#include "engine/server/SystemParameterRules.h"
#include "engine/server/Transaction.h"
#include "engine/sqlite/SqliteStatement.h"

#include <algorithm>
#include <cctype>

namespace engine::server {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

void ControlExecutor::run(const ControlStatement& c) {
    switch (c.kind) {
    case ControlKind::Commit: Transaction::commit(db_, session_); break;
    case ControlKind::Rollback: Transaction::rollback(db_, session_); break;
    case ControlKind::RollbackToSavepoint: Transaction::rollbackTo(db_, session_, c.name); break;
    case ControlKind::Savepoint: Transaction::savepoint(session_, c.name); break;
    // No distributed transaction is ever in doubt here.
    case ControlKind::ForceInDoubt: throw oraError(2058, "no prepared transaction found with ID " + c.name, c.nameOffset);
    case ControlKind::SetTransaction:
        if (session_.inTransaction) throw oraError(1453);
        // The rollback segment is only a name here; the statement opens the transaction.
        session_.inTransaction = true;
        break;
    case ControlKind::LockTable: lockTable(c); break;
    case ControlKind::NoEffect: break;
    case ControlKind::AlterSession:
        for (const auto& s : c.settings) alterSession(s);
        break;
    case ControlKind::AlterSystemRestricted: setRestricted(c.enable); break;
    case ControlKind::AlterSystemSet:
        for (const auto& s : c.settings) alterSystemSet(s);
        break;
    }
}

void ControlExecutor::lockTable(const ControlStatement& c) {
    std::vector<std::int64_t> tables;
    {
        StatementLock lock(db_, &session_);
        catalog::CatalogLookup lookup(db_.connection(), lookupIdentity(db_, session_));
        for (const auto& table : c.tables) {
            auto object = lookup.findObject(table.owner, table.name);
            if (!object || object->type != catalog::ObjectType::Table) throw oraError(942, {}, table.offset);
            // Any object privilege on the table but READ lets it be locked, as LOCK ANY TABLE does.
            bool mayLock = false;
            for (const char* privilege : {catalog::kLockRows, "INSERT", "UPDATE", "DELETE", "LOCK"})
                mayLock = mayLock || lookup.mayAccess(*object, privilege);
            if (!mayLock) throw oraError(1031, {}, table.offset);
            tables.push_back(object->objectId);
        }
    }
    LockManager::Deadline until;
    if (c.waitSeconds) until = std::chrono::steady_clock::now() + std::chrono::seconds(*c.waitSeconds);
    for (std::int64_t table : tables)
        for (;;) {
            int holder = db_.locks().tryLockTable(session_.txId, table, c.mode);
            if (holder == 0) break;
            StatementRunner::waitOut(db_, session_, LockConflict{holder, true, RowKey{table, 0}, c.mode},
                                     c.nowait || c.waitSeconds == 0, until);
        }
    session_.inTransaction = true;
}

void ControlExecutor::alterSession(const Setting& s) {
    if (s.name == "NLS_DATE_FORMAT") {
        builtins::OracleDateFormat::compile(s.value);   // ORA-01821 for a mask Oracle would refuse
        session_.nlsDateFormat = s.value;
        return;
    }
    // A territory brings its date format and numeric characters, a language its date language.
    auto& nls = session_.nls;
    try {
        if (s.name == "NLS_TERRITORY") {
            nls.setTerritory(s.value);
            session_.nlsDateFormat = nls.dateFormat;
            return;
        }
        if (s.name == "NLS_LANGUAGE") return nls.setLanguage(s.value);
        if (s.name == "NLS_DATE_LANGUAGE") return nls.setDateLanguage(s.value);
        if (s.name == "NLS_NUMERIC_CHARACTERS") return nls.setNumericCharacters(s.value);
        if (s.name == "NLS_CURRENCY") {
            if (s.value.empty() || s.value.size() > 10) throw oraError(12705, "Cannot access NLS data files or invalid environment specified");
            nls.currency = s.value;
            return;
        }
    } catch (OraError& e) {
        e.setOffset(s.offset);
        throw;
    }
    if (s.name == "PLSQL_CCFLAGS") {
        if (!plsql::parseCcflags(s.value)) throw oraError(2097, "parameter cannot be modified because specified value is invalid", s.offset);
        session_.plsqlCcflags = s.value;
        return;
    }
    if (s.name == "CURRENT_SCHEMA") {
        std::string schema = upper(s.value);
        StatementLock lock(db_, &session_);
        if (!catalog::findAccount(db_.connection(), schema)) throw oraError(1435, "user does not exist", s.offset);
        session_.schema = schema;
        return;
    }
    // Settings that change nothing the engine models are accepted, as a server would.
    static const char* const accepted[] = {"NLS_SORT", "NLS_COMP", "NLS_TIMESTAMP_FORMAT",
                                           "OPTIMIZER_MODE", "OPTIMIZER_GOAL", "SQL_TRACE", "TIME_ZONE",
                                           "ISOLATION_LEVEL", "SKIP_UNUSABLE_INDEXES", "EVENTS", "TRACEFILE_IDENTIFIER",
                                           "SORT_AREA_SIZE", "HASH_AREA_SIZE", "CURSOR_SHARING", "STATISTICS_LEVEL",
                                           "PLSQL_WARNINGS", "PLSQL_OPTIMIZE_LEVEL", "DB_FILE_MULTIBLOCK_READ_COUNT"};
    for (const char* name : accepted)
        if (s.name == name) return;
    // Redo writing, the recycle bin (which this database does not keep) and the optimizer's
    // hidden parameters change no answer either.
    static const char* const unseen[] = {"COMMIT_WRITE", "COMMIT_WAIT", "COMMIT_LOGGING", "RECYCLEBIN",
                                         "NLS_TIMESTAMP_TZ_FORMAT", "OPTIMIZER_INDEX_COST_ADJ", "OPTIMIZER_INDEX_CACHING",
                                         "OPTIMIZER_DYNAMIC_SAMPLING", "OPTIMIZER_FEATURES_ENABLE", "RESULT_CACHE_MODE",
                                         "WORKAREA_SIZE_POLICY", "PARALLEL_DEGREE_POLICY", "QUERY_REWRITE_ENABLED"};
    for (const char* name : unseen)
        if (s.name == name) return;
    if (s.name.rfind("_", 0) == 0) return;
    if (s.name == "NLS_LENGTH_SEMANTICS" && upper(s.value) == "BYTE") return;   // the only semantics kept
    if (s.name == "CONTAINER") throw oraError(65090, "operation only allowed in a container database", s.offset);
    if (s.name == "DDL_LOCK_TIMEOUT" || s.name == "NLS_LENGTH_SEMANTICS" || s.name == "EDITION")
        throw unimplemented("ALTER SESSION SET " + s.name, s.offset);
    throw oraError(2248, "invalid option for ALTER SESSION", s.offset);
}

void ControlExecutor::requireAlterSystem() {
    StatementLock lock(db_, &session_);
    catalog::Privileges privileges(db_.connection(), session_.rightsUserId(), session_.rightsSysdba(), session_.rolesEnabled);
    if (!privileges.hasSystemPrivilege("ALTER SYSTEM")) throw oraError(1031);
}

void ControlExecutor::alterSystemSet(const Setting& s) {
    requireAlterSystem();
    const std::string name = lower(s.name);
    if (name == "plsql_ccflags" && !plsql::parseCcflags(s.value))
        throw oraError(2097, "parameter cannot be modified because specified value is invalid", s.offset);
    std::string value;
    {
        StatementLock lock(db_, &session_);
        value = checkedSystemValue(name, s.value, catalog::parameterType(db_.connection(), name), s.offset);
        catalog::setParameter(db_.connection(), name, value);
    }
    // The job runner follows its size at once.
    if (name == "job_queue_processes") db_.jobQueue().setProcesses(std::stoi(value));
    if (name == "pga_aggregate_limit") db_.setPlsqlMemoryLimit(std::stoll(value));
}

void ControlExecutor::setRestricted(bool on) {
    requireAlterSystem();
    StatementLock lock(db_, &session_);
    catalog::setProperty(db_.connection(), "RESTRICTED", on ? "YES" : "NO");
    db_.setRestricted(on);
}

} // namespace engine::server

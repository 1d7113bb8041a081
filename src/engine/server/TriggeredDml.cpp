// Triggers fire in Oracle's order: BEFORE statement, then for each row BEFORE row, the change,
// AFTER row, and last AFTER statement. The rows are read before the first change, so that the
// statement works on what it saw; while row triggers run, their table is mutating (ORA-04091).
#include "engine/server/TriggeredDml.h"

#include "engine/OraError.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/plsql/Interpreter.h"
#include "engine/plsql/PlCompileError.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/NestedSavepoint.h"
#include "engine/server/RowId.h"
#include "engine/server/RowRejects.h"
#include "engine/server/SessionEnvironment.h"
#include "engine/server/SessionState.h"
#include "engine/server/StatementRunner.h"
#include "engine/server/TriggerUnits.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <optional>

namespace engine::plsql {

namespace {

bool hasEvent(const Unit& unit, const char* event) { return unit.triggerEvents.find(event) != std::string::npos; }


using server::NestedSavepoint;

} // namespace

void TriggeredDml::collect() {
    event_ = statement_.verb == sql::Verb::Insert ? 'I' : statement_.verb == sql::Verb::Update ? 'U' : 'D';
    const char* event = event_ == 'I' ? "INSERT" : event_ == 'U' ? "UPDATE" : "DELETE";
    std::vector<catalog::TriggerName> names;
    env_.locked([&] { names = catalog::enabledTriggersOn(env_.db().connection(), *statement_.targetObject); });
    for (const auto& name : names) {
        std::shared_ptr<const CompiledUnit> unit = loadTrigger(env_, name);
        const Unit& u = unit->unit;
        if (!hasEvent(u, event)) continue;
        if (event_ == 'U' && !u.triggerUpdateColumns.empty()) {
            bool named = false;
            for (const auto& c : u.triggerUpdateColumns)
                for (const auto& set : plan_.setColumns) named = named || c == set;
            if (!named) continue;
        }
        Trigger t;
        t.unit = unit;
        // a compound trigger on a view has its INSTEAD OF EACH ROW section
        t.instead = u.triggerTiming == "INSTEAD OF" || (u.compound && compoundSection(u, 4));
        t.before = u.triggerTiming == "BEFORE";
        t.row = u.forEachRow || t.instead;
        t.compound = u.compound;
        if (t.compound) t.state = std::make_shared<Frame>();
        triggers_.push_back(std::move(t));
    }
}

void TriggeredDml::fire(bool before, bool row, bool instead, std::vector<Value>* newRow, std::vector<Value>* oldRow,
                        const Value& rowid) {
    for (const auto& t : triggers_) {
        if (t.instead != instead || (!t.compound && !instead && (t.before != before || t.row != row))) continue;
        Interpreter::TriggerCall call;
        if (t.compound) {
            call.point = instead ? 4 : before ? (row ? 1 : 0) : (row ? 2 : 3);
            call.state = t.state.get();
        }
        call.event = event_;
        call.updatedColumns = plan_.setColumns;
        if (row) {
            call.newRow = newRow;
            call.oldRow = oldRow;
            if (!rowid.isNull() && statement_.targetObject)
                call.rowid = Value::text(server::encodeRowId(*statement_.targetObject, rowid.asInteger()));
        }
        auto definer = env_.runAs(t.unit->owner);
        try {
            Interpreter(env_).runTrigger(*t.unit, call);
        } catch (const OraError& e) {
            throw inTrigger(e, *t.unit);
        }
    }
}

bool TriggeredDml::run(BindSet& binds, long long& rows, std::vector<std::vector<Value>>& returned) {
    collect();
    if (triggers_.empty()) {
        // A view takes DML only through INSTEAD OF triggers.
        if (plan_.view) throw oraError(1732, "data manipulation operation not legal on this view");
        return false;
    }
    bool anyInstead = false, anyOther = false;
    for (const auto& t : triggers_) (t.instead ? anyInstead : anyOther) = true;
    if (plan_.view && !anyInstead) throw oraError(1732, "data manipulation operation not legal on this view");

    auto& state = env_.plState();
    NestedSavepoint savepoint(env_.db(), env_.sessionState(), state.triggerDepth);
    ++state.triggerDepth;
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{state.triggerDepth};

    fire(true, false, false, nullptr, nullptr);
    std::vector<std::vector<Value>> touched;
    {
        sqlite::SqliteStatement q(env_.db().connection(), plan_.rowsSql);
        server::bindParameters(q.handle(), statement_, binds);
        int width = q.columnCount();
        while (q.step()) {
            std::vector<Value> row;
            row.reserve(width);
            for (int i = 0; i < width; ++i) row.push_back(q.value(i));
            touched.push_back(std::move(row));
        }
    }
    applyRows(touched, binds, rows, returned);
    fire(false, false, false, nullptr, nullptr);
    savepoint.release();
    return true;
}

void TriggeredDml::applyRows(const std::vector<std::vector<Value>>& touched, BindSet& binds, long long& count,
                             std::vector<std::vector<Value>>& returned) {
    const std::size_t n = plan_.columns.size();
    auto& mutating = env_.plState().mutating;
    std::int64_t table = *statement_.targetObject;
    bool marks = !plan_.singleRowInsert && !mutating.count(table);
    if (marks) mutating[table] = env_.db().sqliteNameOf(table);
    struct Unmark {
        std::map<std::int64_t, std::string>& m;
        std::int64_t t;
        bool on;
        ~Unmark() {
            if (on) m.erase(t);
        }
    } unmark{mutating, table, marks};

    std::unique_ptr<sqlite::SqliteStatement> apply, returning;
    sqlite3* db = env_.db().connection();
    if (!plan_.applySql.empty()) apply = std::make_unique<sqlite::SqliteStatement>(db, plan_.applySql);
    if (!plan_.returningSql.empty()) returning = std::make_unique<sqlite::SqliteStatement>(db, plan_.returningSql);
    auto readReturning = [&](std::int64_t rowid) {
        if (!returning) return;
        server::bindParameters(returning->handle(), statement_, binds);
        returning->bind(static_cast<int>(statement_.parameters.size()) + 1, rowid);
        if (returning->step()) {
            std::vector<Value> values;
            for (int i = 0; i < returning->columnCount(); ++i) values.push_back(returning->value(i));
            returned.push_back(std::move(values));
        }
        returning->reset();
    };

    for (const auto& row : touched) {
        env_.checkBreak();
        std::vector<Value> newRow(n), oldRow(n);
        Value rowid;
        if (event_ == 'I') {
            newRow.assign(row.begin(), row.begin() + n);
        } else {
            rowid = row[0];
            oldRow.assign(row.begin() + 1, row.begin() + 1 + n);
            if (event_ == 'U') newRow.assign(row.begin() + 1 + n, row.begin() + 1 + 2 * n);
        }
        if (plan_.view) {
            fire(false, true, true, &newRow, &oldRow);
            ++count;
            continue;
        }
        // LOG ERRORS: the row's change and what its row triggers did stand or fall together
        std::optional<server::NestedSavepoint> rowSavepoint;
        if (rejects_) rowSavepoint.emplace(env_.db(), env_.sessionState(), server::kRowSavepoint);
        const std::size_t returnedBefore = returned.size();
        const Value touchedRowid = rowid;
        try {
            fire(true, true, false, &newRow, &oldRow, rowid);
            if (event_ == 'D') readReturning(rowid.asInteger());
            if (event_ == 'D') {
                apply->bind(1, rowid);
            } else {
                for (std::size_t i = 0; i < n; ++i) apply->bind(static_cast<int>(i) + 1, newRow[i]);
                if (event_ == 'U') apply->bind(static_cast<int>(n) + 1, rowid);
            }
            if (int rc = sqlite3_step(apply->handle()); rc != SQLITE_DONE && rc != SQLITE_ROW) {
                OraError error = server::dmlFailure(db, rc, statement_);
                apply->reset();
                throw error;
            }
            apply->reset();
            if (event_ == 'I') rowid = Value::integer(sqlite3_last_insert_rowid(db));
            if (event_ != 'D') readReturning(rowid.asInteger());
            fire(false, true, false, &newRow, &oldRow, rowid);
        } catch (const OraError& error) {
            // a lock conflict is waited out and the statement run again, not logged
            if (!rejects_ || env_.sessionState().work.conflict) throw;
            returned.resize(returnedBefore);
            rowSavepoint.reset();
            rejects_->reject(error, touchedRowid, event_ == 'D' ? oldRow : newRow);
            continue;
        }
        if (rowSavepoint) rowSavepoint->release();
        ++count;
    }
}

} // namespace engine::plsql

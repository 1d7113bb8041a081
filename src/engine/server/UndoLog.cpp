// Keeping, writing and applying undo. Triggers are switched off while undo is applied: the rows
// go back to exactly what they were, and constraint or audit triggers must not fire again.
#include "engine/server/UndoLog.h"

#include "engine/catalog/UndoRows.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/RowCodec.h"
#include "engine/server/SessionState.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <map>

namespace engine::server {

namespace {

std::size_t sizeOf(const UndoEntry& e) { return sizeof(UndoEntry) + e.oldRow.capacity(); }

class TriggersOff {
public:
    explicit TriggersOff(sqlite3* db) : db_(db) { sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr); }
    ~TriggersOff() { sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr); }

private:
    sqlite3* db_;
};

// Runs a pooled statement that returns no rows; throws the mapped error.
void runOnce(DatabaseState& db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw sqlite::oraErrorFromSqlite(db.connection(), rc);
    sqlite3_reset(stmt);
}

// Puts rows back, with one statement text per table and change kind, so that the pool hands
// out the same prepared statement for every row of a table.
class Applier {
public:
    explicit Applier(DatabaseState& db) : db_(db), off_(db.connection()) {}

    std::int64_t rows() const { return rows_; }

    void apply(const std::string& table, char op, std::int64_t rowid, std::int64_t lastRowid,
               const unsigned char* oldRow, std::size_t oldSize) {
        const Shape* shape = shapeOf(table);
        if (!shape) return;   // the table is gone; nothing left to restore
        if (op == 'I') {
            PooledStatement del(db_.prepared(), shape->remove);
            sqlite3_bind_int64(del.get(), 1, rowid);
            sqlite3_bind_int64(del.get(), 2, std::max(rowid, lastRowid));
            runOnce(db_, del.get());
            rows_ += std::max<std::int64_t>(1, lastRowid - rowid + 1);
            return;
        }
        std::vector<Value> old = unpackRow(oldRow, oldSize);
        if (old.empty() || old.size() - 1 != shape->columns) return;   // shape changed by DDL since
        PooledStatement put(db_.prepared(), op == 'D' ? shape->insert : shape->update);
        for (std::size_t i = 0; i < old.size(); ++i) sqlite::bindValue(put.get(), static_cast<int>(i + 1), old[i]);
        if (op == 'U') sqlite3_bind_int64(put.get(), static_cast<int>(old.size() + 1), rowid);
        runOnce(db_, put.get());
        ++rows_;
    }

private:
    struct Shape {
        std::size_t columns = 0;
        std::string remove, insert, update;
    };

    const Shape* shapeOf(const std::string& table) {
        auto it = shapes_.find(table);
        if (it != shapes_.end()) return it->second.columns ? &it->second : nullptr;
        std::vector<std::string> names;
        {
            sqlite::SqliteStatement q(db_.connection(), "SELECT name FROM pragma_table_info(?1)");
            q.bind(1, table);
            while (q.step()) names.push_back(q.text(0));
        }
        Shape& shape = shapes_[table];
        shape.columns = names.size();
        const std::string t = sqlite::quoteIdentifier(table);
        shape.remove = "DELETE FROM " + t + " WHERE rowid BETWEEN ?1 AND ?2";
        std::string columns = "rowid", values = "?1", sets = "rowid = ?1";
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string n = sqlite::quoteIdentifier(names[i]), p = "?" + std::to_string(i + 2);
            columns += ", " + n;
            values += ", " + p;
            sets += ", " + n + " = " + p;
        }
        shape.insert = "INSERT INTO " + t + " (" + columns + ") VALUES (" + values + ")";
        shape.update = "UPDATE " + t + " SET " + sets + " WHERE rowid = ?" + std::to_string(names.size() + 2);
        return shape.columns ? &shape : nullptr;
    }

    DatabaseState& db_;
    TriggersOff off_;
    std::map<std::string, Shape> shapes_;
    std::int64_t rows_ = 0;
};

// The entry of inserted rows that a row inserted just after its last one joins: the newest entry
// of the table, among the last few, when no mark lies after it. Entries of other tables between
// them (a loop that inserts here and deletes there) are undone apart from it in either order.
UndoEntry* runToExtend(TransactionState& session, const UndoEntry& inserted) {
    constexpr std::size_t kLookBack = 4;
    auto& undo = session.undo;
    const std::int64_t firstInMemory = session.undoSeq - static_cast<std::int64_t>(undo.size());
    for (std::size_t back = 1; back <= kLookBack && back <= undo.size(); ++back) {
        const std::size_t i = undo.size() - back;
        if (firstInMemory + static_cast<std::int64_t>(i) < session.undoSealedBelow) return nullptr;
        UndoEntry& e = undo[i];
        if (e.table != inserted.table) continue;
        return e.op == 'I' && e.lastRowid + 1 == inserted.rowid ? &e : nullptr;
    }
    return nullptr;
}

void applyEntry(DatabaseState& db, Applier& applier, const UndoEntry& e) {
    applier.apply(db.tableName(e.table), e.op, e.rowid, e.lastRowid, e.oldRow.data(), e.oldRow.size());
}

// Applies the undo rows of `range` (all without one), newest first, and deletes them.
void applyTableRows(DatabaseState& db, Applier& applier, const std::optional<catalog::UndoRange>& range) {
    catalog::forEachUndoRow(db.connection(), range, [&](const catalog::UndoRow& row) {
        std::string table = row.objectId > 0 ? db.sqliteNameOf(row.objectId) : std::string();
        if (table.empty()) table = row.sqliteName;
        if (table.empty()) return;
        applier.apply(table, row.op, row.rowid, row.lastRowid, row.oldValues, row.oldSize);
    });
    catalog::deleteUndoRows(db.connection(), range);
}

} // namespace

void UndoLog::keep(DatabaseState& db, SessionState& session) {
    auto& changes = session.work.changes;
    if (changes.empty()) return;
    session.inTransaction = true;
    auto& undo = session.undo;
    for (auto& c : changes) {
        if (c.op == 'I')
            if (UndoEntry* run = runToExtend(session, c)) {
                run->lastRowid = c.rowid;
                continue;
            }
        if (c.op == 'I') c.lastRowid = c.rowid;
        session.undoBytes += sizeOf(c);
        undo.push_back(std::move(c));
        ++session.undoSeq;
    }
    changes.clear();
    if (session.undoBytes > db.undoMemoryCap()) spill(db, session);
}

void UndoLog::spill(DatabaseState& db, TransactionState& session) {
    auto& undo = session.undo;
    if (undo.empty()) return;
    catalog::UndoRowWriter writer(db.connection());
    std::int64_t seq = session.undoSeq - static_cast<std::int64_t>(undo.size());
    for (const auto& e : undo) {
        catalog::UndoRow row;
        row.sessionId = session.txId;
        row.seq = seq++;
        row.objectId = e.table > 0 ? e.table : 0;
        row.op = e.op;
        row.rowid = e.rowid;
        row.lastRowid = e.lastRowid;
        row.oldValues = e.oldRow.data();
        row.oldSize = e.oldRow.size();
        if (e.table <= 0) row.sqliteName = db.tableName(e.table);
        writer.write(row);
    }
    session.undoInTable = session.undoSeq - 1;
    undo.clear();
    session.undoBytes = 0;
}

std::int64_t UndoLog::rollback(DatabaseState& db, TransactionState& session, std::int64_t fromSeq) {
    auto& undo = session.undo;
    std::int64_t firstInMemory = session.undoSeq - static_cast<std::int64_t>(undo.size());
    std::int64_t rows = 0;
    db.protectConsistentCursors(nullptr);
    db.runUnlogged("ORA$UNDO", [&] {
        Applier applier(db);
        for (std::size_t i = undo.size(); i-- > 0;) {
            if (firstInMemory + static_cast<std::int64_t>(i) < fromSeq) break;
            applyEntry(db, applier, undo[i]);
        }
        if (session.undoInTable >= fromSeq)
            applyTableRows(db, applier, catalog::UndoRange{session.txId, fromSeq});
        rows = applier.rows();
    });
    if (fromSeq <= firstInMemory) undo.clear();
    else undo.resize(static_cast<std::size_t>(fromSeq - firstInMemory));
    session.undoBytes = 0;
    for (const auto& e : undo) session.undoBytes += sizeOf(e);
    session.undoInTable = std::min(session.undoInTable, fromSeq - 1);
    session.undoSeq = std::min(session.undoSeq, fromSeq);
    session.undoSealedBelow = session.undoSeq;
    return rows;
}

void UndoLog::undoStatement(DatabaseState& db, SessionState& session) {
    auto& changes = session.work.changes;
    if (changes.empty()) return;
    db.runUnlogged("ORA$UNDO", [&] {
        Applier applier(db);
        for (std::size_t i = changes.size(); i-- > 0;) {
            UndoEntry& e = changes[i];
            if (e.op == 'I') e.lastRowid = e.rowid;
            applyEntry(db, applier, e);
        }
    });
    changes.clear();
}

void UndoLog::discard(DatabaseState& db, TransactionState& session) {
    session.undo.clear();
    session.undoBytes = 0;
    if (session.undoInTable == 0) return;
    catalog::deleteUndoRows(db.connection(), catalog::UndoRange{session.txId, 0});
    // undoInTable stays until the commit is through: should the group be lost, the rows come back
    // and are what undoes the session's durable work.
}

std::int64_t UndoLog::recoverAll(DatabaseState& db) {
    std::int64_t rows = 0;
    db.runUnlogged("ORA$UNDO", [&] {
        Applier applier(db);
        applyTableRows(db, applier, std::nullopt);
        rows = applier.rows();
    });
    return rows;
}

} // namespace engine::server

// UNDO$: a session's undo once it leaves memory. A rollback applies its rows and deletes them; at
// the next open, recovery applies every row a program left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::catalog {

struct UndoRow {
    std::int64_t sessionId = 0;
    std::int64_t seq = 0;
    std::int64_t objectId = 0;             // 0: a table outside OBJ$, named by sqliteName
    char op = 'I';                         // I, U, D
    std::int64_t rowid = 0;
    std::int64_t lastRowid = 0;            // I: the last of consecutive rows inserted
    const unsigned char* oldValues = nullptr;   // U, D: the row before the change
    std::size_t oldSize = 0;
    std::string sqliteName;
};

// Writes a batch of rows with one prepared statement.
class UndoRowWriter {
public:
    explicit UndoRowWriter(sqlite3* db);
    ~UndoRowWriter();
    UndoRowWriter(const UndoRowWriter&) = delete;
    UndoRowWriter& operator=(const UndoRowWriter&) = delete;

    void write(const UndoRow& row);

private:
    struct Statement;
    std::unique_ptr<Statement> insert_;
};

// Which rows: one session's from a number on, or every row of every session.
struct UndoRange {
    std::int64_t sessionId = 0;
    std::int64_t fromSeq = 0;
};

// The rows of `range` (all without one), each session's newest first. `each` sees the old values
// only during its call.
void forEachUndoRow(sqlite3* db, const std::optional<UndoRange>& range, const std::function<void(const UndoRow&)>& each);
void deleteUndoRows(sqlite3* db, const std::optional<UndoRange>& range);

// The highest session number with undo rows; 0 without any.
std::int64_t highestUndoSession(sqlite3* db);

// A file made before inserted rows were undone as ranges gets the column for it.
void addUndoRangeColumn(sqlite3* db);

} // namespace engine::catalog

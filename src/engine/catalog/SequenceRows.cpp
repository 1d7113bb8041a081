#include "engine/catalog/SequenceRows.h"

#include "engine/sqlite/SqliteStatement.h"

#include <cmath>

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

// Whole numbers are stored as integers, so that LAST_NUMBER counts exactly.
void bindNumber(SqliteStatement& s, int index, double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e18) s.bind(index, static_cast<std::int64_t>(v));
    else s.bind(index, v);
}

} // namespace

void addSequence(sqlite3* db, std::int64_t id, const SequenceRow& sequence) {
    SqliteStatement s(db, "INSERT INTO \"SYS.SEQ$\" (\"OBJ#\", \"INCREMENT$\", \"MINVALUE\", \"MAXVALUE\", "
                          "\"CYCLE#\", \"CACHE\", \"LAST_NUMBER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.bind(1, id).bind(2, static_cast<std::int64_t>(sequence.increment));
    bindNumber(s, 3, sequence.minValue);
    bindNumber(s, 4, sequence.maxValue);
    s.bind(5, static_cast<std::int64_t>(sequence.cycle ? 1 : 0)).bind(6, sequence.cache);
    bindNumber(s, 7, sequence.lastNumber);
    s.run();
}

std::optional<SequenceRow> findSequence(sqlite3* db, std::int64_t id) {
    SqliteStatement s(db, "SELECT \"INCREMENT$\", \"MINVALUE\", \"MAXVALUE\", \"CYCLE#\", \"CACHE\", "
                          "\"LAST_NUMBER\" FROM \"SYS.SEQ$\" WHERE \"OBJ#\" = ?1");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return SequenceRow{s.real(0), s.real(1), s.real(2), s.real(5), s.integer(3) != 0, s.integer(4)};
}

void updateSequenceSettings(sqlite3* db, std::int64_t id, const SequenceRow& sequence) {
    SqliteStatement s(db, "UPDATE \"SYS.SEQ$\" SET \"INCREMENT$\" = ?2, \"MINVALUE\" = ?3, \"MAXVALUE\" = ?4, "
                          "\"CYCLE#\" = ?5, \"CACHE\" = ?6 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, static_cast<std::int64_t>(sequence.increment));
    bindNumber(s, 3, sequence.minValue);
    bindNumber(s, 4, sequence.maxValue);
    s.bind(5, static_cast<std::int64_t>(sequence.cycle ? 1 : 0)).bind(6, sequence.cache);
    s.run();
}

std::optional<SequenceNumbers> sequenceNumbers(sqlite3* db, std::int64_t id) {
    SqliteStatement s(db, "SELECT \"LAST_NUMBER\", \"INCREMENT$\", \"MINVALUE\", \"MAXVALUE\", \"CYCLE#\" "
                          "FROM \"SYS.SEQ$\" WHERE \"OBJ#\" = ?1");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return SequenceNumbers{s.value(0), s.integer(1), s.value(2), s.value(3), s.integer(4) != 0};
}

void setSequenceLastNumber(sqlite3* db, std::int64_t id, const Value& next) {
    SqliteStatement s(db, "UPDATE \"SYS.SEQ$\" SET \"LAST_NUMBER\" = ?2 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, next).run();
}

} // namespace engine::catalog

// SEQ$: a sequence's settings and the number it hands out next.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::catalog {

// Oracle's limits for a sequence that does not name its own (28 nines, and 27 for descending).
constexpr double kSequenceAscendingMax = 1e28 - 1;
constexpr double kSequenceDescendingMin = -(1e27 - 1);

struct SequenceRow {
    double increment = 1, minValue = 1, maxValue = kSequenceAscendingMax, lastNumber = 1;
    bool cycle = false;
    std::int64_t cache = 20;
};

void addSequence(sqlite3* db, std::int64_t id, const SequenceRow& sequence);
std::optional<SequenceRow> findSequence(sqlite3* db, std::int64_t id);
// Changes the settings; the next number stays.
void updateSequenceSettings(sqlite3* db, std::int64_t id, const SequenceRow& sequence);

// What NEXTVAL needs, with the numbers as stored (integers stay exact).
struct SequenceNumbers {
    Value lastNumber;
    std::int64_t increment = 1;
    Value minValue;
    Value maxValue;
    bool cycle = false;
};
std::optional<SequenceNumbers> sequenceNumbers(sqlite3* db, std::int64_t id);
void setSequenceLastNumber(sqlite3* db, std::int64_t id, const Value& next);

} // namespace engine::catalog

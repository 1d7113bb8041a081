// Oracle's aggregates that SQLite lacks: STDDEV, VARIANCE, MEDIAN, PERCENTILE_CONT/DISC and
// LISTAGG (with its WITHIN GROUP order), each gathering its rows and answering at the end.
#include "engine/builtins/AggregateFunctions.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/ValueArithmetic.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine::builtins {

namespace {

// One per group, shared by every aggregate here, each using only some fields; ORA_HYPOTHETICAL
// reuses separator for the function name and entries for the group's keys.
struct Gathered {
    std::vector<double> numbers;
    struct Entry {
        Value value;
        std::vector<Value> keys;
    };
    std::vector<Entry> entries;
    std::string separator;
    std::string directions;   // one 'A' or 'D' per sort key
    std::vector<Value> hypothetical;   // ORA_HYPOTHETICAL: the row whose place is asked
    double fraction = 0;
    bool fractionSet = false;
};

// SQLite's aggregate context here is a pointer-sized slot, zeroed when first allocated, so a null
// pointer means no state yet.
Gathered*& stateOf(sqlite3_context* context) {
    return *static_cast<Gathered**>(sqlite3_aggregate_context(context, sizeof(Gathered*)));
}

Gathered& gathered(sqlite3_context* context) {
    Gathered*& state = stateOf(context);
    if (!state) state = new Gathered();
    return *state;
}

// Takes the state over so that it is freed whatever the result.
std::unique_ptr<Gathered> finished(sqlite3_context* context) {
    // With size 0 SQLite returns null when the step never ran, as for a group with no rows; the
    // slot is cleared so nothing points at the freed state.
    auto** slot = static_cast<Gathered**>(sqlite3_aggregate_context(context, 0));
    std::unique_ptr<Gathered> state(slot ? *slot : nullptr);
    if (slot) *slot = nullptr;
    return state;
}

void result(sqlite3_context* context, const Value& v) {
    if (v.isNull()) sqlite3_result_null(context);
    else if (v.isInteger()) sqlite3_result_int64(context, v.asInteger());
    else if (v.isReal()) sqlite3_result_double(context, v.asReal());
    else if (v.isText()) sqlite3_result_text(context, v.asText().c_str(), -1, SQLITE_TRANSIENT);
}

// Exceptions must not unwind through SQLite's C frames, so each step and final catches them and
// reports the message as the SQL function's error.
template <class Body>
void guarded(sqlite3_context* context, Body body) {
    try {
        body();
    } catch (const OraError& e) {
        sqlite3_result_error(context, e.message().c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

double numberOf(sqlite3_value* v) {
    // Text that does not read as a number fails with ORA-01722; other types go through
    // sqlite3_value_double.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        auto n = textToNumber(reinterpret_cast<const char*>(sqlite3_value_text(v)));
        if (!n) throw oraError(1722);
        return n->asReal();
    }
    return sqlite3_value_double(v);
}

void numberStep(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        // NULL arguments are skipped without allocating state, so an all-NULL group finishes as if
        // it had no rows and yields NULL.
        if (sqlite3_value_type(argv[0]) != SQLITE_NULL) gathered(context).numbers.push_back(numberOf(argv[0]));
    });
}

// STDDEV and VARIANCE are the sample ones, 0 for a single row.
double variance(const std::vector<double>& v) {
    // Divides by n - 1: for 2, 4, 6 the mean is 4, the squared deviations sum to 8, the variance
    // is 4 and STDDEV 2.
    if (v.size() < 2) return 0;
    double mean = 0;
    for (double x : v) mean += x;
    mean /= static_cast<double>(v.size());
    double sum = 0;
    for (double x : v) sum += (x - mean) * (x - mean);
    return sum / static_cast<double>(v.size() - 1);
}

void varianceFinal(sqlite3_context* context) {
    guarded(context, [&] {
        auto state = finished(context);
        if (!state || state->numbers.empty()) return sqlite3_result_null(context);
        result(context, cleanNumber(variance(state->numbers)));
    });
}

void stddevFinal(sqlite3_context* context) {
    guarded(context, [&] {
        auto state = finished(context);
        if (!state || state->numbers.empty()) return sqlite3_result_null(context);
        result(context, cleanNumber(std::sqrt(variance(state->numbers))));
    });
}

// ORA_PERCENTILE(fraction, descending, value): PERCENTILE_CONT interpolates, _DISC picks.
void percentileStep(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        Gathered& g = gathered(context);
        // Fraction and direction come from the first row only; later rows' values for them are
        // ignored.
        if (!g.fractionSet) {
            g.fraction = numberOf(argv[0]);
            if (g.fraction < 0 || g.fraction > 1) throw oraError(30493, "The percentile value should be a number between 0 and 1.");
            g.directions = sqlite3_value_int(argv[1]) ? "D" : "A";
            g.fractionSet = true;
        }
        if (sqlite3_value_type(argv[2]) != SQLITE_NULL) g.numbers.push_back(numberOf(argv[2]));
    });
}

void percentileFinal(sqlite3_context* context, bool continuous) {
    guarded(context, [&] {
        auto state = finished(context);
        if (!state || state->numbers.empty()) return sqlite3_result_null(context);
        auto& v = state->numbers;
        std::sort(v.begin(), v.end());
        // Sorting ascending and then reversing makes a descending percentile count from the top.
        if (state->directions == "D") std::reverse(v.begin(), v.end());
        double n = static_cast<double>(v.size());
        if (continuous) {
            // Interpolates around row fraction*(n-1): for 10, 20, 30, 40 and 0.5, row 1.5 lies
            // between 20 and 30, giving 25; as the fraction is at most 1, upper never passes n -
            // 1.
            double row = state->fraction * (n - 1);
            double lower = std::floor(row), upper = std::ceil(row);
            double value = v[static_cast<std::size_t>(lower)] +
                           (row - lower) * (v[static_cast<std::size_t>(upper)] - v[static_cast<std::size_t>(lower)]);
            return result(context, cleanNumber(value));
        }
        // Picks the first value whose position reaches fraction*n: for 10, 20, 30, 40 and 0.5,
        // position 2 gives 20; fraction 0 gives position 0, which maps to the first value.
        double position = std::ceil(state->fraction * n);
        std::size_t index = position < 1 ? 0 : static_cast<std::size_t>(position) - 1;
        result(context, cleanNumber(v[std::min(index, v.size() - 1)]));
    });
}

void percentileContFinal(sqlite3_context* context) { percentileFinal(context, true); }
void percentileDiscFinal(sqlite3_context* context) { percentileFinal(context, false); }

// ORA_LISTAGG(value, separator, directions, key...): the values joined in the keys' order.
void listaggStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        Gathered& g = gathered(context);
        // A NULL value is left out, so separator and directions are read from the first non-NULL
        // row; a NULL separator joins with nothing.
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
        if (g.entries.empty()) {
            if (sqlite3_value_type(argv[1]) != SQLITE_NULL) g.separator = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
            g.directions = reinterpret_cast<const char*>(sqlite3_value_text(argv[2]));
        }
        Gathered::Entry entry;
        entry.value = Value::text(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
        // Arguments from the fourth on are the WITHIN GROUP keys, copied as Values so they outlive
        // the row.
        for (int i = 3; i < argc; ++i) entry.keys.push_back(sqlite::valueOf(argv[i]));
        g.entries.push_back(std::move(entry));
    });
}

// NULL sorts after every value, so a descending key puts NULLs first; two numbers compare by
// value, anything else as text, numbers through numberToText, byte by byte.
int compareKeys(const Value& a, const Value& b) {
    // Oracle sorts NULLs last ascending
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : a.isNull() ? 1 : -1;
    if (a.isNumeric() && b.isNumeric()) return a.asReal() < b.asReal() ? -1 : a.asReal() > b.asReal() ? 1 : 0;
    std::string x = a.isText() ? a.asText() : numberToText(a), y = b.isText() ? b.asText() : numberToText(b);
    return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
}

void listaggFinal(sqlite3_context* context) {
    guarded(context, [&] {
        auto state = finished(context);
        if (!state || state->entries.empty()) return sqlite3_result_null(context);
        const std::string& d = state->directions;
        // stable_sort keeps rows with equal keys in arrival order; a 'D' flips that key's
        // comparison, and keys past the end of directions sort ascending.
        std::stable_sort(state->entries.begin(), state->entries.end(), [&](const auto& x, const auto& y) {
            for (std::size_t i = 0; i < x.keys.size(); ++i) {
                int c = compareKeys(x.keys[i], y.keys[i]);
                if (i < d.size() && d[i] == 'D') c = -c;
                if (c) return c < 0;
            }
            return false;
        });
        std::string out;
        for (std::size_t i = 0; i < state->entries.size(); ++i) out += (i ? state->separator : "") + state->entries[i].value.asText();
        // The limit counts bytes of the joined text, separators included.
        if (out.size() > 4000) throw oraError(1489, "result of string concatenation is too long");
        result(context, Value::text(out));
    });
}

// ORA_HYPOTHETICAL(function, directions, value..., key...): RANK, DENSE_RANK, PERCENT_RANK or
// CUME_DIST of a row with the given values were it among the group's rows.
void hypotheticalStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        Gathered& g = gathered(context);
        // The arguments after the function name and directions split in half, the hypothetical row
        // then this row's keys: with 4 arguments there is one key, argv[2] and argv[3].
        const int keys = (argc - 2) / 2;
        if (g.directions.empty() && g.separator.empty()) {
            g.separator = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
            g.directions = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
            for (int i = 0; i < keys; ++i) g.hypothetical.push_back(sqlite::valueOf(argv[2 + i]));
        }
        Gathered::Entry entry;
        for (int i = 0; i < keys; ++i) entry.keys.push_back(sqlite::valueOf(argv[2 + keys + i]));
        g.entries.push_back(std::move(entry));
    });
}

void hypotheticalFinal(sqlite3_context* context) {
    guarded(context, [&] {
        auto state = finished(context);
        // No row reached the step, so the answer is 1 whatever the function.
        if (!state) return result(context, Value::integer(1));
        const std::string& d = state->directions;
        auto compare = [&](const std::vector<Value>& x, const std::vector<Value>& y) {
            for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
                int c = compareKeys(x[i], y[i]);
                if (i < d.size() && d[i] == 'D') c = -c;
                if (c) return c;
            }
            return 0;
        };
        // For keys 1, 2, 2, 5 and hypothetical 3 ascending, before (rows ahead) is 3, notAfter
        // (ahead or tied) is 3, and distinctBefore holds two key sets.
        std::int64_t before = 0, notAfter = 0;
        std::vector<const std::vector<Value>*> distinctBefore;
        for (const auto& entry : state->entries) {
            int c = compare(entry.keys, state->hypothetical);
            if (c < 0) {
                ++before;
                bool seen = false;
                for (const auto* k : distinctBefore) seen = seen || compare(*k, entry.keys) == 0;
                if (!seen) distinctBefore.push_back(&entry.keys);
            }
            if (c <= 0) ++notAfter;
        }
        const auto rows = static_cast<std::int64_t>(state->entries.size());
        const std::string& function = state->separator;
        // With those numbers RANK is 4, DENSE_RANK 3 and PERCENT_RANK 0.75, while any other name,
        // as for CUME_DIST, gives (3+1)/(4+1) = 0.8.
        if (function == "RANK") return result(context, Value::integer(before + 1));
        if (function == "DENSE_RANK") return result(context, Value::integer(static_cast<std::int64_t>(distinctBefore.size()) + 1));
        if (function == "PERCENT_RANK")
            return result(context, rows == 0 ? Value::integer(0) : cleanNumber(static_cast<double>(before) / rows));
        result(context, cleanNumber(static_cast<double>(notAfter + 1) / (rows + 1)));
    });
}

struct AggregateSpec {
    const char* name;
    int argc;
    void (*step)(sqlite3_context*, int, sqlite3_value**);
    void (*final)(sqlite3_context*);
};

// An argc of -1 lets SQLite pass any number of arguments, as the variable keys of LISTAGG and
// ORA_HYPOTHETICAL need.
const AggregateSpec kAggregates[] = {
    {"ORA_VARIANCE", 1, numberStep, varianceFinal},
    {"ORA_STDDEV", 1, numberStep, stddevFinal},
    {"ORA_PERCENTILE_CONT", 3, percentileStep, percentileContFinal},
    {"ORA_PERCENTILE_DISC", 3, percentileStep, percentileDiscFinal},
    {"ORA_LISTAGG", -1, listaggStep, listaggFinal},
    {"ORA_HYPOTHETICAL", -1, hypotheticalStep, hypotheticalFinal},
};

} // namespace

void registerAggregateFunctions(sqlite3* db) {
    for (const auto& a : kAggregates) {
        int rc = sqlite3_create_function_v2(db, a.name, a.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                            a.step, a.final, nullptr);
        // The first failure throws, naming the function, and leaves those registered before it in
        // place.
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("cannot register ") + a.name);
    }
}

} // namespace engine::builtins

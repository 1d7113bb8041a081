// FIRST_VALUE, LAST_VALUE, LAG and LEAD ... IGNORE NULLS as SQLite window functions: each keeps
// the values of its frame in order, as rows enter at the end and leave at the front, and answers
// with the n-th one that is not NULL from the frame's start or end.
#include "engine/builtins/NullSkippingWindows.h"

#include "engine/OraError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

namespace engine::builtins {

namespace {

struct Frame {
    std::deque<Value> values;
    std::int64_t nth = 1;
};

// The frame's slot; null before the first row (`size` 0) or when SQLite is out of memory.
Frame** slotOf(sqlite3_context* context, int size) {
    return static_cast<Frame**>(sqlite3_aggregate_context(context, size));
}

Frame* frameOf(sqlite3_context* context) {
    Frame** slot = slotOf(context, 0);
    return slot ? *slot : nullptr;
}

void step(sqlite3_context* context, int argc, sqlite3_value** argv) {
    Frame** slot = slotOf(context, sizeof(Frame*));
    if (!slot) return sqlite3_result_error_nomem(context);
    if (!*slot) *slot = new Frame();
    Frame* frame = *slot;
    frame->values.push_back(sqlite::valueOf(argv[0]));
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) frame->nth = sqlite3_value_int64(argv[1]);
}

void inverse(sqlite3_context* context, int, sqlite3_value**) {
    Frame* frame = frameOf(context);
    if (frame && !frame->values.empty()) frame->values.pop_front();
}

template <bool fromEnd>
void answer(sqlite3_context* context) {
    const Frame* frame = frameOf(context);
    if (!frame) return sqlite3_result_null(context);
    if (frame->nth < 1) {
        const std::string message = oraError(1428, std::to_string(frame->nth)).message();
        return sqlite3_result_error(context, message.c_str(), -1);
    }
    std::int64_t left = frame->nth;
    auto pick = [&](const Value& v) { return !v.isNull() && --left == 0; };
    if constexpr (fromEnd) {
        for (auto it = frame->values.rbegin(); it != frame->values.rend(); ++it)
            if (pick(*it)) return sqlite::setResult(context, *it);
    } else {
        for (const auto& v : frame->values)
            if (pick(v)) return sqlite::setResult(context, v);
    }
    sqlite3_result_null(context);
}

template <bool fromEnd>
void final(sqlite3_context* context) {
    answer<fromEnd>(context);
    if (Frame** slot = slotOf(context, 0)) {
        delete *slot;
        *slot = nullptr;
    }
}

} // namespace

void registerNullSkippingWindows(sqlite3* db) {
    for (int argc : {1, 2}) {
        int rc = sqlite3_create_window_function(db, "ORA_FIRST_NOT_NULL", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                step, final<false>, answer<false>, inverse, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_create_window_function(db, "ORA_LAST_NOT_NULL", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                step, final<true>, answer<true>, inverse, nullptr);
        if (rc != SQLITE_OK) throw std::runtime_error("cannot register the window functions that skip NULLs");
    }
}

} // namespace engine::builtins

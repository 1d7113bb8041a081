// GREATEST and LEAST: the first argument decides whether the others compare as numbers or as text.
#include "engine/builtins/NumberText.h"
#include "engine/builtins/SqlFunctionFamilies.h"

namespace engine::builtins {

namespace {

// Integers compare exactly; a double cannot tell 2^63-1 from 2^63-2.
bool numericallyGreater(const Value& a, const Value& b) {
    if (a.isInteger() && b.isInteger()) return a.asInteger() > b.asInteger();
    return a.asReal() > b.asReal();
}

Value extreme(SqlFunctionCall& call, bool greatest) {
    if (call.anyNull()) return Value::null();
    const Value first = call.value(0);
    if (first.isNumeric()) {
        Value best = first;
        for (int i = 1; i < call.argumentCount(); ++i) {
            const Value candidate = call.number(i);
            const bool better = greatest ? numericallyGreater(candidate, best) : numericallyGreater(best, candidate);
            if (better) best = candidate;
        }
        return best;
    }
    // Byte order of UTF-8 is code point order, which is Oracle's binary comparison.
    std::string best = call.text(0);
    for (int i = 1; i < call.argumentCount(); ++i) {
        std::string candidate = call.text(i);
        if (greatest ? candidate > best : candidate < best) best = std::move(candidate);
    }
    return Value::text(best);
}

Value greatest(SqlFunctionCall& call) { return extreme(call, true); }
Value least(SqlFunctionCall& call) { return extreme(call, false); }

const SqlFunctionSpec kSpecs[] = {
    {"ORA_GREATEST", 1, -1, true, greatest},
    {"ORA_LEAST", 1, -1, true, least},
};

} // namespace

std::span<const SqlFunctionSpec> comparisonFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins

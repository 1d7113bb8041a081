/*
 * Serves DBMS_RANDOM from one std::mt19937_64 per session, kept in the session slot. The generator
 * is made and seeded from std::random_device on the session's first call. call fetches it before
 * dispatching by member name, so every member, TERMINATE included, creates it if absent. SEED and
 * INITIALIZE reseed it from a hash of their argument's text, so the same text replays the same
 * sequence.
 */
#include "engine/plsql/builtins/DbmsRandom.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <cctype>
#include <functional>
#include <memory>
#include <random>

namespace engine::plsql {

namespace {

// Each session draws from a generator of its own, which SEED makes repeatable.
std::mt19937_64& generatorOf(BuiltinContext& context) {
    auto& slot = context.sessionSlot("DBMS_RANDOM");
    if (!slot) slot = std::make_shared<std::mt19937_64>(std::random_device{}());
    return *std::static_pointer_cast<std::mt19937_64>(slot);
}

// STRING's characters for each option letter, as Oracle documents them.
std::string alphabetOf(char option) {
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", lower = "abcdefghijklmnopqrstuvwxyz", digits = "0123456789";
    switch (std::toupper(static_cast<unsigned char>(option))) {
    case 'L': return lower;
    case 'A': return upper + lower;
    case 'X': return upper + digits;
    case 'P': {
        std::string printable;
        // The 95 characters from space to tilde.
        for (char c = ' '; c <= '~'; ++c) printable += c;
        return printable;
    }
    default: return upper;   // 'U' and anything else
    }
}

} // namespace

DbmsRandom::DbmsRandom() {
    members_ = {
        {"VALUE", {}, OraType::Number},
        {"VALUE", {inParam("LOW", OraType::Number), inParam("HIGH", OraType::Number)}, OraType::Number},
        {"NORMAL", {}, OraType::Number},
        {"RANDOM", {}, OraType::Number},
        {"STRING", {inParam("OPT", OraType::Varchar2), inParam("LEN", OraType::Number)}, OraType::Varchar2},
        {"SEED", {inParam("VAL", OraType::Varchar2)}, std::nullopt},
        {"INITIALIZE", {inParam("VAL", OraType::Number)}, std::nullopt},
        {"TERMINATE", {}, std::nullopt},
    };
}

Value DbmsRandom::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    auto& generator = generatorOf(context);
    const std::string& m = member.name;
    if (m == "VALUE") {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double v = unit(generator);
        // One draw v in [0, 1) is scaled into [LOW, HIGH). LOW 10, HIGH 20 and v 0.25 give 12.5.
        // With a NULL bound the draw is still used up and the result is NULL.
        if (args.empty()) return Value::real(v);
        auto low = numberArgument(args[0]), high = numberArgument(args[1]);
        if (!low || !high) return Value();
        return Value::real(*low + v * (*high - *low));
    }
    if (m == "NORMAL") return Value::real(std::normal_distribution<double>(0.0, 1.0)(generator));
    if (m == "RANDOM") {
        // The whole signed 32-bit range, bounds included.
        std::uniform_int_distribution<std::int64_t> any(-2147483648LL, 2147483647LL);
        return Value::integer(any(generator));
    }
    if (m == "STRING") {
        const std::string option = textArgument(args[0]);
        // Only the first character of OPT counts; an empty or NULL OPT acts as 'U'.
        const std::string alphabet = alphabetOf(option.empty() ? 'U' : option[0]);
        // A NULL length gives an empty string, as does any length below 1. Lengths above 4000 are
        // cut to 4000.
        auto length = integerArgument(args[1]).value_or(0);
        if (length > 4000) length = 4000;
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::string s;
        for (std::int64_t i = 0; i < length; ++i) s += alphabet[pick(generator)];
        return Value::text(s);
    }
    if (m == "SEED" || m == "INITIALIZE") {
        // INITIALIZE's NUMBER is hashed through its textArgument text, the same as SEED's
        // VARCHAR2.
        generator.seed(std::hash<std::string>{}(textArgument(args[0])));
        return Value();
    }
    // Nothing to release: the session keeps its generator.
    if (m == "TERMINATE") return Value();
    throw unimplemented("DBMS_RANDOM." + m);
}

} // namespace engine::plsql

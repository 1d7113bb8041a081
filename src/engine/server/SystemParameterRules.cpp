// The checks of ALTER SYSTEM SET; only the ranges the engine's own behaviour depends on are known.
#include "engine/server/SystemParameterRules.h"

#include "engine/OraError.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace engine::server {

namespace {

constexpr int kBoolean = 1;
constexpr int kInteger = 3;

// The ranges Oracle gives the integer parameters that change what the engine does.
const std::map<std::string, std::pair<long long, long long>>& ranges() {
    static const std::map<std::string, std::pair<long long, long long>> known = {
        {"job_queue_processes", {0, 1000}},
        {"pga_aggregate_limit", {0, 999999999999999999LL}},
    };
    return known;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

std::string checkedSystemValue(const std::string& name, const std::string& value, std::optional<int> type, int offset) {
    if (!type) throw oraError(2065, "illegal option for ALTER SYSTEM", offset);
    if (*type == kBoolean) {
        const std::string flag = upper(value);
        if (flag != "TRUE" && flag != "FALSE")
            throw oraError(96, "invalid value " + value + " for parameter " + name + ", must be from among TRUE, FALSE", offset);
        return flag;
    }
    if (*type != kInteger) return value;
    const bool digits = !value.empty() && value.size() <= 18 &&
                        std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits) throw oraError(2017, "integer value required", offset);
    const long long number = std::stoll(value);
    if (auto it = ranges().find(name); it != ranges().end()) {
        const auto [low, high] = it->second;
        if (number < low || number > high)
            throw oraError(68, "invalid value " + value + " for parameter " + name + ", must be between " +
                                   std::to_string(low) + " and " + std::to_string(high), offset);
    }
    return std::to_string(number);
}

} // namespace engine::server

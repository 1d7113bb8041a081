// Compiling Oracle date masks and writing dates with them.
#include "engine/builtins/OracleDateFormat.h"

#include "engine/builtins/CaseMapping.h"
#include "engine/builtins/Utf8.h"

#include "engine/OraError.h"
#include "engine/builtins/DateTextParser.h"
#include "engine/builtins/DateTime.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace engine::builtins {

namespace {

struct ElementSpelling {
    const char* upper;
    DateElementKind kind;
};

// Longest spellings first, so that MONTH is not read as MON followed by TH.
const ElementSpelling kSpellings[] = {
    {"SSSSS", DateElementKind::SecondsOfDay}, {"MONTH", DateElementKind::MonthName},
    {"FF1", DateElementKind::Fraction},       {"FF2", DateElementKind::Fraction},
    {"FF3", DateElementKind::Fraction},       {"FF4", DateElementKind::Fraction},
    {"FF5", DateElementKind::Fraction},       {"FF6", DateElementKind::Fraction},
    {"FF7", DateElementKind::Fraction},       {"FF8", DateElementKind::Fraction},
    {"FF9", DateElementKind::Fraction},
    {"RRRR", DateElementKind::RoundYear4},    {"YYYY", DateElementKind::Year4},
    {"HH24", DateElementKind::Hour24},        {"HH12", DateElementKind::Hour12},
    {"A.M.", DateElementKind::Meridian},      {"P.M.", DateElementKind::Meridian},
    {"DAY", DateElementKind::DayName},        {"DDD", DateElementKind::DayOfYear},
    {"MON", DateElementKind::MonthNameShort}, {"YYY", DateElementKind::Year3},
    {"AM", DateElementKind::Meridian},        {"PM", DateElementKind::Meridian},
    {"DD", DateElementKind::Day},             {"DY", DateElementKind::DayNameShort},
    {"MM", DateElementKind::Month},           {"MI", DateElementKind::Minute},
    {"SS", DateElementKind::Second},          {"HH", DateElementKind::Hour12},
    {"RR", DateElementKind::RoundYear2},      {"YY", DateElementKind::Year2},
    {"FM", DateElementKind::FillMode},        {"FX", DateElementKind::ExactMode},
    {"FF", DateElementKind::Fraction},
    {"D", DateElementKind::DayOfWeek},        {"Y", DateElementKind::Year1},
    {"J", DateElementKind::JulianDay},
};

bool isMaskPunctuation(char c) {
    return std::strchr("-/,.;: ", c) != nullptr && c != '\0';
}

bool startsWithIgnoringCase(const std::string& text, std::size_t pos, const char* upper) {
    const std::size_t n = std::strlen(upper);
    if (pos + n > text.size()) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(text[pos + i])) != upper[i]) return false;
    return true;
}

NameCase caseOfSpelling(const std::string& spelled) {
    const auto first = static_cast<unsigned char>(spelled[0]);
    if (std::islower(first)) return NameCase::Lower;
    if (spelled.size() > 1 && std::islower(static_cast<unsigned char>(spelled[1]))) return NameCase::Capitalized;
    return NameCase::Upper;
}

std::string number(long long value, int width, bool fill) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", fill ? 1 : width, value);
    return buf;
}

long long lastDigits(int year, int count) {
    long long modulus = 1;
    for (int i = 0; i < count; ++i) modulus *= 10;
    return std::llabs(year) % modulus;
}

} // namespace

int fractionDigits(const DateFormatElement& element) {
    return element.text.size() == 3 ? element.text[2] - '0' : 6;
}

const char* monthName(int month) {
    static const char* names[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    return names[(month - 1) % 12];
}

const char* dayName(int isoDay) {
    static const char* names[7] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    return names[(isoDay - 1) % 7];
}

std::string applyNameCase(const std::string& upperName, NameCase nameCase) {
    std::u32string result = decodeUtf8(upperName);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const bool keepUpper = nameCase == NameCase::Upper || (nameCase == NameCase::Capitalized && i == 0);
        result[i] = keepUpper ? toUpperCase(result[i]) : toLowerCase(result[i]);
    }
    return encodeUtf8(result);
}

namespace {

std::size_t characters(const char* utf8) { return decodeUtf8(utf8).size(); }

// Oracle pads a name to the longest of its kind in the language.
std::string paddedName(const std::string& name, const char* const* all, int count, bool fill) {
    std::size_t width = 0;
    for (int i = 0; i < count; ++i) width = std::max(width, characters(all[i]));
    std::size_t have = characters(name.c_str());
    if (fill || have >= width) return name;
    return name + std::string(width - have, ' ');
}

} // namespace

OracleDateFormat OracleDateFormat::compile(const std::string& mask) {
    std::vector<DateFormatElement> elements;
    std::size_t pos = 0;
    while (pos < mask.size()) {
        const char c = mask[pos];
        if (c == '"') {
            const auto close = mask.find('"', pos + 1);
            if (close == std::string::npos) throw oraError(1821);
            elements.push_back({DateElementKind::Literal, mask.substr(pos + 1, close - pos - 1)});
            pos = close + 1;
            continue;
        }
        if (isMaskPunctuation(c)) {
            elements.push_back({DateElementKind::Punctuation, std::string(1, c)});
            ++pos;
            continue;
        }
        const ElementSpelling* found = nullptr;
        for (const auto& spelling : kSpellings) {
            if (startsWithIgnoringCase(mask, pos, spelling.upper)) {
                found = &spelling;
                break;
            }
        }
        if (!found) throw oraError(1821);
        const std::size_t length = std::strlen(found->upper);
        DateFormatElement element{found->kind, mask.substr(pos, length)};
        element.nameCase = caseOfSpelling(element.text);
        element.dotted = element.text.size() == 4 && element.text[1] == '.';
        elements.push_back(std::move(element));
        pos += length;
    }
    return OracleDateFormat(mask, std::move(elements));
}

std::string OracleDateFormat::format(double julianDay, const DateLanguage& language) const {
    const CivilDateTime date = fromJulianDay(julianDay);
    std::string out;
    bool fill = false;
    for (const auto& element : elements_) {
        switch (element.kind) {
        case DateElementKind::Literal:
        case DateElementKind::Punctuation: out += element.text; break;
        case DateElementKind::FillMode: fill = !fill; break;
        case DateElementKind::ExactMode: break;
        case DateElementKind::Day: out += number(date.day, 2, fill); break;
        case DateElementKind::DayOfWeek: out += number(isoDayOfWeek(date), 1, fill); break;
        case DateElementKind::DayOfYear: out += number(dayOfYear(date), 3, fill); break;
        case DateElementKind::DayNameShort:
            out += applyNameCase(language.daysShort[isoDayOfWeek(date) - 1], element.nameCase);
            break;
        case DateElementKind::DayName:
            out += paddedName(applyNameCase(language.days[isoDayOfWeek(date) - 1], element.nameCase), language.days, 7, fill);
            break;
        case DateElementKind::Month: out += number(date.month, 2, fill); break;
        case DateElementKind::MonthNameShort:
            out += applyNameCase(language.monthsShort[date.month - 1], element.nameCase);
            break;
        case DateElementKind::MonthName:
            out += paddedName(applyNameCase(language.months[date.month - 1], element.nameCase), language.months, 12, fill);
            break;
        case DateElementKind::Year4:
        case DateElementKind::RoundYear4: out += number(date.year, 4, fill); break;
        case DateElementKind::Year3: out += number(lastDigits(date.year, 3), 3, fill); break;
        case DateElementKind::Year2:
        case DateElementKind::RoundYear2: out += number(lastDigits(date.year, 2), 2, fill); break;
        case DateElementKind::Year1: out += number(lastDigits(date.year, 1), 1, fill); break;
        case DateElementKind::Hour12: out += number(date.hour % 12 == 0 ? 12 : date.hour % 12, 2, fill); break;
        case DateElementKind::Hour24: out += number(date.hour, 2, fill); break;
        case DateElementKind::Minute: out += number(date.minute, 2, fill); break;
        case DateElementKind::Second: out += number(date.second, 2, fill); break;
        case DateElementKind::SecondsOfDay: out += number(secondsOfDay(date), 5, fill); break;
        // values are kept to the second: the fraction's digits are all zeros
        case DateElementKind::Fraction: out += std::string(fractionDigits(element), '0'); break;
        case DateElementKind::Meridian: {
            const bool pm = date.hour >= 12;
            out += applyNameCase(element.dotted ? (pm ? "P.M." : "A.M.") : (pm ? "PM" : "AM"), element.nameCase);
            break;
        }
        case DateElementKind::JulianDay:
            out += number(daysFromCivil(date.year, date.month, date.day) + kJulianDayNumberOfEpoch, 7, fill);
            break;
        }
    }
    return out;
}

double OracleDateFormat::parse(const std::string& text, double now, const DateLanguage& language) const {
    return DateTextParser(elements_, now, language).parse(text);
}

} // namespace engine::builtins

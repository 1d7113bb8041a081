// Oracle's string-to-date rules: lenient about punctuation, digit counts and an early end of input.
#include "engine/builtins/DateTextParser.h"

#include "engine/builtins/CaseMapping.h"
#include "engine/builtins/Utf8.h"

#include "engine/OraError.h"
#include "engine/builtins/DateTime.h"
#include "engine/builtins/OracleDateFormat.h"

#include <cctype>
#include <cstring>

namespace engine::builtins {

namespace {

constexpr long long kLastJulianDay = 5373484;   // J of 31.12.9999

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
// Letters of any language: the bytes of a multi-byte UTF-8 character count as letters.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    std::u32string x = decodeUtf8(a), y = decodeUtf8(b);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (toUpperCase(x[i]) != toUpperCase(y[i])) return false;
    return true;
}

// An abbreviation as it may be typed: without its closing dot (JANV. as JANV).
std::string undotted(std::string name) {
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

} // namespace

// All per-parse state is reset here, so one parser can read many strings with the same mask. FM
// and FX only flip modes for the elements after them. Example: with mask DD.MM.YYYY, input '15.03'
// stops after the month, so the year comes from the current date.
double DateTextParser::parse(const std::string& text) {
    text_ = text;
    pos_ = 0;
    fill_ = false;
    exact_ = false;
    fields_ = {};
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const auto& element = elements_[i];
        if (element.kind == DateElementKind::FillMode) {
            fill_ = !fill_;
            continue;
        }
        if (element.kind == DateElementKind::ExactMode) {
            exact_ = !exact_;
            continue;
        }
        // Oracle lets the input stop early; what it leaves out takes the defaults.
        if (onlyBlanksLeft()) {
            // Under FX, input that ends before the mask does is an error instead of taking
            // defaults.
            if (exact_) throw oraError(1840);
            break;
        }
        if (element.kind == DateElementKind::Punctuation)
            readPunctuation(element, nextElementReadsLetters(i));
        else
            readElement(element);
    }
    skipBlanks();
    // Anything but blanks left after the last element is rejected.
    if (pos_ < text_.size()) throw oraError(1830);
    return compose();
}

void DateTextParser::readElement(const DateFormatElement& element) {
    int digits = 0;
    switch (element.kind) {
    case DateElementKind::Literal: readLiteral(element); break;
    case DateElementKind::Punctuation: readPunctuation(element, false); break;
    case DateElementKind::FillMode:
    case DateElementKind::ExactMode: break;
    case DateElementKind::Day: fields_.day = readBounded(2, 1, 31, 1847); break;
    // The weekday number is range-checked but not stored, so it has no effect on the composed
    // date.
    case DateElementKind::DayOfWeek: readBounded(1, 1, 7, 1846); break;
    case DateElementKind::DayOfYear: fields_.dayOfYear = readBounded(3, 1, 366, 1848); break;
    case DateElementKind::DayNameShort:
    // Day names are matched but not stored, so they do not check or change the day.
    case DateElementKind::DayName: readDayName(); break;
    case DateElementKind::Month:
        skipBlanks();
        // MM also takes a month name, as Oracle tries MON and MONTH after it.
        if (pos_ < text_.size() && isLetter(text_[pos_]))
            fields_.month = readMonthName();
        else
            fields_.month = readBounded(2, 1, 12, 1843);
        break;
    case DateElementKind::MonthNameShort:
    case DateElementKind::MonthName: fields_.month = readMonthName(); break;
    case DateElementKind::Year4: {
        const long long value = readNumber(4, digits);
        fields_.year = yearFromDigits(value, digits, 4, false);
        break;
    }
    case DateElementKind::RoundYear4:
    case DateElementKind::RoundYear2:
    case DateElementKind::Year2: {
        // YY and RR take four digits as well, as Oracle tries YYYY and RRRR after them.
        const long long value = readNumber(4, digits);
        const bool round = element.kind != DateElementKind::Year2;
        fields_.year = yearFromDigits(value, digits, element.kind == DateElementKind::RoundYear4 ? 4 : 2, round);
        break;
    }
    case DateElementKind::Year3: {
        const long long value = readNumber(3, digits);
        fields_.year = yearFromDigits(value, digits, 3, false);
        break;
    }
    case DateElementKind::Year1: {
        const long long value = readNumber(1, digits);
        fields_.year = yearFromDigits(value, digits, 1, false);
        break;
    }
    case DateElementKind::Hour12: fields_.hour12 = readBounded(2, 1, 12, 1849); break;
    case DateElementKind::Hour24: fields_.hour24 = readBounded(2, 0, 23, 1850); break;
    case DateElementKind::Minute: fields_.minute = readBounded(2, 0, 59, 1851); break;
    case DateElementKind::Second: fields_.second = readBounded(2, 0, 59, 1852); break;
    case DateElementKind::SecondsOfDay: fields_.secondsOfDay = readBounded(5, 0, 86399, 1853); break;
    // the fraction is read and dropped: a value here is kept to the second
    case DateElementKind::Fraction: readNumber(element.text.size() == 3 ? fractionDigits(element) : 9, digits); break;
    case DateElementKind::Meridian: readMeridian(); break;
    case DateElementKind::JulianDay: {
        const long long value = readNumber(7, digits);
        if (value < 1 || value > kLastJulianDay) throw oraError(1854);
        fields_.julianDay = value;
        break;
    }
    }
}

long long DateTextParser::readNumber(int maxDigits, int& digitsRead) {
    if (!exact_) skipBlanks();
    long long value = 0;
    digitsRead = 0;
    // Reading stops at maxDigits even if more digits follow, so 'DDMMYYYY' can read '15032011'
    // with no separators.
    while (digitsRead < maxDigits && pos_ < text_.size() && isDigit(text_[pos_])) {
        value = value * 10 + (text_[pos_] - '0');
        ++pos_;
        ++digitsRead;
    }
    if (digitsRead == 0) throw oraError(1858);
    // Under FX without FM the field must be fully written: DD rejects '5' but accepts '05'.
    if (exact_ && !fill_ && digitsRead != maxDigits) throw oraError(1862);
    return value;
}

int DateTextParser::readBounded(int maxDigits, int low, int high, int errorCode) {
    int digits = 0;
    const long long value = readNumber(maxDigits, digits);
    // The error code is the caller's, so each field reports its own out-of-range error.
    if (value < low || value > high) throw oraError(errorCode);
    return static_cast<int>(value);
}

std::string DateTextParser::readLetters() {
    if (!exact_) skipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && isLetter(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

int DateTextParser::readMonthName() {
    const std::string word = readLetters();
    for (int month = 1; month <= 12; ++month) {
        if (equalsIgnoringCase(word, language_.months[month - 1]) ||
            equalsIgnoringCase(word, undotted(language_.monthsShort[month - 1]))) {
            // A short name that ends in a dot also consumes a typed dot: 'janv.' matches JANV.,
            // and the dot is not left for the next element.
            if (pos_ < text_.size() && text_[pos_] == '.' && std::string(language_.monthsShort[month - 1]).back() == '.') ++pos_;
            return month;
        }
    }
    throw oraError(1843);
}

void DateTextParser::readDayName() {
    const std::string word = readLetters();
    for (int day = 1; day <= 7; ++day) {
        if (equalsIgnoringCase(word, language_.days[day - 1]) || equalsIgnoringCase(word, undotted(language_.daysShort[day - 1]))) {
            if (pos_ < text_.size() && text_[pos_] == '.' && std::string(language_.daysShort[day - 1]).back() == '.') ++pos_;
            return;
        }
    }
    throw oraError(1846);
}

void DateTextParser::readMeridian() {
    if (!exact_) skipBlanks();
    // The dotted forms are tried first, so that 'A.M.' is not read as 'A' followed by leftover
    // text.
    for (const char* spelling : {"A.M.", "P.M.", "AM", "PM"}) {
        const std::size_t n = std::strlen(spelling);
        if (equalsIgnoringCase(text_.substr(pos_, n), spelling)) {
            fields_.pm = spelling[0] == 'P';
            pos_ += n;
            return;
        }
    }
    throw oraError(1855);
}

// FM, FX and punctuation are skipped to find the next element that reads input; only names and
// AM/PM read letters.
bool DateTextParser::nextElementReadsLetters(std::size_t index) const {
    for (std::size_t i = index + 1; i < elements_.size(); ++i) {
        switch (elements_[i].kind) {
        case DateElementKind::FillMode:
        case DateElementKind::ExactMode:
        case DateElementKind::Punctuation: continue;
        case DateElementKind::MonthNameShort:
        case DateElementKind::MonthName:
        case DateElementKind::DayNameShort:
        case DateElementKind::DayName:
        case DateElementKind::Meridian: return true;
        default: return false;
        }
    }
    return false;
}

void DateTextParser::readPunctuation(const DateFormatElement& element, bool lettersMayFollow) {
    if (exact_) {
        // FX requires the mask's punctuation byte for byte.
        if (text_.compare(pos_, element.text.size(), element.text) != 0) throw oraError(1861);
        pos_ += element.text.size();
        return;
    }
    // Any run of punctuation stands for the mask's, and the input may leave it out
    // altogether; a letter here is wrong unless a name comes next ('01JAN2011').
    if (isLetter(text_[pos_]) && !lettersMayFollow) throw oraError(1861);
    while (pos_ < text_.size() && !isDigit(text_[pos_]) && !isLetter(text_[pos_])) ++pos_;
}

void DateTextParser::readLiteral(const DateFormatElement& element) {
    // Literals match without regard to case and with no blank skipping.
    if (!equalsIgnoringCase(text_.substr(pos_, element.text.size()), element.text)) throw oraError(1861);
    pos_ += element.text.size();
}

int DateTextParser::yearFromDigits(long long value, int digitsRead, int maskDigits, bool roundYear) const {
    const int currentYear = fromJulianDay(now_).year;
    int year = static_cast<int>(value);
    // RR with at most two digits: in 2024 (first half of the century) 49 gives 2049 and 75 gives
    // 1975; in 2067, 10 gives 2110 and 80 gives 2080. Four digits typed under RR or RRRR are kept
    // as given.
    if (roundYear && digitsRead <= 2) {
        // RR: the year in the century window nearest to the current year.
        const int century = currentYear / 100 * 100;
        const bool currentInFirstHalf = currentYear % 100 < 50;
        if (value < 50)
            year = century + static_cast<int>(value) + (currentInFirstHalf ? 0 : 100);
        else
            year = century + static_cast<int>(value) - (currentInFirstHalf ? 100 : 0);
    } else if (!roundYear && maskDigits < 4 && digitsRead <= maskDigits) {
        // YY, YYY and Y replace the last digits of the current year.
        int modulus = 1;
        for (int i = 0; i < maskDigits; ++i) modulus *= 10;
        // YY in 2024 with input 7: modulus 100 gives 2000 + 7 = 2007. Typing more digits than the
        // mask has keeps the year as typed.
        year = currentYear / modulus * modulus + static_cast<int>(value);
    }
    // Year 0 is rejected whatever element produced it.
    if (year == 0) throw oraError(1841);
    return year;
}

void DateTextParser::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

bool DateTextParser::onlyBlanksLeft() const {
    for (std::size_t i = pos_; i < text_.size(); ++i)
        if (!isBlank(text_[i])) return false;
    return true;
}

double DateTextParser::compose() const {
    const CivilDateTime now = fromJulianDay(now_);
    CivilDateTime date;
    // Missing year and month come from the current date, and a missing day is 1.
    date.year = fields_.year.value_or(now.year);
    date.month = fields_.month.value_or(now.month);
    date.day = fields_.day.value_or(1);
    // A Julian day overrides year, month and day. Day-of-year comes next, and only otherwise is
    // the day checked against its month.
    if (fields_.julianDay) {
        const CivilDateTime fromJ = fromJulianDay(static_cast<double>(*fields_.julianDay - kJulianDayNumberOfEpoch) + 2440587.5);
        date.year = fromJ.year;
        date.month = fromJ.month;
        date.day = fromJ.day;
    } else if (fields_.dayOfYear) {
        if (*fields_.dayOfYear > (isLeapYear(date.year) ? 366 : 365)) throw oraError(1848);
        int remaining = *fields_.dayOfYear;
        date.month = 1;
        while (remaining > daysInMonth(date.year, date.month)) remaining -= daysInMonth(date.year, date.month++);
        date.day = remaining;
    } else if (date.day > daysInMonth(date.year, date.month)) {
        throw oraError(1839);
    }
    if (fields_.hour24)
        date.hour = *fields_.hour24;
    else if (fields_.hour12)
        date.hour = *fields_.hour12 % 12 + (fields_.pm.value_or(false) ? 12 : 0);
    date.minute = fields_.minute.value_or(0);
    date.second = fields_.second.value_or(0);
    // SSSSS overrides any separate hour, minute and second: 45296 gives 12:34:56.
    if (fields_.secondsOfDay) {
        date.hour = *fields_.secondsOfDay / 3600;
        date.minute = *fields_.secondsOfDay / 60 % 60;
        date.second = *fields_.secondsOfDay % 60;
    }
    return toJulianDay(date);
}

} // namespace engine::builtins

// Writing and reading numbers with Oracle number masks, the subset the tool and its users need.
#include "engine/builtins/OracleNumberFormat.h"

#include "engine/OraError.h"

#include <algorithm>
#include <cctype>

namespace engine::builtins {

namespace {

// Compares the characters of `text` from `pos` on, upper-cased, with `upper`, so `upper` must be
// written in capitals to match; running past the end of `text` is a mismatch rather than an error.
bool startsWithIgnoringCase(const std::string& text, std::size_t pos, const char* upper) {
    for (std::size_t i = 0; upper[i]; ++i)
        if (pos + i >= text.size() || std::toupper(static_cast<unsigned char>(text[pos + i])) != upper[i])
            return false;
    return true;
}

// Strips spaces, tabs, CR and LF from both ends; text made only of these gives an empty string.
std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

// Reads the mask once, left to right, into slot lists and flags that format and parse share. FM
// counts only as the very first two characters, RN only as the whole rest of the mask, and a
// leading S only right after FM. For example "FM990D00" gives fill, integer slots Nine Nine Zero,
// a local decimal point, decimal slots Zero Zero, and width 6.
OracleNumberFormat OracleNumberFormat::compile(const std::string& mask) {
    OracleNumberFormat format;
    std::size_t pos = 0;
    if (startsWithIgnoringCase(mask, pos, "FM")) {
        format.fill_ = true;
        pos += 2;
    }
    const std::size_t bodyStart = pos;
    if (startsWithIgnoringCase(mask, pos, "RN") && pos + 2 == mask.size()) {
        // Only the case of the R decides the case of the numerals: "rn" and "rN" write lower case,
        // "RN" and "Rn" upper case.
        format.roman_ = mask[pos] == 'r' ? 'L' : 'U';
        format.width_ = 15;
        return format;
    }
    if (startsWithIgnoringCase(mask, pos, "S")) {
        format.signPlace_ = SignPlace::LeadingS;
        ++pos;
    }
    while (pos < mask.size()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(mask[pos])));
        const bool atEnd = pos + 1 == mask.size();
        if (c == '9' || c == '0') {
            (format.hasDecimalPoint_ ? format.decimalSlots_ : format.integerSlots_)
                .push_back(c == '9' ? Slot::Nine : Slot::Zero);
        } else if (c == ',' || c == 'G') {
            // A group separator needs a digit before it and no decimal point yet, so ",999" and
            // "9.9,9" both fail.
            if (format.hasDecimalPoint_ || format.integerSlots_.empty()) throw oraError(1481);
            format.integerSlots_.push_back(Slot::Group);
            format.localSeparators_ = format.localSeparators_ || c == 'G';
        } else if (c == '.' || c == 'D') {
            if (format.hasDecimalPoint_) throw oraError(1481);
            format.hasDecimalPoint_ = true;
            format.localSeparators_ = format.localSeparators_ || c == 'D';
        } else if (c == '$' && !format.dollar_ && !format.currency_) {
            format.dollar_ = true;
        } else if (c == 'L' && !format.dollar_ && !format.currency_) {
            format.currency_ = true;
            // L is trailing once any digit slot or the decimal point came before it: "L999" writes
            // the currency first, "999L" writes it last.
            format.currencyTrailing_ = !format.integerSlots_.empty() || format.hasDecimalPoint_;
        } else if (c == 'B' && !format.blankZero_) {
            format.blankZero_ = true;
        } else if (c == 'S' && atEnd && format.signPlace_ == SignPlace::Floating) {
            format.signPlace_ = SignPlace::TrailingS;
        } else if (startsWithIgnoringCase(mask, pos, "MI") && pos + 2 == mask.size() &&
                   format.signPlace_ == SignPlace::Floating) {
            format.signPlace_ = SignPlace::TrailingMinus;
            ++pos;
        } else {
            throw oraError(1481);
        }
        ++pos;
    }
    // Every character after FM counts, sign, $, L and B included: "999,999.99" gives 10. The '#'
    // overflow and the blanks for B use this width.
    format.width_ = mask.size() - bodyStart;
    return format;
}

// Right-aligns the integer digits in the non-group slots; the `leading` slots before them show
// blanks until the first 0 of the mask, then zeros. For mask "0,999" and 42: four slots, two
// digits, so leading is 2, zerosFrom is 0, and the result is "0,042". A separator prints as ','
// only after something was shown and as a blank before that.
std::string OracleNumberFormat::integerPart(const DecimalNumber& rounded, bool& anyDigit) const {
    const std::string& digits = rounded.digits();
    const int integerDigits = rounded.integerDigitCount();
    const int slotCount = static_cast<int>(std::count_if(integerSlots_.begin(), integerSlots_.end(),
                                                         [](Slot s) { return s != Slot::Group; }));
    // A 0 in the mask prints zeros from there on; Oracle also shows a lone 0 for a zero
    // integer part when the mask has no decimals to show instead.
    int zerosFrom = slotCount;
    int slot = 0;
    for (Slot s : integerSlots_) {
        if (s == Slot::Zero) {
            zerosFrom = slot;
            break;
        }
        if (s != Slot::Group) ++slot;
    }
    // With no integer digits and no decimals, the last integer slot is forced to show 0, so mask
    // 999 writes zero as "  0".
    if (integerDigits == 0 && decimalSlots_.empty() && slotCount > 0) zerosFrom = std::min(zerosFrom, slotCount - 1);

    std::string out;
    const int leading = slotCount - integerDigits;
    slot = 0;
    anyDigit = false;
    for (Slot s : integerSlots_) {
        if (s == Slot::Group) {
            out += anyDigit ? ',' : ' ';
            continue;
        }
        if (slot < leading) {
            const bool zero = slot >= zerosFrom;
            out += zero ? '0' : ' ';
            anyDigit = anyDigit || zero;
        } else {
            const int index = slot - leading;
            // Indexes past the end of digits() print as '0'.
            out += index < static_cast<int>(digits.size()) ? digits[index] : '0';
            anyDigit = true;
        }
        ++slot;
    }
    return out;
}

// Takes the decimal digits from pointPosition() onward, one per decimal slot; indexes before the
// start or past the end of digits() give '0'. A mask with a point but no decimal slots still
// returns ".", so "999." writes 5 as "5.".
std::string OracleNumberFormat::decimalPart(const DecimalNumber& rounded) const {
    if (!hasDecimalPoint_) return {};
    const std::string& digits = rounded.digits();
    const int point = rounded.pointPosition();
    std::string decimals;
    for (std::size_t i = 0; i < decimalSlots_.size(); ++i) {
        const long long index = static_cast<long long>(point) + static_cast<long long>(i);
        decimals += index >= 0 && index < static_cast<long long>(digits.size()) ? digits[index] : '0';
    }
    if (fill_) {
        // FM drops the trailing zeros that only 9s asked for (so FM999.99 writes 1 as "1.").
        std::size_t keep = decimals.size();
        while (keep > 0 && decimals[keep - 1] == '0' && decimalSlots_[keep - 1] == Slot::Nine) --keep;
        decimals.resize(keep);
    }
    return "." + decimals;
}

// Roman numerals of 1 to 3999, right-aligned in fifteen positions; '#'s for anything else.
std::string OracleNumberFormat::romanNumeral(const DecimalNumber& value) const {
    // Rounds to an integer and builds n only for non-negative values of at most four integer
    // digits; any other value, and 0 or anything over 3999, prints fifteen '#'. The table is taken
    // greedily from the largest amount, so 1994 becomes M, CM, XC, IV.
    const DecimalNumber rounded = value.roundedTo(0);
    long long n = 0;
    const std::string& digits = rounded.digits();
    if (!rounded.isNegative() && rounded.integerDigitCount() <= 4)
        for (int i = 0; i < rounded.integerDigitCount(); ++i) n = n * 10 + (i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0);
    if (n < 1 || n > 3999) return std::string(15, '#');
    static const std::pair<int, const char*> numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                           {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                           {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string out;
    for (const auto& [amount, letters] : numerals)
        for (; n >= amount; n -= amount) out += letters;
    if (roman_ == 'L')
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fill_ ? out : std::string(15 - out.size(), ' ') + out;
}

// Rounds to the number of decimal slots, then builds digits, applies session separators, adds sign
// and currency, and lets FM trim. Rounding comes before the overflow check, so 999.9 under 999
// rounds to 1000 and overflows.
std::string OracleNumberFormat::format(const DecimalNumber& value, const NumberSymbols& symbols) const {
    if (roman_) return romanNumeral(value);
    if (blankZero_ && value.roundedTo(static_cast<int>(decimalSlots_.size())).isZero())
        return fill_ ? std::string() : std::string(width_, ' ');   // B stands in the sign's place
    const DecimalNumber rounded = value.roundedTo(static_cast<int>(decimalSlots_.size()));
    const auto slotCount = std::count_if(integerSlots_.begin(), integerSlots_.end(),
                                         [](Slot s) { return s != Slot::Group; });
    // One '#' more than the width stands for the sign: 999 on 1000 gives "####".
    if (rounded.integerDigitCount() > slotCount) return std::string(width_ + 1, '#');

    bool anyDigit = false;
    std::string body = integerPart(rounded, anyDigit) + decimalPart(rounded);
    if (localSeparators_)
        for (char& c : body) c = c == ',' ? symbols.group : c == '.' ? symbols.decimal : c;
    const bool negative = rounded.isNegative();

    std::string prefix = dollar_ ? "$" : currency_ && !currencyTrailing_ ? symbols.currency : "";
    std::string suffix = currency_ && currencyTrailing_ ? symbols.currency : "";
    switch (signPlace_) {
    // Floating and MI leave a blank for a positive value, S always writes '+' or '-'; a trailing
    // sign goes after a trailing currency.
    case SignPlace::Floating: prefix.insert(0, negative ? "-" : " "); break;
    case SignPlace::LeadingS: prefix.insert(0, negative ? "-" : "+"); break;
    case SignPlace::TrailingS: suffix += negative ? "-" : "+"; break;
    case SignPlace::TrailingMinus: suffix += negative ? "-" : " "; break;
    }
    // The sign and the dollar float to the first position that shows something.
    const auto firstShown = std::min(body.find_first_not_of(' '), body.size());
    body.insert(firstShown, prefix);
    body += suffix;
    // Trimming both ends also removes the blank sign of a positive value and the blank MI leaves.
    if (fill_) {
        body.erase(0, std::min(body.find_first_not_of(' '), body.size()));
        while (!body.empty() && body.back() == ' ') body.pop_back();
    }
    return body;
}

// Peels the sign, then $ or the currency, off trimmed text, then checks the digits against the
// mask. Any failure gives an empty result rather than an error.
std::optional<DecimalNumber> OracleNumberFormat::parse(const std::string& text, const NumberSymbols& symbols) const {
    std::string rest = trimBlanks(text);
    if (localSeparators_) {
        // the session's characters read as the mask's own , and .
        std::string mapped;
        for (char c : rest) {
            if (c == symbols.group) mapped += ',';
            else if (c == symbols.decimal) mapped += '.';
            else if (c == ',' || c == '.') mapped += '?';
            else mapped += c;
        }
        rest = mapped;
    }
    bool negative = false;
    // A trailing sign is taken only under an S or MI at the end; otherwise a leading sign is read
    // whatever the mask's sign place, so "-5" parses under "999".
    if (!rest.empty() && (signPlace_ == SignPlace::TrailingMinus || signPlace_ == SignPlace::TrailingS) &&
        (rest.back() == '-' || rest.back() == '+')) {
        negative = rest.back() == '-';
        rest.pop_back();
    } else if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.erase(0, 1);
    }
    // The sign comes off first, so "-$5" parses and "$-5" fails. With L the currency is removed at
    // the front and then also at the end.
    if (dollar_ && !rest.empty() && rest.front() == '$') rest.erase(0, 1);
    if (currency_ && rest.rfind(symbols.currency, 0) == 0) rest.erase(0, symbols.currency.size());
    if (currency_ && rest.size() >= symbols.currency.size() &&
        rest.compare(rest.size() - symbols.currency.size(), symbols.currency.size(), symbols.currency) == 0)
        rest.erase(rest.size() - symbols.currency.size());

    const bool hasGroups = std::find(integerSlots_.begin(), integerSlots_.end(), Slot::Group) != integerSlots_.end();
    std::string plain;
    int integerDigits = 0;
    int decimalDigits = 0;
    bool afterPoint = false;
    for (char c : rest) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            plain += c;
            ++(afterPoint ? decimalDigits : integerDigits);
        } else if (c == ',' && hasGroups && !afterPoint) {
            continue;
        } else if (c == '.' && hasDecimalPoint_ && !afterPoint) {
            plain += c;
            afterPoint = true;
        } else {
            return std::nullopt;
        }
    }
    const auto slotCount = std::count_if(integerSlots_.begin(), integerSlots_.end(),
                                         [](Slot s) { return s != Slot::Group; });
    // Fails on text without digits, such as "" or ".", and on more integer or decimal digits than
    // the mask has slots; fewer are accepted.
    if (integerDigits + decimalDigits == 0 || integerDigits > slotCount ||
        decimalDigits > static_cast<int>(decimalSlots_.size()))
        return std::nullopt;
    return DecimalNumber::fromText((negative ? "-" : "") + plain);
}

} // namespace engine::builtins

// An Oracle date mask ('DD.MM.YYYY HH24:MI'): compiled once, then used to write and read dates.
#pragma once

#include "engine/builtins/DateFormatElement.h"
#include "engine/builtins/NlsSettings.h"

#include <string>
#include <vector>

namespace engine::builtins {

class OracleDateFormat {
public:
    // Fails with ORA-01821 "date format not recognized" on an element Oracle does not know.
    static OracleDateFormat compile(const std::string& mask);

    // TO_CHAR(date, mask): month and day names in `language` (the session's NLS_DATE_LANGUAGE).
    std::string format(double julianDay, const DateLanguage& language = americanDateLanguage()) const;

    // TO_DATE(text, mask), lenient as Oracle is: any punctuation stands for any other,
    // numbers may have fewer digits, the input may end early. What the text leaves out
    // defaults to the first day of the current month and year of `now` (a Julian day),
    // and midnight. Fails with ORA-01858, 01861, 01843, 01847, 01830, ... as Oracle does.
    double parse(const std::string& text, double now, const DateLanguage& language = americanDateLanguage()) const;

    const std::vector<DateFormatElement>& elements() const { return elements_; }
    const std::string& mask() const { return mask_; }

private:
    OracleDateFormat(std::string mask, std::vector<DateFormatElement> elements)
        : mask_(std::move(mask)), elements_(std::move(elements)) {}

    std::string mask_;
    std::vector<DateFormatElement> elements_;
};

// English names as Oracle writes them in upper case; index 0 is January / Monday.
const char* monthName(int month);     // 1..12
// How many digits an FF element writes: FF1 .. FF9 say so, FF alone six (TIMESTAMP's default).
int fractionDigits(const DateFormatElement& element);
const char* dayName(int isoDay);      // 1 (Monday) .. 7
std::string applyNameCase(const std::string& upperName, NameCase nameCase);

} // namespace engine::builtins

// Reads a date from text against the elements of a compiled date mask (the TO_DATE half of a mask).
#pragma once

#include "engine/builtins/DateFormatElement.h"
#include "engine/builtins/NlsSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::builtins {

class DateTextParser {
public:
    DateTextParser(const std::vector<DateFormatElement>& elements, double now, const DateLanguage& language)
        : elements_(elements), now_(now), language_(language) {}

    double parse(const std::string& text);   // a Julian day, or an OraError

private:
    struct Fields {
        std::optional<int> year, month, day, dayOfYear, hour12, hour24, minute, second, secondsOfDay;
        std::optional<long long> julianDay;
        std::optional<bool> pm;
    };

    void readElement(const DateFormatElement& element);
    long long readNumber(int maxDigits, int& digitsRead);
    int readBounded(int maxDigits, int low, int high, int errorCode);
    std::string readLetters();
    int readMonthName();
    void readDayName();
    void readMeridian();
    void readPunctuation(const DateFormatElement& element, bool lettersMayFollow);
    bool nextElementReadsLetters(std::size_t index) const;
    void readLiteral(const DateFormatElement& element);
    int yearFromDigits(long long value, int digitsRead, int maskDigits, bool roundYear) const;
    void skipBlanks();
    bool onlyBlanksLeft() const;
    double compose() const;

    const std::vector<DateFormatElement>& elements_;
    double now_;
    const DateLanguage& language_;
    std::string text_;
    std::size_t pos_ = 0;
    bool fill_ = false;
    bool exact_ = false;
    Fields fields_;
};

} // namespace engine::builtins

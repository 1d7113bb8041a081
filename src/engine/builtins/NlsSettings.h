// A session's NLS settings and Oracle's defaults behind them: the date language's month and
// day names, and what a territory implies (date format, decimal and group characters, currency).
#pragma once

#include <string>

namespace engine::builtins {

struct DateLanguage {
    const char* name;
    const char* months[12];
    const char* monthsShort[12];
    const char* days[7];        // Monday first
    const char* daysShort[7];
};

// The names of an NLS_DATE_LANGUAGE (AMERICAN, ENGLISH, GERMAN, SLOVENIAN, FRENCH, ITALIAN ...),
// or null for one the engine does not know.
const DateLanguage* findDateLanguage(const std::string& upperName);
const DateLanguage& americanDateLanguage();

struct NlsSettings {
    std::string language = "AMERICAN";
    std::string territory = "AMERICA";
    std::string dateFormat = "DD-MON-RR";
    std::string dateLanguage = "AMERICAN";
    std::string numericCharacters = ".,";   // decimal character, then group separator
    std::string currency = "$";

    // ALTER SESSION SET NLS_LANGUAGE / NLS_TERRITORY: the parameters they imply follow, as in
    // Oracle. Throw ORA-12705 for a language or territory the engine does not know.
    void setLanguage(const std::string& value);
    void setTerritory(const std::string& value);
    void setDateLanguage(const std::string& value);
    // Two different characters, neither a digit nor + - < >; ORA-12705 otherwise.
    void setNumericCharacters(const std::string& value);

    char decimalCharacter() const { return numericCharacters[0]; }
    char groupCharacter() const { return numericCharacters[1]; }
};

} // namespace engine::builtins

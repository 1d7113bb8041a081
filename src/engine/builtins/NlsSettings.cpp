// Oracle's NLS data for the languages and territories an administrator of the application meets.
#include "engine/builtins/NlsSettings.h"

#include "engine/OraError.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine::builtins {

namespace {

const DateLanguage kLanguages[] = {
    {"AMERICAN",
     {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"},
     {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
     {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"},
     {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}},
    {"GERMAN",
     {"JANUAR", "FEBRUAR", "MÄRZ", "APRIL", "MAI", "JUNI", "JULI", "AUGUST", "SEPTEMBER", "OKTOBER", "NOVEMBER", "DEZEMBER"},
     {"JAN", "FEB", "MÄR", "APR", "MAI", "JUN", "JUL", "AUG", "SEP", "OKT", "NOV", "DEZ"},
     {"MONTAG", "DIENSTAG", "MITTWOCH", "DONNERSTAG", "FREITAG", "SAMSTAG", "SONNTAG"},
     {"MO", "DI", "MI", "DO", "FR", "SA", "SO"}},
    {"SLOVENIAN",
     {"JANUAR", "FEBRUAR", "MAREC", "APRIL", "MAJ", "JUNIJ", "JULIJ", "AVGUST", "SEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"},
     {"JAN", "FEB", "MAR", "APR", "MAJ", "JUN", "JUL", "AVG", "SEP", "OKT", "NOV", "DEC"},
     {"PONEDELJEK", "TOREK", "SREDA", "ČETRTEK", "PETEK", "SOBOTA", "NEDELJA"},
     {"PON", "TOR", "SRE", "ČET", "PET", "SOB", "NED"}},
    {"FRENCH",
     {"JANVIER", "FÉVRIER", "MARS", "AVRIL", "MAI", "JUIN", "JUILLET", "AOÛT", "SEPTEMBRE", "OCTOBRE", "NOVEMBRE", "DÉCEMBRE"},
     {"JANV.", "FÉVR.", "MARS", "AVR.", "MAI", "JUIN", "JUIL.", "AOÛT", "SEPT.", "OCT.", "NOV.", "DÉC."},
     {"LUNDI", "MARDI", "MERCREDI", "JEUDI", "VENDREDI", "SAMEDI", "DIMANCHE"},
     {"LUN.", "MAR.", "MER.", "JEU.", "VEN.", "SAM.", "DIM."}},
    {"ITALIAN",
     {"GENNAIO", "FEBBRAIO", "MARZO", "APRILE", "MAGGIO", "GIUGNO", "LUGLIO", "AGOSTO", "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE"},
     {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"},
     {"LUNEDÌ", "MARTEDÌ", "MERCOLEDÌ", "GIOVEDÌ", "VENERDÌ", "SABATO", "DOMENICA"},
     {"LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"}},
};

struct Territory {
    const char* name;
    const char* dateFormat;
    const char* numericCharacters;
    const char* currency;
};

const Territory kTerritories[] = {
    {"AMERICA", "DD-MON-RR", ".,", "$"},
    {"UNITED KINGDOM", "DD-MON-RR", ".,", "£"},
    {"GERMANY", "DD.MM.RR", ",.", "€"},
    {"AUSTRIA", "DD.MM.RR", ",.", "€"},
    {"SLOVENIA", "DD.MM.RR", ",.", "€"},
    {"CROATIA", "DD.MM.RR", ",.", "kn"},
    {"FRANCE", "DD/MM/RR", ", ", "€"},
    {"ITALY", "DD-MON-RR", ",.", "€"},
};

struct Language {
    const char* name;
    const char* dateLanguage;
    const char* territory;
};

const Language kLanguageDefaults[] = {
    {"AMERICAN", "AMERICAN", "AMERICA"}, {"ENGLISH", "ENGLISH", "UNITED KINGDOM"}, {"GERMAN", "GERMAN", "GERMANY"},
    {"SLOVENIAN", "SLOVENIAN", "SLOVENIA"}, {"FRENCH", "FRENCH", "FRANCE"},       {"ITALIAN", "ITALIAN", "ITALY"},
};

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

[[noreturn]] void unknownSetting() {
    throw oraError(12705, "Cannot access NLS data files or invalid environment specified");
}

} // namespace

const DateLanguage& americanDateLanguage() { return kLanguages[0]; }

const DateLanguage* findDateLanguage(const std::string& upperName) {
    // ENGLISH writes dates as AMERICAN does
    const std::string name = upperName == "ENGLISH" ? "AMERICAN" : upperName;
    for (const auto& l : kLanguages)
        if (name == l.name) return &l;
    return nullptr;
}

void NlsSettings::setLanguage(const std::string& value) {
    const std::string name = upper(value);
    for (const auto& l : kLanguageDefaults) {
        if (name != l.name) continue;
        language = l.name;
        dateLanguage = l.dateLanguage;
        return;
    }
    unknownSetting();
}

void NlsSettings::setTerritory(const std::string& value) {
    const std::string name = upper(value);
    for (const auto& t : kTerritories) {
        if (name != t.name) continue;
        territory = t.name;
        dateFormat = t.dateFormat;
        numericCharacters = t.numericCharacters;
        currency = t.currency;
        return;
    }
    unknownSetting();
}

void NlsSettings::setDateLanguage(const std::string& value) {
    const std::string name = upper(value);
    if (!findDateLanguage(name)) unknownSetting();
    dateLanguage = name;
}

void NlsSettings::setNumericCharacters(const std::string& value) {
    if (value.size() != 2 || value[0] == value[1]) unknownSetting();
    for (char c : value)
        if (std::isdigit(static_cast<unsigned char>(c)) || std::strchr("+-<>", c)) unknownSetting();
    numericCharacters = value;
}

} // namespace engine::builtins

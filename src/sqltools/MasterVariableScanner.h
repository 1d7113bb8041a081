// Finds the input variables of a master query: ":I..." for whole numbers and ":S..." for texts.
#pragma once

#include <QStringList>

namespace sqltools {

class MasterVariableScanner {
public:
    static constexpr int kMaxVariables = 3;

    enum class Outcome {
        Ok,
        WrongLetter,   // ":" followed by something other than I or S (also a time mask's HH24:MI)
        TooMany,       // a fourth distinct variable
    };

    struct Result {
        Outcome outcome = Outcome::Ok;
        QStringList names;   // upper-cased, each once, in the order of their first use
    };

    // A name is I or S followed by letters, digits and "_"; any other character ends it.
    static Result scan(const QString& query);
};

} // namespace sqltools

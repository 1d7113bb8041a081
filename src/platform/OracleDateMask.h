// Turns an Oracle date mask (DD.MM.YYYY HH24:MI:SS) into the same pattern in the class library's tokens.
#pragma once

#include <QString>

namespace platform {

class OracleDateMask {
public:
    struct Conversion {
        QString pattern; // the class library's form, for a DateTimeFormat with '/' and ':' separators
        QString refusal; // why the mask cannot be shown that way; empty when it can

        bool ok() const { return refusal.isEmpty(); }
    };

    // DD -> dd, MM -> mm, MON -> mmm, MONTH -> mmmm, DY -> ddd, DAY -> dddd, YYYY/RRRR -> yyyy,
    // YY/RR -> yy, HH24 -> hh, HH/HH12 -> hh with am/pm (the mask must have AM or PM), MI -> nn,
    // SS -> ss, AM/PM/A.M./P.M. -> am/pm in the mask's case, FM drops leading zeros of what
    // follows (until the next FM), FX is accepted, "text" and punctuation are kept. Anything
    // else (D, DDD, J, Q, WW, SSSSS, BC, ...) is refused.
    static Conversion convert(const QString& mask);
};

} // namespace platform

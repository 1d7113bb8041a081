// What the SQL functions need to know of the session that runs the statement.
#pragma once

#include "engine/builtins/NlsSettings.h"

#include <cstdint>
#include <string>

namespace engine::builtins {

class FunctionHost {
public:
    virtual ~FunctionHost() = default;
    virtual std::string nlsDateFormat() = 0;   // the running session's NLS_DATE_FORMAT
    virtual double now() = 0;                  // SYSDATE as a Julian day (the clock tests may fix)
    virtual std::string user() = 0;            // USER
    virtual std::int64_t uid() = 0;            // UID
    virtual std::string userenv(const std::string& parameter) = 0;  // USERENV('SESSIONID') ...
    // SYS_CONTEXT of a namespace other than USERENV (names upper-cased); empty when not set.
    virtual std::string applicationContext(const std::string& space, const std::string& attribute) {
        (void)space, (void)attribute;
        return {};
    }
    // The running session's other NLS settings (date language, numeric characters, currency).
    virtual NlsSettings nlsSettings() { return {}; }
    // Its decimal character alone: implicit conversions between text and numbers ask it often.
    virtual char decimalCharacter() { return '.'; }
    // Whether the running session was asked to break: long work inside a function polls it.
    virtual bool breakRequested() { return false; }
};

} // namespace engine::builtins

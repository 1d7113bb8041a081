// An error travelling through running PL/SQL: the Oracle error, the user-defined exception it
// stands for, and the "ORA-06512: at ..." lines it gathers as it leaves each unit.
#pragma once

#include "engine/OraError.h"

#include <string>

namespace engine::plsql {

struct ExceptionDecl;

class PlError : public OraError {
public:
    explicit PlError(const OraError& error) : OraError(error) {}
    PlError(int code, std::string message, const ExceptionDecl* user = nullptr)
        : OraError(code, std::move(message)), user_(user) {}

    const ExceptionDecl* user() const { return user_; }
    const std::string& stack() const { return stack_; }
    void addStackLine(const std::string& unit, int line) {
        stack_ += "\nORA-06512: at " + (unit.empty() ? std::string() : "\"" + unit + "\", ") + "line " + std::to_string(line);
    }
    // What the client sees: the message, then the stack.
    OraError forClient() const {
        std::string text = user_ && code() == 1 ? std::string("ORA-06510: PL/SQL: unhandled user-defined exception") : message();
        return OraError(user_ && code() == 1 ? 6510 : code(), text + stack_, offset());
    }

private:
    const ExceptionDecl* user_ = nullptr;
    std::string stack_;
};

// SQLCODE as PL/SQL reports it for an error: +100 for NO_DATA_FOUND, 1 for user exceptions.
inline int sqlcodeOf(const OraError& e) {
    if (e.code() == 1403) return 100;
    if (auto* p = dynamic_cast<const PlError*>(&e); p && p->user() && e.code() == 1) return 1;
    return -e.code();
}

// The Oracle code behind a predefined exception name, or 0.
int predefinedExceptionCode(const std::string& name);

} // namespace engine::plsql

// One call of a registered SQL function: its arguments with Oracle's implicit conversions.
#pragma once

#include "engine/Value.h"
#include "engine/builtins/FunctionHost.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine::builtins {

class OracleDateFormat;

class SqlFunctionCall {
public:
    SqlFunctionCall(sqlite3_context* context, int argc, sqlite3_value** argv, FunctionHost& host)
        : context_(context), argc_(argc), argv_(argv), host_(host) {}
    // A call made straight from PL/SQL with its argument values, without a statement around it:
    // nothing compiled from an argument is kept.
    SqlFunctionCall(std::span<const Value> arguments, FunctionHost& host)
        : argc_(static_cast<int>(arguments.size())), values_(arguments.data()), host_(host) {}

    int argumentCount() const { return argc_; }
    bool has(int index) const { return index < argc_; }
    bool isNull(int index) const;       // also true for an absent argument
    bool anyNull() const;

    Value value(int index) const;       // as SQLite holds it
    // A character argument: numbers are written as Oracle writes them.
    std::string text(int index) const;
    // The same without a copy where the argument is text already: valid while the call lasts,
    // or while `scratch` does when the argument had to be written as text into it.
    std::string_view textView(int index, std::string& scratch) const;
    bool isBlob(int index) const;
    // A numeric argument: numeric text is converted (ORA-01722 otherwise).
    Value number(int index) const;
    double real(int index) const;
    std::int64_t integer(int index) const;   // truncated toward zero, as Oracle does for counts
    // A DATE argument: a Julian day; text is read with the session's NLS_DATE_FORMAT.
    double date(int index) const;

    // The mask in argument `index`, compiled once per statement when the argument is constant.
    std::shared_ptr<const OracleDateFormat> dateFormat(int index) const;
    std::string nlsDateFormat() const { return host_.nlsDateFormat(); }

    // Something compiled from the constant argument `index`, kept by SQLite while that argument
    // stays the same constant; null when nothing is kept.
    std::shared_ptr<const void> compiledArgument(int index) const;
    void keepCompiledArgument(int index, std::shared_ptr<const void> compiled) const;

    FunctionHost& host() const { return host_; }

private:
    sqlite3_context* context_ = nullptr;
    int argc_;
    sqlite3_value** argv_ = nullptr;
    const Value* values_ = nullptr;
    FunctionHost& host_;
};

// A function's body: returns its result, or throws OraError.
using ScalarFunction = Value (*)(SqlFunctionCall&);

struct SqlFunctionSpec {
    const char* name;
    int minArgs;
    int maxArgs;          // -1: any number from minArgs on
    bool deterministic;   // false when the result depends on the session or the clock
    ScalarFunction body;
};

// Registers each spec once per accepted argument count, with `host` as its user data.
void registerScalarFunctions(sqlite3* db, FunctionHost& host, std::span<const SqlFunctionSpec> specs);

} // namespace engine::builtins

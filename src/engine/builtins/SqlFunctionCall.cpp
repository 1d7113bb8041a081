// Argument conversion and the bridge between SQLite's C callbacks and our function bodies.
#include "engine/builtins/SqlFunctionCall.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/sqlite/SqliteStatement.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>

namespace engine::builtins {

namespace {

struct Registration {
    FunctionHost* host;
    ScalarFunction body;
};

void invoke(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* registration = static_cast<Registration*>(sqlite3_user_data(context));
    try {
        SqlFunctionCall call(context, argc, argv, *registration->host);
        sqlite::setResult(context, registration->body(call));
    } catch (const OraError& e) {
        sqlite3_result_error(context, e.message().c_str(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

void destroyRegistration(void* registration) {
    delete static_cast<Registration*>(registration);
}

std::string hexOf(const unsigned char* bytes, int size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

void deleteSharedDateFormat(void* format) {
    delete static_cast<std::shared_ptr<const OracleDateFormat>*>(format);
}

} // namespace

bool SqlFunctionCall::isNull(int index) const {
    if (index >= argc_) return true;
    if (values_) return values_[index].isNull();
    const int type = sqlite3_value_type(argv_[index]);
    // An empty text is NULL to Oracle, should one ever reach a function.
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(argv_[index]) == 0);
}

bool SqlFunctionCall::anyNull() const {
    for (int i = 0; i < argc_; ++i)
        if (isNull(i)) return true;
    return false;
}

Value SqlFunctionCall::value(int index) const {
    if (isNull(index)) return Value::null();
    if (values_) return values_[index];
    return sqlite::valueOf(argv_[index]);
}

bool SqlFunctionCall::isBlob(int index) const {
    if (index >= argc_) return false;
    if (values_) return values_[index].isBlob();
    return sqlite3_value_type(argv_[index]) == SQLITE_BLOB;
}

std::string_view SqlFunctionCall::textView(int index, std::string& scratch) const {
    if (index < argc_) {
        if (values_ && values_[index].isText()) return values_[index].asText();
        if (!values_ && sqlite3_value_type(argv_[index]) == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv_[index]));
            return {p, static_cast<std::size_t>(sqlite3_value_bytes(argv_[index]))};
        }
    }
    scratch = text(index);
    return scratch;
}

std::string SqlFunctionCall::text(int index) const {
    if (index >= argc_) return {};
    if (values_) {
        const Value& v = values_[index];
        if (v.isInteger()) return numberToText(v.asInteger());
        if (v.isReal()) return numberToText(v, host_.decimalCharacter());
        if (v.isText()) return v.asText();
        if (v.isBlob()) return hexOf(v.asBlob().bytes.data(), static_cast<int>(v.asBlob().bytes.size()));
        return {};
    }
    sqlite3_value* v = argv_[index];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return numberToText(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return numberToText(Value::real(sqlite3_value_double(v)), host_.decimalCharacter());
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v)));
    }
    case SQLITE_BLOB: {
        // A RAW becomes its hexadecimal text, as in Oracle.
        const auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
        return hexOf(p, sqlite3_value_bytes(v));
    }
    default: return {};
    }
}

Value SqlFunctionCall::number(int index) const {
    if (isNull(index)) return Value::null();
    if (values_) {
        const Value& v = values_[index];
        if (v.isNumeric()) return v;
        if (v.isBlob()) throw oraError(932, "expected NUMBER got BINARY");
        auto converted = textToNumber(v.asText(), host_.decimalCharacter());
        if (!converted) throw oraError(1722);
        return *converted;
    }
    sqlite3_value* v = argv_[index];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Value::real(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        auto converted = textToNumber(text(index), host_.decimalCharacter());
        if (!converted) throw oraError(1722);
        return *converted;
    }
    case SQLITE_BLOB: throw oraError(932, "expected NUMBER got BINARY");
    default: return Value::null();
    }
}

double SqlFunctionCall::real(int index) const {
    // Counts and positions are mostly stored numbers, read without building a value on the way.
    if (!values_ && index < argc_) {
        const int type = sqlite3_value_type(argv_[index]);
        if (type == SQLITE_INTEGER) return static_cast<double>(sqlite3_value_int64(argv_[index]));
        if (type == SQLITE_FLOAT) return sqlite3_value_double(argv_[index]);
    }
    return number(index).asReal();
}

std::int64_t SqlFunctionCall::integer(int index) const {
    if (!values_ && index < argc_ && sqlite3_value_type(argv_[index]) == SQLITE_INTEGER)
        return sqlite3_value_int64(argv_[index]);
    const Value n = number(index);
    if (n.isInteger()) return n.asInteger();
    const double d = std::trunc(n.asReal());
    if (d >= 9.2e18) return INT64_MAX;
    if (d <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

double SqlFunctionCall::date(int index) const {
    if (index >= argc_) return 0;
    if (values_) {
        const Value& v = values_[index];
        if (v.isNumeric()) return v.asReal();
        if (v.isBlob()) throw oraError(932, "expected DATE got BINARY");
        if (v.isNull()) return 0;
        return OracleDateFormat::compile(host_.nlsDateFormat()).parse(v.asText(), host_.now());
    }
    sqlite3_value* v = argv_[index];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: return OracleDateFormat::compile(host_.nlsDateFormat()).parse(text(index), host_.now());
    case SQLITE_BLOB: throw oraError(932, "expected DATE got BINARY");
    default: return 0;
    }
}

std::shared_ptr<const OracleDateFormat> SqlFunctionCall::dateFormat(int index) const {
    using Shared = std::shared_ptr<const OracleDateFormat>;
    if (!context_) return std::make_shared<const OracleDateFormat>(OracleDateFormat::compile(text(index)));
    if (auto* cached = static_cast<Shared*>(sqlite3_get_auxdata(context_, index))) return *cached;
    auto compiled = std::make_shared<const OracleDateFormat>(OracleDateFormat::compile(text(index)));
    // SQLite keeps the copy while the argument stays the same constant and may drop it
    // at any time, even at once; the returned pointer lives on regardless.
    sqlite3_set_auxdata(context_, index, new Shared(compiled), deleteSharedDateFormat);
    return compiled;
}

namespace {

void deleteShared(void* p) {
    delete static_cast<std::shared_ptr<const void>*>(p);
}

} // namespace

std::shared_ptr<const void> SqlFunctionCall::compiledArgument(int index) const {
    if (!context_) return nullptr;
    if (auto* cached = static_cast<std::shared_ptr<const void>*>(sqlite3_get_auxdata(context_, index))) return *cached;
    return nullptr;
}

void SqlFunctionCall::keepCompiledArgument(int index, std::shared_ptr<const void> compiled) const {
    if (!context_) return;
    sqlite3_set_auxdata(context_, index, new std::shared_ptr<const void>(std::move(compiled)), deleteShared);
}

void registerScalarFunctions(sqlite3* db, FunctionHost& host, std::span<const SqlFunctionSpec> specs) {
    for (const auto& spec : specs) {
        const int last = spec.maxArgs < 0 ? spec.minArgs : spec.maxArgs;
        for (int argc = spec.minArgs; argc <= last; ++argc) {
            const int sqliteArgc = spec.maxArgs < 0 ? -1 : argc;
            const int flags = SQLITE_UTF8 | (spec.deterministic ? SQLITE_DETERMINISTIC : 0);
            auto* registration = new Registration{&host, spec.body};
            const int rc = sqlite3_create_function_v2(db, spec.name, sqliteArgc, flags, registration, invoke,
                                                      nullptr, nullptr, destroyRegistration);
            if (rc != SQLITE_OK) throw std::runtime_error(std::string("cannot register ") + spec.name);
        }
    }
}

} // namespace engine::builtins

// TO_CHAR, TO_DATE, TO_NUMBER and the implicit text-to-number conversion the compiler inserts.
#include "engine/OraError.h"
#include "engine/builtins/DecimalNumber.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/builtins/OracleNumberFormat.h"
#include "engine/builtins/SqlFunctionFamilies.h"

namespace engine::builtins {

namespace {

// The mask in argument `index`, or the session's NLS_DATE_FORMAT when it is absent or NULL.
std::shared_ptr<const OracleDateFormat> dateMask(SqlFunctionCall& call, int index) {
    if (call.isNull(index)) return std::make_shared<const OracleDateFormat>(OracleDateFormat::compile(call.nlsDateFormat()));
    return call.dateFormat(index);
}

Value toCharDate(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const double date = call.date(0);
    return Value::text(dateMask(call, 1)->format(date));
}

Value toCharNumber(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    if (call.isNull(1)) return Value::text(numberToText(call.number(0)));
    return Value::text(OracleNumberFormat::compile(call.text(1)).format(DecimalNumber::fromNumber(call.number(0))));
}

Value toDate(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value argument = call.value(0);
    if (argument.isNumeric()) return Value::date(argument.asReal());
    return Value::date(dateMask(call, 1)->parse(call.text(0), call.host().now()));
}

Value toNumber(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    if (call.value(0).isNumeric() || call.isNull(1)) return call.number(0);
    const auto parsed = OracleNumberFormat::compile(call.text(1)).parse(call.text(0));
    if (!parsed) throw oraError(1722);
    return storedNumber(*parsed);
}

Value textToNumberImplicit(SqlFunctionCall& call) {
    return call.number(0);
}

// A third argument, Oracle's NLS parameters, is accepted and ignored: the session's
// settings are the only ones there are.
const SqlFunctionSpec kSpecs[] = {
    // Dates depend on the session (NLS_DATE_FORMAT, the current month for TO_DATE's defaults).
    {"ORA_TO_CHAR_DATE", 1, 3, false, toCharDate},
    {"ORA_TO_DATE", 1, 3, false, toDate},
    {"ORA_TO_CHAR_NUMBER", 1, 3, true, toCharNumber},
    {"ORA_TO_NUMBER", 1, 3, true, toNumber},
    {"ORA_TEXT_TO_NUMBER", 1, 1, true, textToNumberImplicit},
};

} // namespace

std::span<const SqlFunctionSpec> conversionFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins

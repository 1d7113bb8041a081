// TO_CHAR, TO_DATE, TO_NUMBER and the implicit text-to-number conversion the compiler inserts.
#include "engine/OraError.h"
#include "engine/builtins/DecimalNumber.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/builtins/OracleNumberFormat.h"
#include "engine/builtins/SqlFunctionFamilies.h"

#include <algorithm>
#include <cctype>

namespace engine::builtins {

namespace {

// The mask in argument `index`, or the session's NLS_DATE_FORMAT when it is absent or NULL.
std::shared_ptr<const OracleDateFormat> dateMask(SqlFunctionCall& call, int index) {
    if (call.isNull(index)) return std::make_shared<const OracleDateFormat>(OracleDateFormat::compile(call.nlsDateFormat()));
    return call.dateFormat(index);
}

// The date language: the session's, or the one a third argument names ('NLS_DATE_LANGUAGE = GERMAN').
const DateLanguage& dateLanguage(SqlFunctionCall& call, int index) {
    // The session's date language is used unless a non-NULL third argument overrides it.
    std::string name = call.host().nlsSettings().dateLanguage;
    if (call.has(index) && !call.isNull(index)) {
        std::string parameter = call.text(index);
        // The whole parameter is uppercased, so 'nls_date_language = German' yields key
        // NLS_DATE_LANGUAGE and name GERMAN.
        std::transform(parameter.begin(), parameter.end(), parameter.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        auto eq = parameter.find('=');
        // Without an '=' the key is empty, and the check below rejects it.
        std::string key = parameter.substr(0, eq == std::string::npos ? 0 : eq);
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        if (eq == std::string::npos || key != "NLS_DATE_LANGUAGE") throw oraError(12702, "invalid NLS parameter string used in SQL function");
        name = parameter.substr(eq + 1);
        // Blanks and quotes around the value are stripped, so 'GERMAN' and "GERMAN" both become
        // GERMAN.
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\'' || c == '"'; }), name.end());
    }
    const DateLanguage* language = findDateLanguage(name);
    // An unknown language raises the same ORA-12702 as a malformed parameter string.
    if (!language) throw oraError(12702, "invalid NLS parameter string used in SQL function");
    return *language;
}

NumberSymbols numberSymbols(SqlFunctionCall& call) {
    const NlsSettings nls = call.host().nlsSettings();
    // Decimal and group characters and the currency symbol come from the session's NLS settings.
    return NumberSymbols{nls.decimalCharacter(), nls.groupCharacter(), nls.currency};
}

Value toCharDate(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const double date = call.date(0);
    return Value::text(dateMask(call, 1)->format(date, dateLanguage(call, 2)));
}

Value toCharNumber(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    // Without a mask the number is written in its default text form, using the session's decimal
    // character.
    if (call.isNull(1)) return Value::text(numberToText(call.number(0), call.host().decimalCharacter()));
    return Value::text(OracleNumberFormat::compile(call.text(1)).format(DecimalNumber::fromNumber(call.number(0)), numberSymbols(call)));
}

Value toDate(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value argument = call.value(0);
    // A numeric argument is taken as a date value as it stands, and no mask is applied.
    if (argument.isNumeric()) return Value::date(argument.asReal());
    // The current date is passed so that fields the input leaves out can take their defaults from
    // it.
    return Value::date(dateMask(call, 1)->parse(call.text(0), call.host().now(), dateLanguage(call, 2)));
}

Value toNumber(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    // Numbers pass through unchanged, and text without a mask is converted by call.number.
    if (call.value(0).isNumeric() || call.isNull(1)) return call.number(0);
    const auto parsed = OracleNumberFormat::compile(call.text(1)).parse(call.text(0), numberSymbols(call));
    // Text that does not fit the mask raises ORA-01722.
    if (!parsed) throw oraError(1722);
    return storedNumber(*parsed);
}

Value textToNumberImplicit(SqlFunctionCall& call) {
    return call.number(0);
}

// A third argument of TO_CHAR and TO_DATE may name the date language; TO_NUMBER's is ignored.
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

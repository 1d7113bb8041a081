/*
 * Creates the error-log table for a DML table. The given name is split into owner and table. The
 * DML table is described through SELECT *, and a CREATE TABLE is built with the five ORA_ERR
 * columns followed by one column per DML column, typed by logColumnType, then run. nameOf applies
 * Oracle's case rule to each name, and quoted re-quotes it, so the generated SQL keeps each name's
 * exact case. A column of an unsupported type is skipped or raises ORA-20069, depending on
 * SKIP_UNSUPPORTED.
 */
#include "engine/plsql/builtins/DbmsErrlog.h"

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <cctype>

namespace engine::plsql {

namespace {

// A name as Oracle reads it: upper-cased unless it is in double quotes.
std::string nameOf(std::string part) {
    // A quoted part loses its outer quotes and keeps its case. Anything else is upper-cased.
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"') return part.substr(1, part.size() - 2);
    for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return part;
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    // Embedded double quotes are doubled, so the name survives inside the quoted identifier.
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// [owner.]name, either part possibly quoted
std::pair<std::string, std::string> splitName(const std::string& text) {
    // Dots inside quotes do not split. "a.b".c gives owner a.b and table C. Only the first
    // unquoted dot splits, and without one the owner is empty.
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') inQuotes = !inQuotes;
        else if (text[i] == '.' && !inQuotes) return {nameOf(text.substr(0, i)), nameOf(text.substr(i + 1))};
    }
    return {std::string(), nameOf(text)};
}

// The column type the log keeps a DML column's value in, or empty when it cannot keep it.
std::string logColumnType(OraType type) {
    switch (type) {
    case OraType::Raw: return "RAW(2000)";
    case OraType::Long:
    case OraType::LongRaw:
    case OraType::Clob:
    case OraType::Blob: return {};
    // Every other type is logged as VARCHAR2(4000).
    default: return "VARCHAR2(4000)";
    }
}

} // namespace

DbmsErrlog::DbmsErrlog() {
    members_ = {
        {"CREATE_ERROR_LOG",
         {inParam("DML_TABLE_NAME", OraType::Varchar2), inParam("ERR_LOG_TABLE_NAME", OraType::Varchar2, Value()),
          inParam("ERR_LOG_TABLE_OWNER", OraType::Varchar2, Value()), inParam("ERR_LOG_TABLE_SPACE", OraType::Varchar2, Value()),
          inParam("SKIP_UNSUPPORTED", OraType::Boolean, Value::integer(0))},
         std::nullopt},
    };
}

Value DbmsErrlog::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    if (member.name != "CREATE_ERROR_LOG") throw unimplemented("DBMS_ERRLOG." + member.name);
    auto [owner, table] = splitName(textArgument(args[0]));
    const std::string dmlTable = (owner.empty() ? std::string() : quoted(owner) + ".") + quoted(table);
    BindSet none;
    // The SELECT * is only described, to learn the DML table's column names and types.
    auto columns = context.describeText("SELECT * FROM " + dmlTable, none);
    // ERR$_ and the first 25 characters of the DML table's name, in the DML table's schema
    std::string logName = args[1].isNull() ? "ERR$_" + table.substr(0, 25) : splitName(textArgument(args[1])).second;
    // By default the log table goes in the DML table's schema. An empty owner leaves the name
    // unqualified.
    std::string logOwner = args[2].isNull() ? owner : nameOf(textArgument(args[2]));
    // A NULL SKIP_UNSUPPORTED counts as FALSE.
    const bool skipUnsupported = integerArgument(args[4]).value_or(0) != 0;
    std::string text = "CREATE TABLE " + (logOwner.empty() ? std::string() : quoted(logOwner) + ".") + quoted(logName) +
                       " (ORA_ERR_NUMBER$ NUMBER, ORA_ERR_MESG$ VARCHAR2(2000), ORA_ERR_ROWID$ UROWID(4000), "
                       "ORA_ERR_OPTYP$ VARCHAR2(2), ORA_ERR_TAG$ VARCHAR2(2000)";
    for (const auto& c : columns) {
        std::string type = logColumnType(c.type);
        if (type.empty()) {
            if (skipUnsupported) continue;
            throw oraError(20069, "Unsupported column type(s) found: " + c.name);
        }
        text += ", " + quoted(c.name) + " " + type;
    }
    text += ")";
    context.executeText(text, none);
    // The member is a procedure, declared with no return type, so it returns NULL.
    return Value();
}

} // namespace engine::plsql

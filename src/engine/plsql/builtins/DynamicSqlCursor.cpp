// DBMS_SQL's cursor life cycle with Oracle's errors for calls out of order.
#include "engine/plsql/builtins/DynamicSqlCursor.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/builtins/Utf8.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/sql/Lexer.h"
#include "engine/sql/StatementClassifier.h"

#include <algorithm>
#include <cctype>

namespace engine::plsql {

namespace {

enum class Family { Number, Date, Text };

// BOOLEAN counts as a number. Every other type except DATE, including LONG, RAW and CLOB, counts
// as text.
Family familyOf(OraType type) {
    if (type == OraType::Number || type == OraType::Boolean) return Family::Number;
    if (type == OraType::Date) return Family::Date;
    return Family::Text;
}

// ORA-06562 is raised when the defined or bound type and the caller's variable fall in different
// families.
OraError typeMismatch() {
    return oraError(6562, "type of out argument must match type of column or bind variable");
}

// A fetched value converted as Oracle converts it into a defined variable of another type.
Value convert(const Value& value, OraType sourceType, Family target, const ConversionContext& session) {
    // A NULL passes unchanged into any target family.
    if (value.isNull()) return value;
    Family source = familyOf(sourceType);
    if (source == target) return value;
    switch (target) {
    case Family::Text:
        return Value::text(source == Family::Date ? dateText(value, session) : textArgument(value));
    case Family::Number:
        // DATE to NUMBER raises ORA-00932. Text that textToNumber cannot read raises ORA-01722.
        if (source == Family::Date) throw oraError(932, "expected NUMBER got DATE");
        if (value.isNumeric()) return value;
        if (auto number = builtins::textToNumber(textArgument(value))) return *number;
        throw oraError(1722);
    case Family::Date:
        if (source == Family::Number) throw oraError(932, "expected DATE got NUMBER");
        if (value.isNumeric()) return value;
        // Text is parsed with the session's NLS_DATE_FORMAT, and session.now is passed to the
        // parser.
        return Value::date(builtins::OracleDateFormat::compile(session.nlsDateFormat)
                               .parse(textArgument(value), session.now));
    }
    return value;
}

std::set<std::string> placeholdersOf(const std::string& text) {
    // Only Bind tokens are collected, into a set, so a placeholder used twice counts once.
    std::set<std::string> names;
    for (const auto& token : sql::Lexer::tokenize(text))
        if (token.kind == sql::TokenKind::Bind) names.insert(token.text);
    return names;
}

} // namespace

void DynamicSqlCursor::parse(BuiltinContext& session, const std::string& text) {
    // Everything is cleared first, so a failure in classification, DDL or describe leaves the
    // cursor unparsed and later calls get ORA-01003.
    text_.clear();
    parsed_ = false;
    binds_.clear();
    placeholders_.clear();
    defines_.clear();
    longDefines_.clear();
    columns_.clear();
    rows_.reset();
    row_.clear();
    hasRow_ = false;
    arrayBinds_.clear();
    arrayDefines_.clear();
    batch_.clear();

    kind_ = sql::classifyStatement(text);
    placeholders_ = placeholdersOf(text);
    // DDL runs here with no binds. execute returns 0 for DDL, so it never runs twice.
    if (kind_ == StatementKind::Ddl) {
        BindSet none;
        session.executeText(text, none);
    } else if (kind_ == StatementKind::Query) {
        try {
            // binds_ is empty at this point. On ORA-01008, columns_ stays empty, so define accepts
            // any positive position and describe tries again later.
            columns_ = session.describeText(text, binds_);
        } catch (const OraError& e) {
            // Binds come after PARSE; a query that needs them is checked again at EXECUTE.
            if (e.code() != 1008) throw;
        }
    }
    // The text is stored and parsed_ is set only after every step above succeeds.
    text_ = text;
    parsed_ = true;
}

std::string DynamicSqlCursor::placeholder(const std::string& name) const {
    if (!parsed_) throw oraError(1003, "no statement parsed");
    std::string key = name;
    // ':x', 'x' and ':X' all become 'X'. A name the statement lacks raises ORA-01006.
    if (!key.empty() && key[0] == ':') key.erase(0, 1);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    if (!placeholders_.count(key)) throw oraError(1006, "bind variable does not exist");
    return key;
}

void DynamicSqlCursor::bind(const std::string& name, OraType type, const Value& value, int maxSize) {
    auto& variable = binds_.declare(placeholder(name), type, maxSize);
    variable.value = value;
}

void DynamicSqlCursor::define(int position, OraType type) {
    if (!parsed_) throw oraError(1003, "no statement parsed");
    if (kind_ != StatementKind::Query) throw oraError(1007, "variable not in select list");
    // Positions are checked against the columns only when these are known. Otherwise a bad
    // position surfaces later in columnValue as ORA-01007.
    if (position < 1 || (!columns_.empty() && position > static_cast<int>(columns_.size())))
        throw oraError(1007, "variable not in select list");
    defines_[position] = type;
}

void DynamicSqlCursor::defineLong(int position) {
    // Goes through define, so it gets the same checks, and LONG falls in the text family.
    define(position, OraType::Long);
    longDefines_.insert(position);
}

long long DynamicSqlCursor::execute(BuiltinContext& session) {
    if (!parsed_) throw oraError(1003, "no statement parsed");
    // The previous rows and the array batch positions are dropped, so re-executing starts fresh.
    rows_.reset();
    row_.clear();
    hasRow_ = false;
    resetArrays();
    if (kind_ == StatementKind::Ddl) return 0;
    // When any array is bound, array execution replaces the single run.
    if (!arrayBinds_.empty()) return executeArrays(session);
    ExecResult result = session.executeText(text_, binds_);
    if (result.cursor) {
        // The executed cursor's columns replace the parsed ones, so conversions use the real
        // source types.
        columns_ = result.cursor->columns();
        rows_ = std::move(result.cursor);
        return 0;
    }
    return result.rowsProcessed;
}

const std::vector<ColumnDescription>& DynamicSqlCursor::describe(BuiltinContext& session) {
    if (!parsed_) throw oraError(1003, "no statement parsed");
    if (kind_ == StatementKind::Query && columns_.empty()) {
        // A placeholder not bound yet changes no column: it is described as text.
        BindSet binds = binds_;
        for (const auto& name : placeholders_)
            if (!binds.find(name)) binds.declare(name, OraType::Varchar2);
        columns_ = session.describeText(text_, binds);
    }
    return columns_;
}

bool DynamicSqlCursor::fetch() {
    if (!rows_) throw oraError(1002, "fetch out of sequence");
    hasRow_ = rows_->fetch(row_);
    // At the end, rows_ is reset, so a further fetch raises ORA-01002.
    if (!hasRow_) rows_.reset();
    return hasRow_;
}

void DynamicSqlCursor::fetchExactlyOne() {
    if (!fetch()) throw oraError(1403);
    std::vector<Value> extra;
    // One extra row is read to detect a second. On ORA-01422, row_ still holds the first row.
    if (rows_->fetch(extra)) throw oraError(1422);
}

Value DynamicSqlCursor::columnValue(int position, OraType wanted, const ConversionContext& session) const {
    auto defined = defines_.find(position);
    // The checks run in order: an undefined position, then a family mismatch, then no current row.
    // So a wrong type is reported even before any fetch.
    if (defined == defines_.end()) throw oraError(1007, "variable not in select list");
    if (familyOf(defined->second) != familyOf(wanted)) throw typeMismatch();
    if (!hasRow_) throw oraError(1002, "fetch out of sequence");
    std::size_t index = static_cast<std::size_t>(position - 1);
    if (index >= row_.size()) throw oraError(1007, "variable not in select list");
    // Columns beyond the known descriptions are treated as VARCHAR2. For example, a DATE column
    // defined as VARCHAR2 comes back as text formatted by dateText.
    OraType sourceType = index < columns_.size() ? columns_[index].type : OraType::Varchar2;
    return convert(row_[index], sourceType, familyOf(wanted), session);
}

std::string DynamicSqlCursor::columnPiece(int position, long long length, long long offset,
                                          const ConversionContext& session) const {
    if (!longDefines_.count(position)) throw oraError(1007, "variable not in select list");
    if (!hasRow_) throw oraError(1002, "fetch out of sequence");
    std::size_t index = static_cast<std::size_t>(position - 1);
    if (index >= row_.size()) throw oraError(1007, "variable not in select list");
    // A negative length or offset raises ORA-06502. A NULL column gives an empty piece.
    if (length < 0 || offset < 0) throw oraError(6502, "PL/SQL: numeric or value error");
    const Value& value = row_[index];
    if (value.isNull()) return {};
    OraType sourceType = index < columns_.size() ? columns_[index].type : OraType::Varchar2;
    // Counted in characters after UTF-8 decoding. For example, 'héllo' with offset 1 and length 2
    // gives 'él'. substr shortens a length that runs past the end.
    const std::u32string text = builtins::decodeUtf8(textArgument(convert(value, sourceType, Family::Text, session)));
    if (offset >= static_cast<long long>(text.size())) return {};
    return builtins::encodeUtf8(text.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

Value DynamicSqlCursor::variableValue(const std::string& name, OraType wanted) const {
    // The name is looked up in binds_ as given, so it must match the stored key: upper case,
    // without a colon. The value is returned as stored, with no conversion.
    const BindVariable* variable = binds_.find(name);
    if (!variable) throw oraError(1006, "bind variable does not exist");
    if (familyOf(variable->type) != familyOf(wanted)) throw typeMismatch();
    return variable->value;
}

} // namespace engine::plsql

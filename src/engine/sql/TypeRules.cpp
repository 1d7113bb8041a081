// Oracle's implicit conversions between text, NUMBER and DATE, as calls of the ORA_ functions.
#include "engine/sql/TypeRules.h"

#include "engine/OraError.h"
#include "engine/sqlite/SqliteQuote.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine::sql::types {

using bound::Expr;
using bound::ExprPtr;
using bound::Kind;

bool isText(OraType type) {
    return type == OraType::Varchar2 || type == OraType::Char || type == OraType::Long || type == OraType::Clob;
}

bool isNumber(OraType type) { return type == OraType::Number; }

ExprPtr makeCall(const std::string& function, std::vector<ExprPtr> args, OraType type, int offset) {
    auto e = std::make_shared<Expr>();
    e->kind = Kind::Call;
    e->text = function;
    e->args = std::move(args);
    e->type = type;
    e->size = defaultSize(type);
    e->offset = offset;
    for (const auto& a : e->args) e->aggregate = e->aggregate || a->aggregate;
    return e;
}

ExprPtr makeLiteral(const std::string& sqlText, OraType type, int offset) {
    auto e = std::make_shared<Expr>();
    e->kind = Kind::Literal;
    e->text = sqlText;
    e->type = type;
    e->size = defaultSize(type);
    e->offset = offset;
    return e;
}

ExprPtr nullLiteral(int offset) { return makeLiteral("NULL", OraType::Unknown, offset); }

namespace {

// The SQL text of a string literal's value when it reads as a number, else empty.
std::string numericLiteralText(const std::string& quoted) {
    if (quoted.size() < 2 || quoted.front() != '\'') return {};
    std::string value = quoted.substr(1, quoted.size() - 2);
    std::size_t b = value.find_first_not_of(' ');
    std::size_t e = value.find_last_not_of(' ');
    if (b == std::string::npos) return {};
    value = value.substr(b, e - b + 1);
    char* end = nullptr;
    double d = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || !std::isfinite(d)) return {};
    if (value.find_first_of("xXnNiI") != std::string::npos) return {};
    if (d == std::floor(d) && std::fabs(d) < 9e15) return std::to_string(static_cast<long long>(d));
    // a fraction depends on the session's decimal character: it converts when the statement runs
    return {};
}

bool isStringLiteral(const ExprPtr& e) { return e->kind == Kind::Literal && !e->text.empty() && e->text[0] == '\''; }

} // namespace

ExprPtr toNumber(ExprPtr e) {
    if (!isText(e->type)) return e;
    if (isStringLiteral(e)) {
        std::string n = numericLiteralText(e->text);
        if (!n.empty()) return makeLiteral(n, OraType::Number, e->offset);
    }
    return makeCall("ORA_TEXT_TO_NUMBER", {e}, OraType::Number, e->offset);
}

ExprPtr toDate(ExprPtr e) {
    if (!isText(e->type)) return e;
    return makeCall("ORA_TO_DATE", {e, nullLiteral(e->offset)}, OraType::Date, e->offset);
}

ExprPtr toText(ExprPtr e) {
    if (e->type == OraType::Date) return makeCall("ORA_TO_CHAR_DATE", {e, nullLiteral(e->offset)}, OraType::Varchar2, e->offset);
    if (e->type == OraType::Number) {
        if (e->kind == Kind::Literal && e->text.find_first_of(".eE") == std::string::npos)
            return makeLiteral("'" + e->text + "'", OraType::Varchar2, e->offset);
        return makeCall("ORA_TO_CHAR_NUMBER", {e}, OraType::Varchar2, e->offset);
    }
    return e;
}

ExprPtr convertTo(ExprPtr e, OraType target) {
    if (isNumber(target)) return toNumber(e);
    if (target == OraType::Date) return toDate(e);
    if (isText(target)) return toText(e);
    return e;
}

ExprPtr convertToColumn(ExprPtr e, const ColumnInfo& column) {
    // a column of a type of the schema takes a value of that type (or NULL), never a conversion
    if (column.typeName.find('.') != std::string::npos) {
        if (e->schemaType == column.typeName || (e->schemaType.empty() && e->type == OraType::Unknown)) return e;
        throw oraError(932, "expected " + column.typeName + " got " + (e->schemaType.empty() ? oraTypeName(e->type) : e->schemaType),
                       e->offset);
    }
    e = convertTo(e, column.type);
    if (column.type != OraType::Char || column.length <= 0 || (e->kind == Kind::Literal && !isStringLiteral(e))) return e;
    auto padded = makeCall("ORA_CHAR_PAD", {e, makeLiteral(std::to_string(column.length), OraType::Number, e->offset)},
                           OraType::Char, e->offset);
    padded->size = column.length;
    return padded;
}

namespace {

// The value of a SQLite string literal.
std::string literalValue(const std::string& quoted) {
    std::string value;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        value += quoted[i];
        if (quoted[i] == '\'' && quoted[i + 1] == '\'') ++i;
    }
    return value;
}

std::size_t characterCount(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string withoutTrailingBlanks(std::string value) {
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

ExprPtr textLiteral(const std::string& value, int offset) {
    auto e = makeLiteral(sqlite::quoteLiteral(value), OraType::Char, offset);
    e->size = static_cast<int>(characterCount(value));
    return e;
}

ExprPtr withoutTrailingBlanks(const ExprPtr& e) { return makeCall("rtrim", {e}, OraType::Char, e->offset); }

// Blank-padded comparison: the shorter side counts as padded with blanks. A literal against a
// CHAR column, whose values are stored padded, is padded to the column's length so that the
// column is compared as it is (and its index serves); otherwise both sides lose their trailing
// blanks.
void compareBlankPadded(ExprPtr& left, ExprPtr& right) {
    const bool leftLiteral = isStringLiteral(left), rightLiteral = isStringLiteral(right);
    if (leftLiteral && rightLiteral) {
        left = textLiteral(withoutTrailingBlanks(literalValue(left->text)), left->offset);
        right = textLiteral(withoutTrailingBlanks(literalValue(right->text)), right->offset);
        return;
    }
    if (leftLiteral || rightLiteral) {
        ExprPtr& literal = leftLiteral ? left : right;
        ExprPtr& other = leftLiteral ? right : left;
        const std::string value = withoutTrailingBlanks(literalValue(literal->text));
        const std::size_t length = characterCount(value);
        if (other->kind == Kind::Column && other->size > 0 && length <= static_cast<std::size_t>(other->size)) {
            literal = textLiteral(value + std::string(static_cast<std::size_t>(other->size) - length, ' '), literal->offset);
            return;
        }
        literal = textLiteral(value, literal->offset);
        other = withoutTrailingBlanks(other);
        return;
    }
    if (left->kind == Kind::Literal || right->kind == Kind::Literal) return;   // NULL, or a typed probe
    left = withoutTrailingBlanks(left);
    right = withoutTrailingBlanks(right);
}

} // namespace

void unifyForComparison(ExprPtr& left, ExprPtr& right) {
    OraType l = left->type, r = right->type;
    if (l == OraType::Char && r == OraType::Char) compareBlankPadded(left, right);
    else if (l == OraType::Date && isText(r)) right = toDate(right);
    else if (r == OraType::Date && isText(l)) left = toDate(left);
    else if (isNumber(l) && isText(r)) right = toNumber(right);
    else if (isNumber(r) && isText(l)) left = toNumber(left);
}

void typeCaseResults(Expr& caseExpr, const std::vector<std::size_t>& resultIndexes) {
    auto& args = caseExpr.args;
    for (std::size_t r : resultIndexes) {
        if (args[r]->type != OraType::Unknown) {
            caseExpr.type = args[r]->type;
            caseExpr.size = args[r]->size;
            break;
        }
    }
    if (isText(caseExpr.type)) caseExpr.type = OraType::Varchar2;
    for (std::size_t r : resultIndexes)
        if (caseExpr.type == OraType::Date || isText(caseExpr.type)) args[r] = convertTo(args[r], caseExpr.type);
}

int defaultSize(OraType type) {
    switch (type) {
    case OraType::Number: return 22;
    case OraType::Date: return 7;
    case OraType::Rowid: return 18;
    case OraType::Varchar2:
    case OraType::Char: return 4000;
    default: return 0;
    }
}

std::string quoteParts(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : ".") + sqlite::quoteIdentifier(p);
    return s;
}

ExprPtr makeNode(Kind kind, int offset, OraType type) {
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->offset = offset;
    e->type = type;
    e->size = defaultSize(type);
    return e;
}

ExprPtr andAll(std::vector<ExprPtr> parts) {
    if (parts.empty()) return nullptr;
    ExprPtr result = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
        auto e = makeNode(Kind::And, result->offset, OraType::Boolean);
        e->args = {result, parts[i]};
        result = e;
    }
    return result;
}

ExprPtr makeColumn(const std::string& sourceAlias, const ColumnInfo& column, int offset) {
    auto e = makeNode(Kind::Column, offset, column.type);
    e->text = sourceAlias;
    e->column = column.name;
    if (column.length) e->size = column.length;
    e->precision = column.precision;
    e->scale = column.scale;
    e->nullable = column.nullable;
    if (column.typeName.find('.') != std::string::npos) e->schemaType = column.typeName;
    return e;
}

} // namespace engine::sql::types

// INTERVAL literals. The engine keeps an interval as a number, as PL/SQL's INTERVAL variables
// do: a day-to-second one as its days (so that date arithmetic adds it), a year-to-month one
// as its months, which a date plus or minus it adds with ADD_MONTHS.
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

#include <cctype>

namespace engine::sql {

using namespace ast;

namespace {

const char* const kYearToMonth = "INTERVAL YEAR TO MONTH";

// The fields an interval's text gives, from `leading` to `trailing`:
// YEAR=0, MONTH=1 and DAY=2, HOUR=3, MINUTE=4, SECOND=5.
int fieldOf(const Token& t) {
    static const char* const names[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    for (int i = 0; i < 6; ++i)
        if (t.isWord(names[i])) return i;
    return -1;
}

struct Fields {
    bool negative = false;
    std::vector<std::string> numbers;   // digits, the last may hold a fraction (seconds)
};

// Splits "[+|-]a<sep>b..." with the separators the fields from leading to trailing use:
// '-' between YEAR and MONTH, ' ' between DAY and HOUR, ':' between the time fields.
bool split(const std::string& text, int leading, int trailing, Fields& out) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
    for (int field = leading; field <= trailing; ++field) {
        if (field > leading) {
            const char separator = field == 1 ? '-' : field == 3 ? ' ' : ':';
            if (i >= text.size() || text[i] != separator) return false;
            ++i;
        }
        std::string digits;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) digits += text[i++];
        if (field == 5 && i < text.size() && text[i] == '.') {
            digits += text[i++];
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) digits += text[i++];
        }
        if (digits.empty() || digits == ".") return false;
        out.numbers.push_back(digits);
    }
    while (i < text.size() && text[i] == ' ') ++i;
    return i == text.size();
}

} // namespace

ExprPtr Parser::parseIntervalLiteral() {
    const Token& word = advance();   // INTERVAL
    const Token& literal = advance();
    const std::string text = literal.text;
    const int leading = fieldOf(current());
    if (leading < 0) fail(905, current());
    advance();
    int precision = 2;
    if (acceptOperator("(")) {
        if (!current().is(TokenKind::Number)) fail(905, current());
        precision = std::stoi(advance().text);
        if (leading == 5 && acceptOperator(",")) advance();
        expectOperator(")", 907);
    }
    int trailing = leading;
    if (acceptWord("TO")) {
        trailing = fieldOf(current());
        // YEAR TO MONTH, or a later field of DAY TO SECOND
        if (trailing <= leading || (leading <= 1) != (trailing <= 1)) fail(905, current());
        advance();
        if (trailing == 5 && acceptOperator("(")) {
            advance();
            expectOperator(")", 907);
        }
    }
    Fields fields;
    if (!split(text, leading, trailing, fields)) fail(1867, literal);
    // the leading field has at most `precision` digits; the others their usual ranges
    std::string lead = fields.numbers[0].substr(0, fields.numbers[0].find('.'));
    while (lead.size() > 1 && lead[0] == '0') lead.erase(0, 1);
    if (static_cast<int>(lead.size()) > precision) fail(1873, literal);
    static const int limits[] = {0, 11, 0, 23, 59, 59};
    static const int codes[] = {0, 1843, 0, 1850, 1851, 1852};
    for (std::size_t i = 1; i < fields.numbers.size(); ++i) {
        const int field = leading + static_cast<int>(i);
        if (std::stod(fields.numbers[i]) >= limits[field] + 1) fail(codes[field], literal);
    }
    const std::string sign = fields.negative ? "-" : "";
    auto number = [&](const std::string& digits) {
        auto e = makeExpr(ExprKind::NumberLiteral, word.offset);
        e->text = digits;
        return e;
    };
    if (leading <= 1) {
        long long months = 0;
        for (std::size_t i = 0; i < fields.numbers.size(); ++i)
            months += std::stoll(fields.numbers[i]) * (leading + static_cast<int>(i) == 0 ? 12 : 1);
        auto e = number(sign + std::to_string(months));
        e->parts = {kYearToMonth};
        return e;
    }
    // seconds in all, exactly as written (a fraction of a second stays as written), then days
    static const long long perField[] = {0, 0, 86400, 3600, 60, 1};
    long long whole = 0;
    std::string fraction;
    for (std::size_t i = 0; i < fields.numbers.size(); ++i) {
        std::string digits = fields.numbers[i];
        const auto dot = digits.find('.');
        if (dot != std::string::npos) {
            fraction = digits.substr(dot + 1);
            digits.erase(dot);
        }
        whole += std::stoll(digits) * perField[leading + static_cast<int>(i)];
    }
    std::string seconds = std::to_string(whole) + (fraction.empty() ? "" : "." + fraction);
    auto days = makeExpr(ExprKind::Binary, word.offset);
    days->text = "/";
    days->args = {number(sign + seconds), number("86400")};
    days->hasParens = true;
    return days;
}

ExprPtr Parser::addsMonths(const std::string& op, const ExprPtr& left, const ExprPtr& right) {
    // The functions that give a YEAR TO MONTH interval give its months too.
    const bool monthsCall = right->kind == ExprKind::Call && right->parts.size() == 1 &&
                            (right->parts[0] == "TO_YMINTERVAL" || right->parts[0] == "NUMTOYMINTERVAL");
    if (!monthsCall && (right->kind != ExprKind::NumberLiteral || right->parts.size() != 1 || right->parts[0] != kYearToMonth))
        return nullptr;
    auto months = right;
    if (monthsCall && op == "-") {
        months = makeExpr(ExprKind::Unary, right->offset);
        months->text = "-";
        months->args = {right};
    } else if (op == "-") {
        months = std::make_shared<Expr>(*right);
        months->text = months->text[0] == '-' ? months->text.substr(1) : "-" + months->text;
    }
    auto call = makeExpr(ExprKind::Call, left->offset);
    call->parts = {"ADD_MONTHS"};
    call->hasParens = true;
    call->args = {left, months};
    return call;
}

} // namespace engine::sql

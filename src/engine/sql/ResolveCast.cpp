// CAST(x AS type) for the scalar types: numbers rounded to their scale, text checked against its
// length (CHAR blank-padded to it), dates and timestamps (kept as dates). Other target types are
// refused by name.
#include "engine/sql/Resolver.h"

#include "engine/sql/TypeRules.h"

#include <cstdio>
#include <set>

namespace engine::sql {

using bound::ExprPtr;

ExprPtr Resolver::resolveCast(const ast::Expr& expr, ExprPtr value, int offset) {
    if (expr.args.size() != 2 || expr.args[1]->kind != ast::ExprKind::StringLiteral) context_.fail(936, offset);
    const std::string& written = expr.args[1]->text;
    const auto paren = written.find('(');
    const std::string type = written.substr(0, written.find_first_of("( "));
    int length = -1, scale = -1;
    if (paren != std::string::npos) {
        int first = 0, second = 0;
        const int read = std::sscanf(written.c_str() + paren, "(%d,%d)", &first, &second);
        length = first;
        if (read == 2) scale = second;
    }
    const int typeOffset = expr.args[1]->offset;
    static const std::set<std::string> numbers{"NUMBER", "NUMERIC", "DECIMAL", "DEC", "INTEGER", "INT", "SMALLINT", "FLOAT"};
    static const std::set<std::string> texts{"VARCHAR2", "VARCHAR", "NVARCHAR2", "CHAR", "NCHAR", "CHARACTER"};
    if (value->type == OraType::Unknown && value->kind == bound::Kind::Literal) value->type = OraType::Varchar2;
    if (numbers.count(type)) {
        if (value->type == OraType::Date) context_.fail(932, offset, "expected NUMBER got DATE");
        ExprPtr number = types::toNumber(std::move(value));
        if (type == "INTEGER" || type == "INT" || type == "SMALLINT") scale = 0;
        if (scale < 0) {
            number->type = OraType::Number;
            return number;
        }
        auto rounded = types::makeCall("ORA_ROUND_NUMBER", {number, types::makeLiteral(std::to_string(scale), OraType::Number, offset)},
                                       OraType::Number, offset);
        rounded->precision = length;
        rounded->scale = scale;
        return rounded;
    }
    if (texts.count(type)) {
        const bool blankPadded = type == "CHAR" || type == "NCHAR" || type == "CHARACTER";
        if (length < 0 && !blankPadded) context_.fail(906, typeOffset + static_cast<int>(type.size()));
        if (length < 0) length = 1;
        auto text = types::makeCall("ORA_CAST_TEXT",
                                    {types::toText(std::move(value)), types::makeLiteral(std::to_string(length), OraType::Number, offset),
                                     types::makeLiteral(blankPadded ? "1" : "0", OraType::Number, offset)},
                                    blankPadded ? OraType::Char : OraType::Varchar2, offset);
        text->size = length;
        return text;
    }
    // TIMESTAMP is kept as a DATE, as its columns are
    const bool withZone = written.find(" ZONE") != std::string::npos;
    if (type == "DATE" || (type == "TIMESTAMP" && !withZone)) {
        if (types::isNumber(value->type)) context_.fail(932, offset, "expected DATE got NUMBER");
        ExprPtr date = value->type == OraType::Date ? value : types::toDate(std::move(value));
        date->type = OraType::Date;
        return date;
    }
    context_.fail(3001, typeOffset, "CAST to " + written);
}

} // namespace engine::sql

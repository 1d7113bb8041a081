// Oracle's implicit conversions and result types, applied to bound expressions.
#pragma once

#include "engine/sql/Bound.h"

namespace engine::sql::types {

bool isText(OraType type);       // a character type, as far as conversions go
bool isNumber(OraType type);

bound::ExprPtr makeCall(const std::string& function, std::vector<bound::ExprPtr> args, OraType type, int offset);
bound::ExprPtr makeLiteral(const std::string& sqlText, OraType type, int offset);
bound::ExprPtr nullLiteral(int offset);

bound::ExprPtr toNumber(bound::ExprPtr e);   // text -> ORA_TEXT_TO_NUMBER (numeric literals folded)
bound::ExprPtr toDate(bound::ExprPtr e);     // text -> ORA_TO_DATE(text, NULL)
bound::ExprPtr toText(bound::ExprPtr e);     // DATE -> ORA_TO_CHAR_DATE, NUMBER -> ORA_TO_CHAR_NUMBER
bound::ExprPtr convertTo(bound::ExprPtr e, OraType target);   // for assignment to a column of `target`

// Makes two operands comparable the Oracle way: text meets NUMBER as a number, DATE as a date.
void unifyForComparison(bound::ExprPtr& left, bound::ExprPtr& right);

// Size shown by describe for an expression of this type when nothing better is known.
int defaultSize(OraType type);

std::string quoteIdentifier(const std::string& name);   // "NAME" with inner quotes doubled
std::string quoteString(const std::string& text);       // 'text' with inner quotes doubled
std::string quoteParts(const std::vector<std::string>& parts);  // "A"."B", as ORA-00904 names it
bound::ExprPtr makeNode(bound::Kind kind, int offset, OraType type);

} // namespace engine::sql::types

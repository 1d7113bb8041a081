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
// For storing into `column`: converted to its type, and blank-padded to its length when it is CHAR.
bound::ExprPtr convertToColumn(bound::ExprPtr e, const ColumnInfo& column);

// Makes two operands comparable the Oracle way: text meets NUMBER as a number, DATE as a date;
// CHAR meets CHAR (a CHAR column or variable, a text literal) blank-padded, while a VARCHAR2 on
// either side compares the values as they are.
void unifyForComparison(bound::ExprPtr& left, bound::ExprPtr& right);

// A CASE (or DECODE, NVL2) takes the type of its first typed result at `resultIndexes`;
// the other results convert to it.
void typeCaseResults(bound::Expr& caseExpr, const std::vector<std::size_t>& resultIndexes);

// Size shown by describe for an expression of this type when nothing better is known.
int defaultSize(OraType type);

std::string quoteParts(const std::vector<std::string>& parts);  // "A"."B", as ORA-00904 names it
bound::ExprPtr makeNode(bound::Kind kind, int offset, OraType type);
// The conjunction of `parts`, or nullptr when there are none.
bound::ExprPtr andAll(std::vector<bound::ExprPtr> parts);
// A column of a FROM item, as `sourceAlias`.column, typed and sized from the dictionary.
bound::ExprPtr makeColumn(const std::string& sourceAlias, const ColumnInfo& column, int offset);

} // namespace engine::sql::types

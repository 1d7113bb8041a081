// The parse tree of Oracle SQL: what the text says, before any name is looked up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sql::ast {

struct Query;
using QueryPtr = std::shared_ptr<Query>;

enum class ExprKind {
    NumberLiteral,   // text: as written
    StringLiteral,   // text: the value; '' never reaches here (it is Null)
    Null,
    Bind,            // text: upper-cased name
    Name,            // parts: a, a.b, a.b.c (upper-cased unless quoted); outerJoin when followed by (+)
    Call,            // parts: the function name; args; distinct; star for COUNT(*)
    Unary,           // op: "-", "+"
    Binary,          // op: "+", "-", "*", "/", "||"
    Compare,         // op: "=", "<>", "<", "<=", ">", ">="
    And,
    Or,
    Not,
    IsNull,          // negated: IS NOT NULL
    Like,            // args: value, pattern[, escape]; negated
    Between,         // args: value, low, high; negated
    InList,          // args: value, items...; negated
    InQuery,         // args: value (or several when a row constructor); query; negated
    Exists,          // query
    Subquery,        // scalar subquery
    Case,            // args: [operand] (when, then)... [else]; hasOperand, hasElse
    Prior,           // PRIOR expr inside CONNECT BY
    Row,             // (a, b) on the left of IN
    Quantified,      // x op ANY/ALL (...): text: op; parts: {"ANY"} or {"ALL"}; args: x[, list items]; or query
    Attribute,       // PL/SQL only: parts: the cursor (or SQL); text: FOUND, NOTFOUND, ISOPEN, ROWCOUNT
};

struct Expr;
using ExprPtr = std::shared_ptr<Expr>;
struct WindowSpec;
struct OrderItem;

struct Expr {
    ExprKind kind = ExprKind::Null;
    int offset = 0;
    std::string text;
    std::vector<std::string> parts;
    std::vector<ExprPtr> args;
    std::vector<std::string> argNames;   // PL/SQL calls: "" for positional, else the name before =>
    QueryPtr query;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool outerJoin = false;
    bool hasOperand = false;
    bool hasElse = false;
    bool hasParens = false;   // a call written with parentheses, even empty ones
    bool isDefault = false;   // Name: the keyword DEFAULT as a value (INSERT ... VALUES, UPDATE ... SET)
    bool ignoreNulls = false; // FIRST_VALUE, LAST_VALUE, LAG, LEAD ... IGNORE NULLS
    std::shared_ptr<WindowSpec> over;                      // an analytic call: f(...) OVER (...)
    std::shared_ptr<std::vector<OrderItem>> withinGroup;   // LISTAGG(...) WITHIN GROUP (ORDER BY ...)

    std::string toString() const;
};

struct SelectItem {
    int offset = 0;
    ExprPtr expr;                     // null for * and t.*
    bool star = false;
    std::vector<std::string> starQualifier;  // t or owner.t for t.*
    std::string alias;
    bool aliasQuoted = false;
    std::string exprText;             // upper-cased, blanks removed outside literals
};

enum class JoinType { Comma, Inner, Left, Right, Full, Cross };

struct FromItem;
using FromItemPtr = std::shared_ptr<FromItem>;

struct FromItem {
    enum class Kind { Table, Subquery, Join, Collection } kind = Kind::Table;
    int offset = 0;
    std::string owner;          // Table
    std::string name;
    std::string link;
    QueryPtr query;             // Subquery
    ExprPtr collection;         // Collection: TABLE(expression)
    std::string alias;
    FromItemPtr left, right;    // Join
    JoinType join = JoinType::Inner;
    ExprPtr on;
    std::vector<std::string> usingColumns;   // JOIN ... USING (a, b)
    bool natural = false;                    // NATURAL JOIN: USING the columns both sides have
    bool lateral = false;                    // LATERAL, or the right of CROSS/OUTER APPLY: sees the items to its left

    std::string toString() const;
};

enum class NullsOrder { Default, First, Last };

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    NullsOrder nulls = NullsOrder::Default;
};

// One end of an analytic window: UNBOUNDED PRECEDING, n PRECEDING, CURRENT ROW, n FOLLOWING ...
struct FrameBound {
    enum class Kind { UnboundedPreceding, Preceding, CurrentRow, Following, UnboundedFollowing } kind = Kind::CurrentRow;
    ExprPtr offset;   // n for Preceding and Following
};

struct WindowSpec {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
    std::string frameUnit;   // "ROWS" or "RANGE"; empty for the default window
    FrameBound start, end;
};

struct QueryBlock {
    int offset = 0;
    std::string hint;   // the hint comment after SELECT, as written
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItemPtr> from;
    ExprPtr where;
    ExprPtr startWith;
    ExprPtr connectBy;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // GROUP BY ROLLUP (...) or CUBE (...) besides the plain groupBy items (the parser expands them)
    std::vector<ExprPtr> rollup;
    bool cube = false;
};

enum class SetOp { UnionAll, Union, Minus, Intersect };

struct ForUpdate {
    int offset = 0;
    std::vector<ExprPtr> columns;
    bool nowait = false;
};

struct Query {
    int offset = 0;
    std::shared_ptr<QueryBlock> block;   // set for a plain block
    SetOp op = SetOp::Union;             // else a set operation of left and right
    QueryPtr left, right;
    std::vector<OrderItem> orderBy;
    // OFFSET n ROWS FETCH FIRST m [PERCENT] ROWS ONLY: either may be missing
    ExprPtr offsetRows, fetchRows;
    bool fetchPercent = false;
    std::optional<ForUpdate> forUpdate;

    std::string toString() const;
};

struct TableTarget {
    int offset = 0;
    std::string owner, name, link, alias;
};

struct Returning {
    std::vector<ExprPtr> exprs;
    std::vector<std::string> intoBinds;
};

// LOG ERRORS [INTO table] [(tag)] [REJECT LIMIT n|UNLIMITED]
struct ErrorLogging {
    int offset = 0;
    TableTarget table;          // empty name: ERR$_ and the first 25 characters of the target's
    ExprPtr tag;
    ExprPtr rejectLimit;        // null: 0; a null ExprPtr with `unlimited` for UNLIMITED
    bool unlimited = false;
};

struct InsertStatement {
    TableTarget table;
    std::vector<std::pair<std::string, int>> columns;   // name and its offset
    std::vector<ExprPtr> values;                        // VALUES (...)
    int valuesOffset = 0;
    QueryPtr query;                                     // or INSERT ... SELECT
    std::optional<Returning> returning;
    std::shared_ptr<ErrorLogging> errorLogging;
};

struct Assignment {
    std::vector<std::pair<std::string, int>> columns;  // one, or several for (a, b) = (subquery)
    ExprPtr value;
    std::vector<std::string> attributes;   // alias.column.attribute...: an object column's attribute
};

struct UpdateStatement {
    TableTarget table;
    std::vector<Assignment> sets;
    ExprPtr where;
    std::optional<Returning> returning;
    std::shared_ptr<ErrorLogging> errorLogging;
};

struct DeleteStatement {
    TableTarget table;
    ExprPtr where;
    std::optional<Returning> returning;
    std::shared_ptr<ErrorLogging> errorLogging;
};

enum class StatementType { Select, Insert, Update, Delete, Merge };

struct Statement {
    StatementType type = StatementType::Select;
    std::vector<Statement> mergeParts;   // MERGE: the UPDATE, DELETE and INSERT it stands for; INSERT ALL: its INSERTs
    QueryPtr query;
    std::shared_ptr<InsertStatement> insert;
    std::shared_ptr<UpdateStatement> update;
    std::shared_ptr<DeleteStatement> del;
};

} // namespace engine::sql::ast

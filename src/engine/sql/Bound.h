// The bound tree: a statement after name resolution and type inference, ready to emit as SQLite SQL.
#pragma once

#include "engine/Value.h"
#include "engine/sql/Ast.h"
#include "engine/sql/SchemaLookup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sql::bound {

struct Query;
using QueryPtr = std::shared_ptr<Query>;

enum class Kind {
    Literal,       // text: SQLite literal text
    Param,         // paramIndex: 1-based SQLite parameter
    Column,        // text: source alias (empty: unqualified); column: name
    RowNumber,     // text: source alias; SQLite's own rowid of that row
    Rowid,         // text: source alias; objectId: the table; Oracle ROWID text
    Call,          // text: SQLite function name; args; distinct; star (count(*))
    Unary,         // text: operator
    Arithmetic,    // text: + - *
    Compare,       // text: = <> < <= > >=
    And, Or, Not,
    IsNull, Like, Between, InList, InQuery, Exists,   // negated
    Subquery,
    Case,          // hasOperand, hasElse, args as in the parse tree
    Row,
};

struct Expr;
using ExprPtr = std::shared_ptr<Expr>;
struct Window;

struct Expr {
    Kind kind = Kind::Literal;
    int offset = 0;
    OraType type = OraType::Unknown;
    int size = 0;
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    std::string text;
    std::string column;
    std::int64_t objectId = 0;
    int paramIndex = 0;
    std::vector<ExprPtr> args;
    QueryPtr query;
    bool negated = false;
    bool distinct = false;
    bool star = false;
    bool hasOperand = false;
    bool hasElse = false;
    bool aggregate = false;     // an aggregate call, or an expression containing one
    bool aggregateCall = false; // this node itself calls an aggregate (Oracle's own ones included)
    std::shared_ptr<Window> window;   // an analytic call: emitted with OVER (...)
    bool virtualColumn = false; // the expression a virtual column stands for (named after the column)
    std::string schemaType;     // a value of an object or collection type of the schema: OWNER.NAME

    std::string toString() const;
};

enum class SourceJoin { First, Comma, Inner, Left, Right, Full, Cross };

struct Source {
    std::string alias;          // the SQLite alias, unique within the statement
    std::string oracleAlias;    // the alias as written, or the table's name
    bool aliased = false;
    std::string owner;          // tables: the owner and name as resolved
    std::string name;
    std::string sqliteName;     // tables: what to read
    QueryPtr query;             // inline views
    ExprPtr collection;         // TABLE(collection): its rows, read by ORA_COLLECTION_ROWS
    // LATERAL, APPLY: `collection` packs the rows per row of the sources to the left; read straight
    // from ORA_COLLECTION_ROWS, whose columns V0, V1, ... are the `columns` in order
    bool lateral = false;
    std::vector<ColumnInfo> columns;
    std::int64_t objectId = 0;
    bool hasRowid = false;      // a stored table (not a view or inline view)
    SourceJoin join = SourceJoin::Comma;
    std::vector<ExprPtr> on;    // ANDed
    // Columns a JOIN ... USING shares with an earlier source: an unqualified name and * mean that one.
    std::vector<std::string> hiddenColumns;
    std::vector<std::string> usingColumns;   // the columns of its JOIN ... USING: never qualified
    std::vector<catalog::DamagedBlock> damaged;   // tables: rows that cannot be read
    std::string indexedBy;      // an INDEX hint made the table read from this SQLite index alone
    std::string rowidKey;       // tables: the integer key column that is SQLite's rowid, if any
    std::string rowidKeyConstraint;   // its primary key, OWNER.NAME
};

struct OutputColumn {
    ExprPtr expr;
    ColumnDescription description;
};

struct OrderTerm {
    ExprPtr expr;         // null when `position` is used
    int position = 0;     // 1-based select-list position
    bool descending = false;
    ast::NullsOrder nulls = ast::NullsOrder::Default;
};

// The window of an analytic call.
struct Window {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderTerm> orderBy;
    std::string frameUnit;   // ROWS or RANGE, empty for the default
    ast::FrameBound::Kind startKind = ast::FrameBound::Kind::CurrentRow, endKind = ast::FrameBound::Kind::CurrentRow;
    ExprPtr startOffset, endOffset;
};

// CONNECT BY as a recursive walk: the rows of `source` reached from START WITH by the
// parent/child condition, each with its LEVEL.
struct Hierarchy {
    std::string cteName;
    std::string levelColumn;
    ExprPtr startWith;          // over the source
    ExprPtr connect;            // over the source (child) and `priorAlias` (parent)
    std::string priorAlias;
    // Only PRIOR ties a row to its ancestors; without it a row may follow itself (the
    // `CONNECT BY LEVEL <= n` row generator), so no loop check applies.
    bool namesParent = false;
    // Columns the walk carries from a row to its children (SYS_CONNECT_BY_PATH, CONNECT_BY_ROOT):
    // `start` for a START WITH row, `step` for a child, which may read the parent's value.
    struct Carried {
        std::string column;
        ExprPtr start, step;
    };
    std::vector<Carried> carried;
    // CONNECT_BY_ISLEAF is asked for: the walk's rows get a "leaf$" column.
    bool leaf = false;
};

struct Block {
    bool distinct = false;
    std::vector<Source> sources;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OutputColumn> columns;
    std::vector<ExprPtr> hidden;           // after `columns`: row ids for FOR UPDATE
    std::vector<OrderTerm> orderBy;
    ExprPtr limit;                         // from ROWNUM in WHERE
    std::optional<Hierarchy> hierarchy;
};

struct Query {
    std::shared_ptr<Block> block;          // a plain block, or
    ast::SetOp op = ast::SetOp::Union;     // a set operation
    QueryPtr left, right;
    std::vector<OrderTerm> orderBy;        // set operations: positions only
    std::vector<ColumnDescription> columns;
    // The row limiting clause, after the order: rows skipped, then rows kept (a percentage of
    // all rows when `percent`). Either may be missing.
    ExprPtr offsetRows, fetchRows;
    bool percent = false;
};

} // namespace engine::sql::bound

namespace engine::sql::bound {

struct Assignment {
    std::vector<std::string> columns;   // one, or several set from one subquery
    ExprPtr value;
};

// LOG ERRORS: the error logging table a failing row goes to instead of failing the statement.
struct ErrorLogTarget {
    std::string sqliteTable;
    std::vector<std::string> columns;   // the target's columns the error table has too
    std::vector<ExprPtr> values;        // each as text, over the row plan's column values (?6 ...)
    ExprPtr tag;                        // null: none
    ExprPtr rejectLimit;                // null: UNLIMITED
};

struct Dml {
    ast::StatementType type = ast::StatementType::Insert;
    Source target;
    std::vector<std::string> insertColumns;
    std::vector<ExprPtr> values;       // INSERT ... VALUES
    std::vector<ExprPtr> queryDefaults;   // INSERT ... SELECT: defaults added after the query's columns
    QueryPtr query;                    // INSERT ... SELECT
    bool queryReadsOneRow = false;     // INSERT ... SELECT of one row picked by a key
    std::vector<Assignment> sets;      // UPDATE
    ExprPtr where;
    ExprPtr limit;                     // ROWNUM in the WHERE of a DELETE or UPDATE
    std::vector<ExprPtr> returning;
    // Triggers hang on the target: the statement also runs row by row (see RowPlan), with
    // `defaults` (one per target column, null where none) filling what an INSERT leaves out.
    bool rowByRow = false;
    bool targetIsView = false;
    std::vector<ExprPtr> defaults;
    std::shared_ptr<ErrorLogTarget> errorLog;   // LOG ERRORS (the statement then runs row by row)
};

} // namespace engine::sql::bound

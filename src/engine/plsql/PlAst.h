// The tree of a PL/SQL unit, with the places the checker fills in when it binds names. The
// parser's tree leaves them empty and is never written to afterwards; the checker fills them in
// a copy of its own (TreeCopy.h), which the compiled unit keeps and no one changes later.
#pragma once

#include "engine/Value.h"
#include "engine/plsql/BuiltinPackage.h"
#include "engine/plsql/PlType.h"
#include "engine/sql/CompiledStatement.h"
#include "engine/sql/NameScope.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine::builtins {
class SqlFunctionCall;
}

namespace engine::plsql {

// A SQL function's body that PL/SQL may call without a query (DirectFunctions.h).
using DirectFunction = Value (*)(builtins::SqlFunctionCall&);

class BuiltinPackage;
struct BuiltinMember;
struct Subprogram;
struct Block;
struct CursorDecl;
struct ExceptionDecl;
struct Expr;
struct Stmt;
using ExprPtr = std::shared_ptr<Expr>;
using StmtPtr = std::shared_ptr<Stmt>;
using BlockPtr = std::shared_ptr<Block>;
using SubprogramPtr = std::shared_ptr<Subprogram>;

// Where a construct stands in the unit's text (line and column as Oracle counts them).
struct SourcePos {
    int offset = 0;
    int line = 1;
    int column = 1;
};

// A type as written: VARCHAR2(30), NUMBER(10,2), t.col%TYPE, t%ROWTYPE, a declared type name.
struct TypeRef {
    SourcePos pos;
    std::vector<std::string> name;
    enum class Anchor { None, Type, RowType } anchor = Anchor::None;
    std::string link;
    int length = 0;
};

// What a name or call turned out to be.
enum class RefKind {
    None,
    Variable,        // a slot of a frame `depth` static links up; `field` >= 0 for a record field
    Bind,            // a bind of the anonymous block (`name`)
    PackageVariable, // a slot of another package's state (`unit`, `slot`, `field`)
    LocalCall,       // a subprogram of this unit
    StoredCall,      // a member of a stored unit (`unit`, `member`)
    BuiltinCall,     // a member of a C++ package
    BuiltinConstant, // a constant of a C++ package
    SqlFunction,     // a SQL function, evaluated by the SQL engine
    Sqlcode,
    Sqlerrm,
    CursorAttribute, // c%FOUND ... (`cursor` slot or SQL%)
    Literal,         // TRUE/FALSE and friends folded by the checker
    Standard,        // RAISE_APPLICATION_ERROR, NVL, SQLERRM(n): run by the interpreter itself
    CollectionElement,     // v(i) of a collection variable (`slot`, `depth`; `field` of a record element)
    CollectionMethod,      // v.COUNT, v.NEXT(i), v.DELETE ... (`member`)
    CollectionConstructor, // TYPE(a, b, ...)
};

enum class CursorAttr { Found, NotFound, IsOpen, RowCount };

struct Ref {
    RefKind kind = RefKind::None;
    int depth = 0;
    int slot = -1;
    int field = -1;
    std::string name;            // bind name, stored unit "OWNER.NAME", SQL function name
    std::string member;          // stored or built-in member
    const Subprogram* sub = nullptr;
    BuiltinPackage* builtin = nullptr;
    int overload = 0;            // stored calls: which of the member's overloads
    const BuiltinMember* builtinMember = nullptr;
    const ExceptionDecl* exception = nullptr;   // RAISE of a declared exception
    const CursorDecl* cursorDecl = nullptr;     // OPEN, FOR over a named cursor
    bool sqlCursor = false;      // SQL%ATTR
    bool readOnlyTarget = false; // constants, IN parameters, loop indexes
    CursorAttr attr = CursorAttr::Found;
    PlType type;                 // the value's type
    std::shared_ptr<const CollectionType> collection;   // collection elements and methods: the collection's type
    bool typeMethod = false;     // StoredCall: a method of the object type `name` (ExecMethod.cpp)
};

enum class ExprKind {
    Literal,   // value, type
    Name,      // parts
    Bind,      // text
    Call,      // parts, args, argNames
    Unary,     // op "-" "+"
    Binary,    // op "+" "-" "*" "/" "||" "**"
    Compare,   // op "=" "<>" "<" "<=" ">" ">="
    And,
    Or,
    Not,
    IsNull,    // negated
    Like,      // args value, pattern[, escape]; negated
    Between,   // args value, low, high; negated
    InList,    // args value, items...; negated
    Case,      // args: [operand] (when, then)... [else]; hasOperand, hasElse
    CursorAttribute,  // parts: cursor name (or SQL); attr
};

struct Expr {
    ExprKind kind = ExprKind::Literal;
    SourcePos pos;
    Value value;
    PlType literalType;
    std::string op;
    std::string text;
    std::vector<std::string> parts;
    std::vector<ExprPtr> args;
    std::vector<std::string> argNames;   // "" for positional
    bool negated = false;
    bool hasOperand = false;
    bool hasElse = false;
    bool hasParens = false;
    CursorAttr attr = CursorAttr::Found;
    Ref ref;   // set by the checker
    // Calls: the arguments in parameter order, defaults filled (nullptr = take the default).
    std::vector<ExprPtr> boundArgs;
    std::shared_ptr<struct SqlText> sql;   // SQL functions: SELECT f(:PL$0, ...) FROM DUAL
};

// A SQL statement inside PL/SQL, compiled by the SQL front end with PL/SQL names as binds. A
// session that runs it after DDL compiles the text again for itself (keyed by this node, which
// it keeps alive while it holds that statement).
struct SqlText : std::enable_shared_from_this<SqlText> {
    SourcePos pos;
    std::string text;                  // the statement as the SQL compiler gets it
    std::vector<ExprPtr> into;         // SELECT ... INTO / FETCH targets
    std::string currentOf;             // WHERE CURRENT OF cursor
    bool isQuery = false;
    bool isLock = false;               // LOCK TABLE: run as it is
    bool bulk = false;                 // BULK COLLECT INTO: each target a collection
    bool hiddenRowid = false;          // the last column is the row id (FOR UPDATE cursors)
    // Filled by the checker: the names the SQL compiler asked about, in bind order.
    std::vector<ExprPtr> binds;        // bind "PL$<i>" carries binds[i]
    std::vector<std::string> blockBinds; // host binds (:x) the text uses
    Ref currentOfRef;
    std::shared_ptr<const sql::CompiledStatement> compiled;
    std::int64_t generation = 0;       // the schema generation `compiled` belongs to
    DirectFunction direct = nullptr;   // a SQL function's call that needs no query
};

// Bind names built once per thread: a loop's statement asks for them on every row. A deque
// keeps the names already handed out in place as it grows.
inline const std::string& numberedBind(std::deque<std::string>& names, const char* prefix, std::size_t n) {
    while (names.size() <= n) names.push_back(prefix + std::to_string(names.size()));
    return names[n];
}
// The bind that carries the n-th PL/SQL name of an embedded statement (SqlText::binds).
inline const std::string& valueBind(std::size_t n) {
    thread_local std::deque<std::string> names;
    return numberedBind(names, "PL$", n);
}
// The bind that carries the n-th value of DML's RETURNING ... INTO.
inline const std::string& returningBind(std::size_t n) {
    thread_local std::deque<std::string> names;
    return numberedBind(names, "PLRET$", n);
}
// The type a PL/SQL value travels in as a SQL bind: SQL has no BOOLEAN, and a value of no
// known type goes as text.
inline OraType bindType(const Expr& e) {
    if (e.ref.type.base == BaseType::Collection) return OraType::Blob;   // packed whole (CollectionValue.h)
    if (e.ref.type.record && !e.ref.type.record->objectType.empty()) return OraType::Blob;   // ObjectValue.h
    OraType type = e.ref.type.oraType();
    return type == OraType::Boolean || type == OraType::Unknown ? OraType::Varchar2 : type;
}

// What SQL knows a PL/SQL name's value as: its bind and type, and a collection's type of the schema.
inline sql::ScopedName scopedBind(const std::string& name, const Expr& e) {
    sql::ScopedName scoped{name, bindType(e), {}};
    if (e.ref.type.collection) scoped.schemaType = e.ref.type.collection->schemaType;
    if (e.ref.type.record) scoped.schemaType = e.ref.type.record->objectType;
    return scoped;
}

enum class StmtKind {
    Null, Assign, If, Loop, While, ForRange, ForCursor, Exit, Return, Raise, Call, Block, Sql,
    Open, OpenFor, Fetch, Close, ExecuteImmediate, Commit, Rollback, Savepoint, Goto, PipeRow,
};

struct Stmt {
    StmtKind kind = StmtKind::Null;
    SourcePos pos;
    std::string label;                 // loop label, EXIT label, SAVEPOINT name, GOTO target
    std::vector<std::string> labels;   // every <<label>> before the statement (GOTO targets)
    ExprPtr target;                    // Assign
    ExprPtr value;                     // Assign, Return, Exit WHEN, While, Call (the call), Raise
    std::vector<std::pair<ExprPtr, std::vector<StmtPtr>>> branches;  // If
    std::vector<StmtPtr> elseBody;
    std::vector<StmtPtr> body;         // loops
    // FOR
    std::string loopVar;
    int loopSlot = -1;
    ExprPtr low, high;
    bool reverse = false;
    ExprPtr cursor;                    // FOR r IN c(args) / OPEN c(args) / FETCH c / CLOSE c
    std::shared_ptr<SqlText> sql;      // Sql, FOR r IN (query), OPEN c FOR query
    PlType loopType;                   // the record type of a cursor FOR variable
    BlockPtr block;                    // Block
    std::vector<ExprPtr> into;         // FETCH / EXECUTE IMMEDIATE INTO
    std::vector<ExprPtr> usingArgs;    // EXECUTE IMMEDIATE ... USING
    std::vector<int> usingModes;       // 0 IN, 1 OUT, 2 IN OUT
    bool toSavepoint = false;          // ROLLBACK TO
    bool caseNotFound = false;         // a CASE statement without ELSE: no WHEN taken raises ORA-06592
    bool bulk = false;                 // FETCH ... BULK COLLECT INTO
    ExprPtr limit;                     // its LIMIT
    bool continueLoop = false;         // Exit: CONTINUE [label] [WHEN ...], the next iteration
    bool forall = false;               // FORALL: a FOR over one DML statement; SQL%ROWCOUNT adds up
    ExprPtr indicesOf;                 // FORALL i IN INDICES OF collection
    std::shared_ptr<SqlText> insertSelect;   // cursor FOR: its one INSERT of the row's fields as INSERT ... SELECT
};

// Declarations of a block, in order.
struct VarDecl {
    SourcePos pos;
    std::string name;
    TypeRef typeRef;
    bool constant = false;
    bool notNull = false;
    ExprPtr init;
    PlType type;    // resolved
    int slot = -1;
};

struct ParamDecl {
    SourcePos pos;
    std::string name;
    ParamMode mode = ParamMode::In;
    TypeRef typeRef;
    ExprPtr defaultValue;
    std::string defaultText;   // as written, for ALL_ARGUMENTS
    PlType type;
    int slot = -1;
};

struct CursorDecl {
    SourcePos pos;
    std::string name;
    std::vector<ParamDecl> params;
    std::shared_ptr<SqlText> query;   // null for a declaration in the package header
    TypeRef returnType;
    bool hasReturn = false;
    PlType rowType;                   // a record of the query's columns
    bool forUpdate = false;
    int slot = -1;
};

struct TypeDecl {
    SourcePos pos;
    std::string name;
    enum class Kind { Record, RefCursor, Table } kind = Kind::Record;
    std::vector<std::pair<std::string, TypeRef>> fields;
    // Table: TABLE OF element [INDEX BY index], VARRAY(limit) OF element
    TypeRef element;
    TypeRef indexBy;
    bool associative = false;
    bool varray = false;
    std::int64_t limit = 0;
    bool objectType = false;   // CREATE TYPE ... AS OBJECT: a record with a constructor
    std::vector<std::string> under;   // CREATE TYPE ... UNDER [owner.]supertype
    bool notFinal = false;            // NOT FINAL: subtypes may be made under it
    bool notInstantiable = false;     // NOT INSTANTIABLE: only its subtypes have objects
    PlType type;
};

struct ExceptionDecl {
    SourcePos pos;
    std::string name;
    int code = 0;   // PRAGMA EXCEPTION_INIT
};

struct Subprogram {
    SourcePos pos;
    std::string name;
    bool isFunction = false;
    std::vector<ParamDecl> params;
    TypeRef returnRef;
    PlType returnType;
    BlockPtr body;            // null for a declaration without body (package header, forward)
    int frameSize = 0;
    int level = 0;            // static nesting level of its frame
    int overload = 0;         // 1.. among members of the same name (0 when alone)
    bool invokerRights = false;   // AUTHID CURRENT_USER on a stored procedure or function
    bool pipelined = false;       // PIPELINED: its rows are what PIPE ROW hands out
    // A method of an object type: MEMBER ones take the object as their first parameter, SELF;
    // a constructor fills SELF (IN OUT) and returns it.
    enum class Method { None, Member, Static, Constructor } method = Method::None;
    bool mapMethod = false;       // MAP MEMBER FUNCTION: compares objects by its result
    bool orderMethod = false;     // ORDER MEMBER FUNCTION: compares SELF with its argument
    bool notInstantiable = false; // NOT INSTANTIABLE: declared only, for subtypes to implement
    bool overriding = false;      // OVERRIDING: replaces the supertype's member of its signature
    bool finalMethod = false;     // FINAL: no subtype may override it
};

struct Decl {
    enum class Kind { Variable, Cursor, Type, Exception, Subprogram, Pragma } kind = Kind::Variable;
    std::shared_ptr<VarDecl> var;
    std::shared_ptr<CursorDecl> cursor;
    std::shared_ptr<TypeDecl> type;
    std::shared_ptr<ExceptionDecl> exception;
    SubprogramPtr sub;
    std::string pragma;              // PRAGMA's name: EXCEPTION_INIT, AUTONOMOUS_TRANSACTION, ...
    // PRAGMA EXCEPTION_INIT(name, code)
    std::string pragmaName;
    int pragmaCode = 0;
    SourcePos pos;
};

struct Handler {
    SourcePos pos;
    std::vector<std::string> names;    // OTHERS for the catch-all
    std::vector<int> codes;            // resolved: Oracle codes, 0 = OTHERS
    std::vector<const ExceptionDecl*> userExceptions;
    std::vector<StmtPtr> body;
};

struct Block {
    SourcePos pos;
    std::string label;
    std::vector<Decl> decls;
    std::vector<StmtPtr> body;
    std::vector<Handler> handlers;
    bool autonomous = false;           // PRAGMA AUTONOMOUS_TRANSACTION: runs in a transaction of its own
};

// Type: a schema-level type (CREATE TYPE), kept as one declaration of a type in `packageDecls`,
// followed by its methods' declarations; TypeBody: the methods' bodies, as a package body has them.
enum class UnitKind { Anonymous, Procedure, Function, Package, PackageBody, Trigger, Type, TypeBody };

// A whole unit: an anonymous block, a stored procedure or function, a package or its body.
struct Unit {
    UnitKind kind = UnitKind::Anonymous;
    std::string owner;
    std::string name;
    BlockPtr block;                     // anonymous block, trigger body
    SubprogramPtr sub;                  // procedure, function
    std::vector<Decl> packageDecls;     // package header or body declarations
    std::vector<StmtPtr> initBody;      // package body initialisation
    std::vector<Handler> initHandlers;
    // Triggers (stored and listed).
    std::string triggerTiming, triggerEvents, triggerTable, triggerTableOwner, referencing, whenClause;
    bool forEachRow = false;
    std::string triggerBase;            // SCHEMA or DATABASE: a DDL or database event trigger (no table)
    // COMPOUND TRIGGER: `block` holds the shared declarations and one inner block per timing
    // point, labelled with it ("BEFORE STATEMENT", "AFTER EACH ROW", ...).
    bool compound = false;
    std::vector<std::string> triggerUpdateColumns;   // UPDATE OF a, b
    // FOLLOWS [owner.]trigger, ...: owner (empty: the trigger's own) and name of each.
    std::vector<std::pair<std::string, std::string>> triggerFollows;
    bool triggerPrecedes = false;       // PRECEDES given: only reverse crossedition triggers take it
    ExprPtr whenCondition;              // WHEN (...), over NEW and OLD
    int bodyOffset = 0;                 // where a trigger's body (DECLARE/BEGIN) begins
    int descriptionEndOffset = 0;       // where a trigger's WHEN clause (or its body) begins
    bool invokerRights = false;         // AUTHID CURRENT_USER: runs with the caller's rights and schema
};

// The section of a compound trigger's body for one timing point (0 BEFORE STATEMENT, 1 BEFORE
// EACH ROW, 2 AFTER EACH ROW, 3 AFTER STATEMENT, 4 INSTEAD OF EACH ROW on a view), or null when
// it has none (PlParserCompound.cpp).
const Block* compoundSection(const Unit& unit, int point);

} // namespace engine::plsql

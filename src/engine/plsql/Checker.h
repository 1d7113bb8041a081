// Binds every name of a parsed unit: variables to frame slots, calls to subprograms, embedded
// SQL to compiled statements with PL/SQL names as binds. A statement or declaration that does
// not check is reported with Oracle's companion row and the check goes on with the next one, so
// that a unit reports every such error at once.
#pragma once

#include "engine/plsql/CheckEnvironment.h"
#include "engine/plsql/CompiledUnit.h"
#include "engine/plsql/PlCompileError.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::plsql {

struct BuiltinMember;

class Checker : private sql::NameScope {
public:
    explicit Checker(CheckEnvironment& env) : env_(env) {}

    // The compiled unit of `parsed`, which is left as it is: the unit binds a copy of its own.
    // Throws PlCompileErrors with every error found, or PlCompileError when the unit cannot be
    // checked at all; `header` (the package header) is given for a package body; `objectId` is the
    // stored unit's OBJ# (0 for an anonymous block or a unit not yet stored).
    std::shared_ptr<const CompiledUnit> check(const Unit& parsed, const std::string& owner, std::string source,
                                              std::shared_ptr<const CompiledUnit> header = nullptr,
                                              std::int64_t objectId = 0);

private:
    struct Scope {
        std::map<std::string, Symbol> names;
        std::string label;
    };

    // scopes (Checker.cpp)
    void pushScope(const std::string& label = {}) { scopes_.push_back(Scope{{}, label}); }
    void popScope() { scopes_.pop_back(); }
    int newSlot();
    void declare(const std::string& name, Symbol symbol, SourcePos pos);
    const Symbol* lookup(const std::string& name) const;
    [[noreturn]] void error(int pls, const std::string& text, SourcePos pos) const;
    [[noreturn]] void undeclared(const std::vector<std::string>& parts, SourcePos pos) const;
    static std::string dotted(const std::vector<std::string>& parts);   // "A.B.C"

    // collected errors (Checker.cpp)
    struct Collected {
        PlCompileError error;
        bool companion;   // "PL/SQL: Statement ignored" and its kin
    };
    // What a failed check may leave half done, put back before the check goes on.
    struct Saved {
        std::size_t scopes, frames, subprograms;
        int level, loops;
    };
    Saved saveState() const;
    void restoreState(const Saved& saved);
    void record(const PlCompileError& e, bool companion = false);
    // Runs `check`; an error it throws is recorded, followed by the `companion` row at `at` (none
    // when null), and checking goes on after it.
    template <class Check>
    void guarded(const char* companion, SourcePos at, Check&& check) {
        Saved saved = saveState();
        try {
            check();
        } catch (const PlCompileError& e) {
            restoreState(saved);
            if (companion) record(PlCompileError(companion, at.offset, at.line, at.column, 0), true);
            record(e);
        }
    }
    [[noreturn]] void throwCollected();
    // A condition must be BOOLEAN (PLS-00382).
    void checkCondition(Expr& e);

    // declarations (Checker.cpp)
    void declareCorrelations(const Unit& unit);
    void checkDecls(std::vector<Decl>& decls);
    void checkVar(VarDecl& v);
    void checkCursor(CursorDecl& c);
    void checkTypeDecl(TypeDecl& t);
    void declareSubprogram(Subprogram& sub, SourcePos pos);
    void checkSubprogramBody(Subprogram& sub);
    void checkParams(std::vector<ParamDecl>& params);
    PlType resolveType(const TypeRef& ref);
    PlType fieldOfResult(Expr& e);
    // A type of the schema (CREATE TYPE) named [owner.]name, as its unit declares it; the unit
    // depends on it (CheckType.cpp).
    std::optional<Symbol> schemaType(const std::vector<std::string>& name, SourcePos pos);
    PlType recordOfColumns(const std::vector<ColumnDescription>& columns, bool hiddenRowid);

    // statements (CheckStatement.cpp)
    void checkBlock(Block& block);
    void checkStmts(std::vector<StmtPtr>& stmts);
    void checkStmt(Stmt& stmt);
    void checkHandlers(std::vector<Handler>& handlers);
    void checkCursorFor(Stmt& stmt);
    void checkBulkTargets(const std::vector<ExprPtr>& targets);   // BULK COLLECT INTO: collection variables
    void checkGoto(const Stmt& stmt);   // its label within reach (CheckGoto.cpp)
    const Symbol* cursorSymbol(Expr& cursor, bool allowRefCursor);
    void checkPipeRow(Stmt& stmt);   // CheckType.cpp

    // expressions, names and calls (CheckExpression.cpp, CheckCall.cpp)
    PlType checkExpr(Expr& e);
    void checkTarget(Expr& e);
    bool resolveName(Expr& e);                    // a Name expression: false when it is a call
    static bool isCollectionMethod(const std::string& name);
    static PlType collectionMethodType(const std::string& name, const PlType& collection);
    // v(i) [.field], v.METHOD(args), TYPE(elements...): null when `e` is none of them.
    std::optional<PlType> checkCollectionCall(Expr& e, bool asStatement);
    PlType constructObject(Expr& e, const Symbol& type, const std::string& name);   // OBJ_T(attributes...)
    // Object types' methods (CheckObjectType.cpp): obj.method(args), TYPE.static(args) (null when
    // `e` is neither); inside a member, an attribute or a member named without SELF; a type body.
    std::optional<PlType> checkMethodCall(Expr& e, bool asStatement);
    void selfAttribute(Expr& e);
    std::optional<PlType> implicitSelf(Expr& e, const Symbol& subprograms, bool asStatement);
    void checkTypeBody(Unit& u, const CompiledUnit& header);
    // The method of `kind` among `subs` that the arguments of `e` fit (null when none), with
    // `e`'s boundArgs set; the call bound to it.
    const Subprogram* chooseMethod(Expr& e, const std::vector<const Subprogram*>& subs, Subprogram::Method kind,
                                   bool asStatement);
    PlType bindMethod(Expr& e, const std::string& typeName, const Subprogram& sub);
    std::shared_ptr<const CompiledUnit> objectTypeUnit(const std::string& typeName, SourcePos pos);
    bool hasMethod(const std::string& typeName, const std::string& method, SourcePos pos);
    [[noreturn]] void refuseMemberOfResult(const Expr& e, const PlType& result);
    void compareObjects(Expr& e);   // a = b of objects: by their MAP or ORDER method
    void inheritSupertype(const TypeDecl& t, RecordType& record);   // UNDER: its attributes first
    void checkObjectAttributes(const TypeDecl& t, const RecordType& record);
    PlType checkObjectOperator(Expr& e);   // TREAT(x AS type), x IS OF (types)
    // MEMBER OF, SUBMULTISET, IS A SET, IS EMPTY, CARDINALITY, SET and the MULTISET operators.
    std::optional<PlType> checkCollectionOperator(Expr& e);
    PlType checkCall(Expr& e, bool asStatement);
    bool bindArguments(Expr& call, const std::vector<ParamDecl>& params);
    bool bindBuiltinArguments(Expr& call, const BuiltinMember& member);
    // The built-in package a name PKG.MEMBER or SYS.PKG.MEMBER calls into (null for any other
    // name), with the place of MEMBER in the name.
    BuiltinPackage* builtinPackageOf(const std::vector<std::string>& path, std::size_t& memberIndex);
    PlType checkSqlFunction(Expr& e);
    void checkArgsOnly(Expr& e);

    // A stored unit this one uses; a unit that does not compile is reported at `pos`.
    std::shared_ptr<const CompiledUnit> storedUnitAt(const sql::ObjectInfo& object, SourcePos pos);

    // embedded SQL (CheckSql.cpp)
    void checkSql(SqlText& sql);
    // INSERT ... VALUES rec, UPDATE ... SET ROW = rec: the record's fields written out (CheckRecordDml.cpp)
    void expandRecordDml(SqlText& sql);
    // A cursor FOR loop that only inserts its record's fields: the same as one INSERT ... SELECT (CheckBulkLoop.cpp)
    void planInsertSelect(Stmt& loop);
    std::optional<sql::ScopedName> resolve(const std::vector<std::string>& parts) override;
    std::optional<sql::ScopedName> resolveElement(const sql::ast::Expr& call) override;

    CheckEnvironment& env_;
    std::vector<Scope> scopes_;
    int level_ = 0;
    std::vector<int> frameSizes_;
    std::vector<Subprogram*> subprograms_;   // the subprograms whose bodies are being checked
    SqlText* currentSql_ = nullptr;
    std::shared_ptr<CompiledUnit> result_;
    std::int64_t generation_ = 0;   // the schema as of the check
    int loopDepth_ = 0;
    // The statement sequences that enclose the statement being checked, innermost last, each
    // with the subprogram level it belongs to: the places a GOTO may jump to.
    struct Sequence {
        int level;
        const std::vector<StmtPtr>* stmts;
        bool reachable = true;   // false: a block's own statements, seen from its exception handlers
    };
    std::vector<Sequence> sequences_;
    std::vector<Collected> collected_;
    // The subprograms and exceptions this unit declares, as it may still change them; those of
    // its package header are reached through const pointers only.
    std::map<const Subprogram*, Subprogram*> ownSubprograms_;
    std::map<const ExceptionDecl*, ExceptionDecl*> ownExceptions_;
};

} // namespace engine::plsql

// Runs checked PL/SQL: a frame per call, each statement returning how control flows on, the
// current unit and line kept for the ORA-06512 stack, a break checked at each statement.
#pragma once

#include "engine/Binds.h"
#include "engine/plsql/CompiledUnit.h"
#include "engine/plsql/ExecEnvironment.h"
#include "engine/plsql/PlError.h"
#include "engine/plsql/Runtime.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

// An object never given a value (no type of its own, every attribute NULL) (ExecMethod.cpp).
bool isAtomicallyNull(const Datum& object);

class Interpreter {
public:
    explicit Interpreter(ExecEnvironment& env) : env_(env), conversion_(env.conversion()) {}

    // An anonymous block with its binds (every bind IN OUT). Throws OraError as the client sees it.
    void runAnonymous(const CompiledUnit& unit, BindSet& binds);

    // A stored subprogram called with values (from SQL): `args` in parameter order; OUT values
    // come back in them. Returns the function's result.
    Value callWithValues(const CompiledUnit& unit, const Subprogram& sub, Frame* parent, std::vector<Datum>& args,
                         const std::vector<bool>& provided);

    // Declarations and initialisation part of a package, in its state frame.
    void initialisePackage(PackageInstance& instance);

    // One firing of a trigger. `newRow` and `oldRow` hold the row in its table's column order
    // (empty for a statement trigger); a row trigger's changes to NEW come back in `newRow`.
    // Returns false when its WHEN clause held the trigger back.
    struct TriggerCall {
        char event = 'I';                          // I, U or D
        std::vector<std::string> updatedColumns;   // UPDATE: the SET clause's columns
        std::vector<Value>* newRow = nullptr;
        std::vector<Value>* oldRow = nullptr;
        Value rowid;   // the row's ROWID, NULL before an INSERT has written it
        // A compound trigger: the timing point (0 BEFORE STATEMENT, 1 BEFORE EACH ROW, 2 AFTER
        // EACH ROW, 3 AFTER STATEMENT, 4 INSTEAD OF EACH ROW) and the frame of its declarations,
        // kept for one statement.
        int point = -1;
        Frame* state = nullptr;
    };
    bool runTrigger(const CompiledUnit& unit, const TriggerCall& call);

private:
    // Goto: on outwards until a sequence holds the statement labelled `gotoLabel_`.
    enum class Flow { Normal, Exit, Continue, Return, Goto };

    // statements (Interpreter.cpp)
    Flow execStmts(const std::vector<StmtPtr>& stmts, Frame& frame);
    Flow execStmt(const Stmt& stmt, Frame& frame);
    Flow execStmtInner(const Stmt& stmt, Frame& frame);
    Flow execBlock(const Block& block, Frame& frame);
    Flow execBlockBody(const Block& block, Frame& frame);
    Flow runHandlers(const std::vector<Handler>& handlers, PlError& error, Frame& frame, bool& handled);
    void initDecls(const std::vector<Decl>& decls, Frame& frame);
    Flow execLoopBody(const Stmt& loop, Frame& frame, bool& stop);
    Flow execForall(const Stmt& stmt, Frame& frame);
    [[noreturn]] void raise(const Stmt& stmt);

    // embedded SQL and cursors (ExecSql.cpp)
    BindSet sqlBinds(const SqlText& sql, Frame& frame);
    // The statement for `sql` as the schema stands now: the unit's own, or the session's compiled anew.
    std::shared_ptr<const sql::CompiledStatement> current(const SqlText& sql);
    std::shared_ptr<OpenCursor> runQuery(const SqlText& sql, Frame& frame, std::size_t maxRows = 0);
    void execSql(const Stmt& stmt, Frame& frame);
    Flow execForCursor(const Stmt& stmt, Frame& frame);
    bool insertSelectLoop(const Stmt& stmt, Frame& frame);   // BulkDml.cpp
    long long collectRecords(const Expr& target, OpenCursor& rows, Frame& frame);   // BulkDml.cpp
    std::shared_ptr<OpenCursor> openNamed(const Expr& cursor, Frame& frame);
    void openCursor(const Stmt& stmt, Frame& frame);
    void openFor(const Stmt& stmt, Frame& frame);
    void fetch(const Stmt& stmt, Frame& frame);
    void closeCursor(const Stmt& stmt, Frame& frame);
    void executeImmediate(const Stmt& stmt, Frame& frame);
    bool fetchRow(OpenCursor& cursor, std::vector<Value>& row);
    void assignRow(const std::vector<ExprPtr>& targets, const std::vector<Value>& row,
                   const std::vector<ColumnDescription>& columns, Frame& frame);
    Value cursorAttribute(const Expr& e, Frame& frame);

    // expressions and assignment (Evaluate.cpp)
    Value eval(const Expr& e, Frame& frame);
    std::optional<bool> condition(const Expr& e, Frame& frame);
    Value arithmetic(const Expr& e, Frame& frame);
    Value compare(const Expr& e, Frame& frame);
    Datum& slot(const Ref& ref, Frame& frame);
    Frame& frameAt(Frame& frame, int depth);
    void assign(const Expr& target, const Value& value, const PlType& from, Frame& frame);
    void assignDatum(const Expr& target, const Datum& value, const PlType& type, Frame& frame);
    Datum datumOf(const Expr& e, Frame& frame);
    BindVariable& bind(const std::string& name);

    // collections (ExecCollection.cpp)
    Datum element(const Expr& e, Frame& frame);            // v(i), a copy
    Datum& elementForWrite(const Expr& e, Frame& frame);   // v(i) to assign to (made when INDEX BY)
    template <typename Undo>
    void chargeAdded(Collection& c, const Datum& added, Undo undo);
    Value collectionMethod(const Expr& e, Frame& frame);
    Datum construct(const Expr& e, Frame& frame);
    void pipeRow(const Stmt& stmt, Frame& frame);
    // A collection SQL gave back packed (CollectionValue.h), as a value of `type`.
    Datum collectionFromSql(const Value& value, const CollectionType& type);
    // MEMBER OF, SUBMULTISET, IS A SET, IS EMPTY, CARDINALITY, SET, MULTISET UNION ... (a
    // collection result goes to resultDatum_) (CollectionOperators.cpp)
    Value collectionOperator(const Expr& e, Frame& frame);          // PIPE ROW: one more row of the running pipelined function
    Datum& collectionOf(const Expr& e, Frame& frame);      // the variable's slot
    void fillCollection(const Expr& target, const std::vector<std::vector<Value>>& rows, std::size_t column,
                        const std::vector<ColumnDescription>& columns, Frame& frame);

    // calls (ExecCall.cpp)
    Value call(const Expr& e, Frame& frame);
    Value invoke(const CompiledUnit& unit, const Subprogram& sub, Frame* parent, const Expr& e, Frame& caller);
    Value resultField(const Expr& e, Value result);
    Value callBuiltin(const Expr& e, Frame& frame);
    // An INDEX BY table argument of a built-in member, and what the member gave back into it (ExecIndexedTable.cpp).
    Value packIndexedTable(const Expr& table, Frame& frame);
    void unpackIndexedTable(const Expr& table, const Value& packed, Frame& frame);
    Value callStandard(const Expr& e, Frame& frame);
    Value callSqlFunction(const Expr& e, Frame& frame);
    Value callTypeMethod(const Expr& e, Frame& frame);   // ExecMethod.cpp
    Value objectOperator(const Expr& e, Frame& frame);   // TREAT, IS OF (ExecMethod.cpp)
    std::string supertypeOf(const std::string& typeName);
    bool isOfType(std::string typeName, const std::string& target);
    Value sqlerrm() const;
    std::string formatCallStack() const;

    ExecEnvironment& env_;
    ConversionContext conversion_;
    BindSet* binds_ = nullptr;
    std::string exitLabel_;
    std::string gotoLabel_;
    Value returnValue_;
    PlType returnFrom_;
    Datum returnDatum_;    // RETURN of a cursor or record
    Datum resultDatum_;    // what the last function call returned as a cursor or record
    bool returned_ = false;
    std::vector<Datum> pipes_;   // the rows of each running pipelined function, innermost last
    long long sqlRowCount_ = 0;
    std::optional<bool> sqlFound_;
    std::vector<const PlError*> handling_;   // the errors whose handlers run now (SQLCODE, RAISE;)
    std::vector<std::string> backtraces_;    // where each of them was raised
    int depth_ = 0;
    std::vector<const Frame*> running_;      // the frames of the running units and subprograms, outermost first
    const TriggerCall* trigger_ = nullptr;
};

} // namespace engine::plsql

// What running PL/SQL asks of the session and the database: SQL, transactions, stored units,
// package state and the built-in packages.
#pragma once

#include "engine/ExecResult.h"
#include "engine/plsql/CheckEnvironment.h"
#include "engine/plsql/PlType.h"
#include "engine/plsql/Runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::plsql {

class BuiltinContext;
class PreparedStatements;
struct CompiledUnit;

// One package's state in one session.
struct PackageInstance {
    std::shared_ptr<const CompiledUnit> header;
    std::shared_ptr<const CompiledUnit> body;
    Frame frame;
    bool initialised = false;
    // Calls of the session running in it now: while there are any, it stays as it is, even when
    // its package is replaced meanwhile (they finish on the units they began with).
    int running = 0;
    std::int64_t generation = 0;   // the schema generation its units were last found current at
};

// Counts a call into a package instance for as long as it runs.
class RunningIn {
public:
    explicit RunningIn(PackageInstance& instance) : instance_(instance) { ++instance_.running; }
    ~RunningIn() { --instance_.running; }
    RunningIn(const RunningIn&) = delete;
    RunningIn& operator=(const RunningIn&) = delete;

private:
    PackageInstance& instance_;
};

class ExecEnvironment : public CheckEnvironment {
public:
    virtual ConversionContext conversion() = 0;
    virtual void checkBreak() = 0;              // ORA-01013 after a break
    // The account the session's collections are charged to; none: not counted.
    virtual std::shared_ptr<PlMemoryAccount> memoryAccount() { return nullptr; }
    // Whether the code runs inside a SQL statement (a trigger, a function called from SQL): its
    // DML then runs within that statement, and a failed one is not undone on its own.
    virtual bool insideStatement() const { return false; }
    // The session's own compilations of embedded SQL whose unit was checked before the last DDL.
    virtual PreparedStatements& preparedStatements() = 0;

    // Embedded SQL, compiled beforehand: up to `maxRows` rows read now, or for 0 a cursor that
    // streams them (as of now) from its `source`; or the rows changed.
    virtual std::shared_ptr<OpenCursor> query(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds,
                                              std::size_t maxRows) = 0;
    virtual long long dml(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds) = 0;
    // Any statement as text (dynamic SQL, LOCK TABLE, DDL), as a client would send it.
    virtual ExecResult executeText(const std::string& text, BindSet& binds) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const std::string& name) = 0;
    virtual void rollbackTo(const std::string& name) = 0;

    // Stored code by "OWNER.NAME": a procedure or function, or a package's state (created and
    // initialised at first use in the session; the running one while a call runs in it).
    virtual std::shared_ptr<const CompiledUnit> subprogramUnit(const std::string& qualifiedName) = 0;
    virtual PackageInstance& package(const std::string& qualifiedName, class Interpreter& interpreter) = 0;
    // The object type "OWNER.NAME" as compiled, or its body, whose methods a call runs (null when
    // there is none).
    virtual std::shared_ptr<const CompiledUnit> objectTypeUnit(const std::string& qualifiedName, bool body) = 0;
    virtual BuiltinContext& builtinContext() = 0;
    // Switches the session to `owner`'s rights and schema until the returned token goes.
    virtual std::shared_ptr<void> runAs(const std::string& owner) = 0;
    // Runs `unit` (the body of an autonomous block or subprogram) in a transaction of its own.
    virtual void autonomous(const std::function<void()>& unit) = 0;
};

} // namespace engine::plsql

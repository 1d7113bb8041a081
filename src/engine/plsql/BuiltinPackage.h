// A package the server provides in C++ (DBMS_OUTPUT, DBMS_SQL, ...): its members' signatures,
// so that PL/SQL binds positional and named arguments to them as to stored code, and the call.
#pragma once

#include "engine/Cursor.h"
#include "engine/ExecResult.h"
#include "engine/OraError.h"
#include "engine/Value.h"
#include "engine/builtins/SessionContexts.h"
#include "engine/catalog/BlockDamage.h"
#include "engine/catalog/Directories.h"
#include "engine/plsql/PlType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class BindSet;
}

namespace engine::plsql {

class OutputBuffer;

enum class ParamMode { In, Out, InOut };

struct BuiltinParam {
    std::string name;                 // upper-cased, as named notation uses it
    OraType type = OraType::Varchar2;
    ParamMode mode = ParamMode::In;
    std::optional<Value> defaultValue;  // set when the argument may be left out
    bool indexedTable = false;          // an INDEX BY table passed whole (IndexedTable.h)
};

// One member (overloads are several members with the same name, told apart by argument types).
struct BuiltinMember {
    std::string name;                 // upper-cased
    std::vector<BuiltinParam> params;
    std::optional<OraType> returnType;  // set for functions
};

// What a built-in member may use of the calling session.
class BuiltinContext {
public:
    virtual ~BuiltinContext() = default;
    // Any statement as the client would send it (DBMS_SQL, DBMS_JOB ...).
    virtual ExecResult executeText(const std::string& text, BindSet& binds) = 0;
    virtual std::vector<ColumnDescription> describeText(const std::string& text, BindSet& binds) = 0;
    virtual OutputBuffer& output() = 0;              // the session's DBMS_OUTPUT buffer
    virtual ConversionContext conversion() = 0;      // the session's NLS settings and clock
    virtual void checkBreak() = 0;                   // throws ORA-01013 when the call was broken
    virtual double now() = 0;                        // SYSDATE as a Julian day
    // State a package keeps per session (DBMS_SQL cursors) or per database (pipes, jobs).
    virtual std::shared_ptr<void>& sessionSlot(const std::string& package) = 0;
    virtual std::shared_ptr<void>& databaseSlot(const std::string& package) = 0;
    // The error the innermost running exception handler caught, as SQLERRM gives it
    // ("ORA-01403: no data found"); empty outside a handler. For DBMS_UTILITY.FORMAT_ERROR_STACK.
    virtual std::string currentError() { return {}; }
    // Where that error was raised, as DBMS_UTILITY.FORMAT_ERROR_BACKTRACE gives it.
    virtual std::string errorBacktrace() { return {}; }
    // The PL/SQL units running now, innermost first, as DBMS_UTILITY.FORMAT_CALL_STACK gives them.
    virtual std::string callStack() { return {}; }
    // A stored unit's source (`type` as USER_SOURCE names it) or a unit's text without CREATE,
    // after conditional compilation with the session's settings (DBMS_PREPROCESSOR).
    virtual std::string postProcessedSource(const std::string& type, const std::string& schema, const std::string& name) {
        (void)type, (void)schema, (void)name;
        throw unimplemented("DBMS_PREPROCESSOR here");
    }
    virtual std::string postProcessedText(const std::string& source) {
        (void)source;
        throw unimplemented("DBMS_PREPROCESSOR here");
    }

    // Who calls: the session, and the user whose rights the call runs with (the owner of stored
    // code). Private pipes belong to that user; SYS and SYSDBA reach every pipe.
    struct Caller {
        int sessionId = 0;
        std::int64_t rightsUserId = 0;
        bool rightsSysdba = false;
        int serial = 0;
    };
    virtual Caller caller() { return {}; }
    // The client identifier and application contexts DBMS_SESSION sets and SYS_CONTEXT reads.
    virtual builtins::SessionContexts& sessionContexts() { throw unimplemented("DBMS_SESSION here"); }
    // A server setting as the session sees it (DBMS_UTILITY.GET_PARAMETER_VALUE): its kind as
    // V$PARAMETER's TYPE gives it (1 BOOLEAN, 2 text, 3 and 6 whole numbers) and its value;
    // nothing for a setting the server does not know.
    struct ServerParameter {
        int type = 2;
        std::string value;
    };
    virtual std::optional<ServerParameter> serverParameter(const std::string& name) {
        (void)name;
        throw unimplemented("DBMS_UTILITY.GET_PARAMETER_VALUE here");
    }
    // DBMS_SESSION.RESET_PACKAGE: the session's package instances go when its current call ends.
    virtual void resetPackagesAfterCall() { throw unimplemented("DBMS_SESSION.RESET_PACKAGE here"); }
    // A directory object as the user whose rights the call runs with sees it (UTL_FILE), its
    // path mapped to a folder of this machine.
    virtual catalog::DirectoryAccess directory(const std::string& name) {
        (void)name;
        throw unimplemented("UTL_FILE here");
    }
    // The storage of a table as DBMS_REPAIR works on it: its damaged blocks, marking one corrupt
    // (false when it was marked already), and whether scans pass over the marked ones.
    virtual std::vector<catalog::BlockState> damagedBlocks(std::int64_t tableId) {
        (void)tableId;
        throw unimplemented("DBMS_REPAIR here");
    }
    virtual bool markBlockCorrupt(std::int64_t tableId, std::int64_t block) {
        (void)tableId;
        (void)block;
        throw unimplemented("DBMS_REPAIR here");
    }
    virtual void setSkipCorruptBlocks(std::int64_t tableId, bool skip) {
        (void)tableId;
        (void)skip;
        throw unimplemented("DBMS_REPAIR here");
    }
};

class BuiltinPackage {
public:
    virtual ~BuiltinPackage() = default;
    virtual const std::string& name() const = 0;            // "DBMS_OUTPUT"
    virtual const std::vector<BuiltinMember>& members() const = 0;
    // Runs `member` (one of members()); `args` hold one value per parameter of `member`, in
    // order, with defaults filled in; OUT and IN OUT values are written back into `args`.
    // Returns the function result (ignored for procedures). Errors are thrown as OraError;
    // PL/SQL maps ORA-01403 to NO_DATA_FOUND and so on.
    virtual Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) = 0;
    // Package constants (DBMS_SCHEDULER.LOGGING_RUNS, DBMS_REPAIR.TABLE_OBJECT).
    virtual std::optional<Value> constant(const std::string& name) const { (void)name; return std::nullopt; }
    // A type the package declares (DBMS_SQL.DESC_TAB), as a PL/SQL declaration uses it.
    virtual std::optional<PlType> type(const std::string& name) const { (void)name; return std::nullopt; }
    // Whether constant `name` is a BOOLEAN (its value then 1 or 0).
    virtual bool booleanConstant(const std::string& name) const { (void)name; return false; }
};

} // namespace engine::plsql

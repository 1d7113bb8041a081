/*
 * Carries out DBMS_SESSION calls against the session's BuiltinContext. The client identifier and
 * application-context attributes live in the context's session contexts, keyed by upper-cased
 * namespace and attribute names, where SYS_CONTEXT reads them. Package resets are handed to the
 * context to run after the current call, and the role check queries SESSION_ROLES through a bind.
 * The constructor fixes each member's parameter list, and call dispatches on the member name,
 * reading arguments at those positions. Members that accept any arguments but have no branch in
 * call end in the unimplemented error naming DBMS_SESSION and the member.
 */
#include "engine/plsql/builtins/DbmsSession.h"

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/DbmsLock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine::plsql {

namespace {

std::string upper(std::string s) {
    // Each byte goes through unsigned char so that bytes above 0x7F never reach toupper as
    // negative values, which would be undefined behavior.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Namespaces and attributes are names: read in any case, as SYS_CONTEXT reads them.
std::string nameArgument(const Value& value) {
    // A NULL argument reads as empty. SET_CONTEXT rejects an empty name, and CLEAR_CONTEXT takes
    // an empty attribute to mean the whole namespace.
    return upper(textArgument(value));
}

// MODIFY_PACKAGE_STATE's action flags.
constexpr std::int64_t kFreeAllResources = 1;
// These are the only two flags MODIFY_PACKAGE_STATE accepts. NULL, 0, or the sum 3 all raise
// ORA-06502.
constexpr std::int64_t kReinitialize = 2;

// Oracle keeps at most 64 bytes of a client identifier.
constexpr std::size_t kClientIdentifierBytes = 64;

} // namespace

DbmsSession::DbmsSession() {
    // The default-constructed Value is the shared default for the optional USERNAME, CLIENT_ID and
    // ATTRIBUTE parameters. CLIENT_ID stays in position 1 of CLEAR_CONTEXT because call reads
    // ATTRIBUTE at index 2.
    const Value none;
    members_ = {
        {"SET_IDENTIFIER", {inParam("CLIENT_ID", OraType::Varchar2)}, std::nullopt},
        {"CLEAR_IDENTIFIER", {}, std::nullopt},
        {"SET_CONTEXT",
         {inParam("NAMESPACE", OraType::Varchar2), inParam("ATTRIBUTE", OraType::Varchar2), inParam("VALUE", OraType::Varchar2),
          inParam("USERNAME", OraType::Varchar2, none), inParam("CLIENT_ID", OraType::Varchar2, none)},
         std::nullopt},
        {"CLEAR_CONTEXT",
         {inParam("NAMESPACE", OraType::Varchar2), inParam("CLIENT_ID", OraType::Varchar2, none),
          inParam("ATTRIBUTE", OraType::Varchar2, none)},
         std::nullopt},
        {"CLEAR_ALL_CONTEXT", {inParam("NAMESPACE", OraType::Varchar2)}, std::nullopt},
        {"UNIQUE_SESSION_ID", {}, OraType::Varchar2},
        {"IS_ROLE_ENABLED", {inParam("ROLENAME", OraType::Varchar2)}, OraType::Boolean},
    };
    members_.push_back({"RESET_PACKAGE", {}, std::nullopt});
    members_.push_back({"SLEEP", {inParam("SECONDS", OraType::Number)}, std::nullopt});
    members_.push_back({"MODIFY_PACKAGE_STATE", {inParam("ACTION_FLAGS", OraType::Number)}, std::nullopt});
    // These procedures accept any arguments, but call has no branch for them, so calling one
    // raises the unimplemented error.
    for (const char* procedure : { "SET_ROLE", "SET_NLS", "SET_SQL_TRACE",
                                  "FREE_UNUSED_USER_MEMORY", "SESSION_TRACE_ENABLE", "SESSION_TRACE_DISABLE"})
        members_.push_back({procedure, anyArguments(), std::nullopt});
    // IS_SESSION_ALIVE is a function with no branch in call, so it too ends in the unimplemented
    // error.
    members_.push_back({"IS_SESSION_ALIVE", anyArguments(), OraType::Boolean});
}

// Only MODIFY_PACKAGE_STATE's two flags are constants. Any other name yields nullopt.
std::optional<Value> DbmsSession::constant(const std::string& name) const {
    if (name == "FREE_ALL_RESOURCES") return Value::integer(kFreeAllResources);
    if (name == "REINITIALIZE") return Value::integer(kReinitialize);
    return std::nullopt;
}

Value DbmsSession::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    const std::string& m = member.name;
    if (m == "SET_IDENTIFIER") {
        std::string id = textArgument(args[0]);
        // Truncation counts bytes. For example, a 70-byte identifier keeps its first 64 bytes.
        if (id.size() > kClientIdentifierBytes) id.resize(kClientIdentifierBytes);
        context.sessionContexts().setClientIdentifier(id);
        return Value();
    }
    if (m == "SLEEP") {
        // Uses the same sleep routine declared in DbmsLock.
        sleepSeconds(args[0], context);
        return Value();
    }
    if (m == "RESET_PACKAGE") {
        // The package state is reset once the current call has ended, not while the calling block
        // is still running.
        context.resetPackagesAfterCall();
        return Value();
    }
    if (m == "MODIFY_PACKAGE_STATE") {
        // Freeing the instances' memory and reinitialising them come to the same here.
        const auto flags = integerArgument(args[0]);
        if (!flags || (*flags != kFreeAllResources && *flags != kReinitialize))
            throw oraError(6502);
        context.resetPackagesAfterCall();
        return Value();
    }
    if (m == "CLEAR_IDENTIFIER") {
        // An empty identifier stands for the cleared one.
        context.sessionContexts().setClientIdentifier({});
        return Value();
    }
    if (m == "SET_CONTEXT") {
        const std::string space = nameArgument(args[0]), attribute = nameArgument(args[1]);
        // An empty or NULL namespace or attribute raises ORA-01031 before anything is stored.
        if (space.empty() || attribute.empty()) throw oraError(1031, "");
        const std::string value = textArgument(args[2]);
        // operator[] creates the namespace on first use. Setting a NULL value in a new namespace
        // therefore leaves an empty namespace entry behind.
        auto& attributes = context.sessionContexts().namespaces[space];
        // a NULL value leaves the attribute unset, as SYS_CONTEXT then answers
        if (value.empty()) attributes.erase(attribute);
        else attributes[attribute] = value;
        return Value();
    }
    if (m == "CLEAR_CONTEXT") {
        auto& spaces = context.sessionContexts().namespaces;
        const std::string space = nameArgument(args[0]), attribute = nameArgument(args[2]);
        // With no attribute, the whole namespace is dropped. Otherwise only that attribute is
        // removed. A namespace that doesn't exist makes either case a no-op.
        if (attribute.empty()) spaces.erase(space);
        else if (auto found = spaces.find(space); found != spaces.end()) found->second.erase(attribute);
        return Value();
    }
    if (m == "CLEAR_ALL_CONTEXT") {
        // Erasing a namespace that is not there changes nothing.
        context.sessionContexts().namespaces.erase(nameArgument(args[0]));
        return Value();
    }
    if (m == "UNIQUE_SESSION_ID") {
        // the session's number and serial, unique among the sessions connected at one time
        const auto caller = context.caller();
        // Three fields of 8 hex digits make 24 characters plus the terminator, which fits in 32
        // bytes. For example, session 42 with serial 7 gives 0000002A0000000700000001.
        char id[32];
        std::snprintf(id, sizeof id, "%08X%08X%08X", static_cast<unsigned>(caller.sessionId),
                      static_cast<unsigned>(caller.serial), 1u);
        return Value::text(id);
    }
    if (m == "IS_ROLE_ENABLED") {
        BindSet binds;
        // The upper-cased role name is bound as :R, not spliced into the statement text.
        binds.declare("R", OraType::Varchar2).value = Value::text(nameArgument(args[0]));
        ExecResult result = context.executeText("SELECT 1 FROM SESSION_ROLES WHERE ROLE = :R", binds);
        std::vector<Value> row;
        // Returns true when the query yields at least one row. The fetched row itself is
        // discarded.
        return booleanValue(result.cursor->fetch(row));
    }
    throw unimplemented("DBMS_SESSION." + m);
}

} // namespace engine::plsql

// Calls: local and stored subprograms (a frame per call, arguments copied in and out),
// built-in packages, the interpreter's part of STANDARD and SQL functions.
#include "engine/plsql/Interpreter.h"
#include "engine/plsql/DirectFunctions.h"
#include "engine/plsql/ObjectSql.h"

#include "engine/OraError.h"
#include "engine/plsql/BuiltinPackage.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace engine::plsql {

namespace {

// The nesting limit for calls is checked in callWithValues before a new frame is entered. Reaching
// it raises ORA-06500.
constexpr int kMaxCallDepth = 1000;

// Converts an argument to the Oracle type of a built-in parameter. NULL, and any type not listed
// here, pass through unchanged.
Value toParamType(const Value& v, const PlType& from, OraType type, const ConversionContext& context) {
    if (v.isNull()) return v;
    switch (type) {
    case OraType::Varchar2:
    case OraType::Char:
    case OraType::Long:
    case OraType::Clob:
    case OraType::Rowid: return Value::text(valueToText(v, from, context));
    case OraType::Number: return valueToNumber(v, from, context);
    case OraType::Date: return valueToDate(v, from, context);
    default: return v;
    }
}

} // namespace

// Dispatches a call by the kind of its reference. Every user subprogram path goes through invoke,
// and resultField then picks a field when the call was followed by one.
Value Interpreter::call(const Expr& e, Frame& frame) {
    switch (e.ref.kind) {
    case RefKind::LocalCall: {
        const Subprogram* sub = e.ref.sub;
        const CompiledUnit& unit = *frame.unit;
        // A subprogram that was only declared ahead has no body yet. Its implementation is looked
        // up in the unit's map.
        if (!sub->body) {
            auto it = unit.implementations.find(sub);
            if (it != unit.implementations.end()) sub = it->second;
        }
        if (!sub->body) throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called");
        // The parent frame is the frame `depth` levels out from the caller, so the callee can see
        // the variables of the enclosing blocks.
        return resultField(e, invoke(unit, *sub, &frameAt(frame, e.ref.depth), e, frame));
    }
    case RefKind::StoredCall: {
        if (e.ref.typeMethod) return resultField(e, callTypeMethod(e, frame));
        if (e.ref.member.empty()) {
            auto unit = env_.subprogramUnit(e.ref.name);
            Frame unitFrame;
            unitFrame.unit = unit.get();
            // A standalone subprogram gets an empty frame as its parent, which lives only for the
            // duration of this invoke.
            return resultField(e, invoke(*unit, *unit->unit.sub, &unitFrame, e, frame));
        }
        PackageInstance& package = env_.package(e.ref.name, *this);
        auto it = package.header->publicNames.find(e.ref.member);
        if (it == package.header->publicNames.end() || it->second.kind != Symbol::Kind::Subprograms)
            throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called: \"" + e.ref.name + "\"");
        const Subprogram* declared = it->second.subs.front();
        // The declared subprogram whose overload number matches is chosen. When none matches, the
        // first one is used.
        for (const Subprogram* s : it->second.subs)
            if (s->overload == e.ref.overload) declared = s;
        if (!package.body) throw OraError(4067, "ORA-04067: not executed, package body \"" + e.ref.name + "\" does not exist");
        auto impl = package.body->implementations.find(declared);
        if (impl == package.body->implementations.end())
            throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called: \"" + e.ref.name + "\"");
        // `running` stays alive for the whole invoke of the package body, with the package frame
        // as the parent frame.
        RunningIn running(package);
        return resultField(e, invoke(*package.body, *impl->second, &package.frame, e, frame));
    }
    case RefKind::BuiltinCall: return callBuiltin(e, frame);
    case RefKind::Standard: return callStandard(e, frame);
    case RefKind::SqlFunction: return callSqlFunction(e, frame);
    case RefKind::CollectionElement: return element(e, frame).value;
    case RefKind::CollectionMethod: return collectionMethod(e, frame);
    // As a plain value a constructor yields NULL. The collection itself is built through datumOf
    // and construct.
    case RefKind::CollectionConstructor: return Value();
    default: throw unimplemented("call of " + e.ref.name);
    }
}

// f(...).field: the field of the record the call returned.
Value Interpreter::resultField(const Expr& e, Value result) {
    // A field after the call is read from resultDatum_, which callWithValues filled for a whole
    // return type. An index past its fields reads as NULL.
    if (e.ref.field < 0) return result;
    const auto field = static_cast<std::size_t>(e.ref.field);
    return field < resultDatum_.fields.size() ? resultDatum_.fields[field] : Value();
}

// Argument i belongs to parameter i. A missing argument stays unprovided so that callWithValues
// applies the default. OUT arguments are not evaluated on the way in. Whole types travel as
// datums, while scalars are converted to the parameter type here.
Value Interpreter::invoke(const CompiledUnit& unit, const Subprogram& sub, Frame* parent, const Expr& e, Frame& caller) {
    std::size_t n = sub.params.size();
    std::vector<Datum> args(n);
    std::vector<bool> provided(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const ExprPtr& a = i < e.boundArgs.size() ? e.boundArgs[i] : nullptr;
        const ParamDecl& p = sub.params[i];
        if (!a) continue;
        provided[i] = true;
        if (p.mode == ParamMode::Out) continue;
        if (p.type.isWhole()) args[i] = datumOf(*a, caller);
        else args[i].value = convertForAssignment(eval(*a, caller), a->ref.type, p.type, conversion_);
    }
    // The copy-back below runs only when the call returns normally. An exception from the call
    // skips it, so OUT and IN OUT actuals keep their old values.
    Value result = callWithValues(unit, sub, parent, args, provided);
    for (std::size_t i = 0; i < n; ++i) {
        const ExprPtr& a = i < e.boundArgs.size() ? e.boundArgs[i] : nullptr;
        if (a && sub.params[i].mode != ParamMode::In) assignDatum(*a, args[i], sub.params[i].type, caller);
    }
    return result;
}

Value Interpreter::callWithValues(const CompiledUnit& unit, const Subprogram& sub, Frame* parent, std::vector<Datum>& args,
                                  const std::vector<bool>& provided) {
    // The new frame is sized for all the subprogram's slots. Its parent is the static parent
    // passed in, not the caller.
    Frame f;
    f.slots.resize(sub.frameSize);
    f.parent = parent;
    f.unit = &unit;
    f.line = sub.pos.line;
    if (depth_ >= kMaxCallDepth) throw OraError(6500, "ORA-06500: PL/SQL: storage error");
    // For a unit that runs with its owner's rights, `definer` is held for the whole call.
    // Otherwise it is null.
    auto definer = unit.runsWithOwnerRights() ? env_.runAs(unit.owner) : nullptr;
    running_.push_back(&f);
    // Leave pops this frame from running_ on every way out, whether by return or by exception.
    struct Leave {
        std::vector<const Frame*>& running;
        ~Leave() { running.pop_back(); }
    } leave{running_};
    ++depth_;
    try {
        for (std::size_t i = 0; i < sub.params.size(); ++i) {
            const ParamDecl& p = sub.params[i];
            Datum& d = f.slots[p.slot];
            // Record fields are sized before the mode check, so an OUT record starts with all
            // fields NULL.
            if (p.type.record) d.fields.assign(p.type.record->fields.size(), Value());
            if (p.mode == ParamMode::Out) continue;
            if (i < provided.size() && provided[i]) {
                if (p.type.record) {
                    // an object of a subtype brings its own attributes after its supertype's
                    const bool object = !p.type.record->objectType.empty();
                    // A record argument is taken only when its field count matches, or when it is
                    // an object of a subtype with more fields. Otherwise the parameter keeps its
                    // NULL fields.
                    if (args[i].fields.size() == d.fields.size() || (object && args[i].fields.size() > d.fields.size())) {
                        d.fields = args[i].fields;
                        if (object) d.value = args[i].value;
                    }
                } else if (p.type.base == BaseType::RefCursor) {
                    d.cursor = args[i].cursor;
                } else if (p.type.base == BaseType::Collection) {
                    // from SQL a collection comes packed
                    d.collection = args[i].collection || args[i].value.isNull()
                                       ? args[i].collection
                                       : collectionFromSql(args[i].value, *p.type.collection).collection;
                } else {
                    // invoke already converted scalars to the parameter type. This step converts
                    // again from an unknown source type, for callers that pass raw values.
                    d.value = convertForAssignment(args[i].value, PlType(), p.type, conversion_);
                }
            } else if (p.defaultValue) {
                // Defaults are evaluated in the callee's frame, after the earlier parameters are
                // set, so a default can refer to them.
                d.value = convertForAssignment(eval(*p.defaultValue, f), p.defaultValue->ref.type, p.type, conversion_);
            }
        }
        // These are reset so that the check after the body sees only this call's RETURN.
        returned_ = false;
        returnValue_ = Value();
        // Pipe pops this call's row collection on every way out, but only when the function is
        // pipelined.
        struct Pipe {
            std::vector<Datum>& pipes;
            bool on;
            ~Pipe() {
                if (on) pipes.pop_back();
            }
        } pipe{pipes_, sub.pipelined};
        if (sub.pipelined) {
            Datum rows;
            // The piped rows are charged to the session's memory account.
            writable(rows).account = env_.memoryAccount();
            pipes_.push_back(std::move(rows));
        }
        execBlock(*sub.body, f);
        if (sub.pipelined) {
            // a pipelined function returns the rows it piped, all at once here
            returnDatum_ = pipes_.back();
            returnFrom_ = sub.returnType;
            returned_ = true;
        }
        // A function whose body ends without a RETURN raises ORA-06503.
        if (sub.isFunction && !returned_) throw OraError(6503, "ORA-06503: PL/SQL: Function returned without value");
    } catch (PlError& error) {
        --depth_;
        returned_ = false;
        // The unit's name and the current line are added to the error, and the same object is
        // rethrown.
        error.addStackLine(unit.stackName(), f.line);
        throw;
    } catch (const OraError& error) {
        --depth_;
        returned_ = false;
        // A plain OraError becomes a PlError so that it can carry stack lines.
        PlError wrapped(error);
        wrapped.addStackLine(unit.stackName(), f.line);
        throw wrapped;
    }
    --depth_;
    Value result;
    // When depth_ is back at 0 the call is outermost, so a collection or object result is packed
    // into one SQL value. Nested calls get the result converted from the type the RETURN recorded.
    if (sub.isFunction) {
        // a cursor or a record comes back whole, for datumOf to take
        if (sub.returnType.isWhole()) resultDatum_ = returnDatum_;
        // SQL (ORA_CALL) takes a collection packed as one value
        if (depth_ == 0 && sub.returnType.base == BaseType::Collection) result = collectionToSql(resultDatum_);
        else if (depth_ == 0 && isObjectType(sub.returnType)) result = objectToSql(resultDatum_);
        else result = convertForAssignment(returnValue_, returnFrom_, sub.returnType, conversion_);
    }
    returned_ = false;
    // The final slots of OUT and IN OUT parameters are copied into args, for invoke to assign back
    // to the actuals.
    for (std::size_t i = 0; i < sub.params.size(); ++i)
        if (sub.params[i].mode != ParamMode::In) args[i] = f.slots[sub.params[i].slot];
    return result;
}

namespace {

// The session's context for a built-in member, with what the interpreter knows on top: the
// error its handlers are handling.
class HandlerAwareContext final : public BuiltinContext {
public:
    // Every member is forwarded to the session context except the current error, the backtrace and
    // the call stack. The call stack is formatted only when a built-in asks for it.
    HandlerAwareContext(BuiltinContext& session, std::string error, std::string backtrace,
                        std::function<std::string()> callStack)
        : session_(session), error_(std::move(error)), backtrace_(std::move(backtrace)), callStack_(std::move(callStack)) {}
    ExecResult executeText(const std::string& text, BindSet& binds) override { return session_.executeText(text, binds); }
    std::vector<ColumnDescription> describeText(const std::string& text, BindSet& binds) override {
        return session_.describeText(text, binds);
    }
    OutputBuffer& output() override { return session_.output(); }
    ConversionContext conversion() override { return session_.conversion(); }
    void checkBreak() override { session_.checkBreak(); }
    double now() override { return session_.now(); }
    std::shared_ptr<void>& sessionSlot(const std::string& package) override { return session_.sessionSlot(package); }
    std::shared_ptr<void>& databaseSlot(const std::string& package) override { return session_.databaseSlot(package); }
    Caller caller() override { return session_.caller(); }
    builtins::SessionContexts& sessionContexts() override { return session_.sessionContexts(); }
    void resetPackagesAfterCall() override { session_.resetPackagesAfterCall(); }
    std::optional<ServerParameter> serverParameter(const std::string& name) override { return session_.serverParameter(name); }
    std::string currentError() override { return error_; }
    std::string errorBacktrace() override { return backtrace_; }
    std::string callStack() override { return callStack_(); }
    std::vector<catalog::BlockState> damagedBlocks(std::int64_t tableId) override {
        return session_.damagedBlocks(tableId);
    }
    bool markBlockCorrupt(std::int64_t tableId, std::int64_t block) override {
        return session_.markBlockCorrupt(tableId, block);
    }
    void setSkipCorruptBlocks(std::int64_t tableId, bool skip) override { session_.setSkipCorruptBlocks(tableId, skip); }
    catalog::DirectoryAccess directory(const std::string& name) override { return session_.directory(name); }
    std::string postProcessedSource(const std::string& type, const std::string& schema, const std::string& name) override {
        return session_.postProcessedSource(type, schema, name);
    }
    std::string postProcessedText(const std::string& source) override { return session_.postProcessedText(source); }

private:
    BuiltinContext& session_;
    std::string error_, backtrace_;
    std::function<std::string()> callStack_;
};

} // namespace

// Innermost first, each line "handle  line  kind name" as Oracle lays them out.
std::string Interpreter::formatCallStack() const {
    std::string stack = "----- PL/SQL Call Stack -----\n  object      line  object\n  handle    number  name\n";
    // Frames are walked from the back of running_, so the innermost call comes first. Frames with
    // no unit are skipped.
    for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
        const Frame& frame = **it;
        if (!frame.unit) continue;
        const CompiledUnit& unit = *frame.unit;
        std::string name;
        switch (unit.unit.kind) {
        case UnitKind::Anonymous: name = "anonymous block"; break;
        case UnitKind::Procedure: name = "procedure " + unit.qualifiedName(); break;
        case UnitKind::Function: name = "function " + unit.qualifiedName(); break;
        case UnitKind::Package: name = "package " + unit.qualifiedName(); break;
        case UnitKind::PackageBody: name = "package body " + unit.qualifiedName(); break;
        case UnitKind::Trigger: name = "trigger " + unit.qualifiedName(); break;
        case UnitKind::Type: name = "type " + unit.qualifiedName(); break;
        case UnitKind::TypeBody: name = "type body " + unit.qualifiedName(); break;
        }
        char handle[32];
        // The handle is the low 32 bits of the unit's address in 8 hex digits. Example: a unit at
        // 0x7f0012345678 shows as 0x12345678.
        std::snprintf(handle, sizeof handle, "0x%08llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&unit)) & 0xffffffffULL);
        char number[16];
        std::snprintf(number, sizeof number, "%10d", unit.stackLine(frame.line));
        stack += std::string(handle) + number + "  " + name + "\n";
    }
    return stack;
}

Value Interpreter::callBuiltin(const Expr& e, Frame& frame) {
    const BuiltinMember& m = *e.ref.builtinMember;
    std::vector<Value> args(m.params.size());
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        const BuiltinParam& p = m.params[i];
        const ExprPtr& a = i < e.boundArgs.size() ? e.boundArgs[i] : nullptr;
        // A missing argument takes the parameter's default, or NULL. Indexed tables are packed
        // into one value. OUT arguments stay NULL on the way in.
        if (!a) args[i] = p.defaultValue.value_or(Value());
        else if (p.indexedTable) args[i] = packIndexedTable(*a, frame);
        else if (p.mode != ParamMode::Out) args[i] = toParamType(eval(*a, frame), a->ref.type, p.type, conversion_);
    }
    // The current error text is passed only while a handler is running. The backtrace passed is
    // the most recent one.
    HandlerAwareContext context(env_.builtinContext(), handling_.empty() ? std::string() : sqlerrm().asText(),
                                backtraces_.empty() ? std::string() : backtraces_.back(),
                                [this] { return formatCallStack(); });
    Value result = e.ref.builtin->call(m, args, context);
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        const ExprPtr& a = i < e.boundArgs.size() ? e.boundArgs[i] : nullptr;
        if (!a || m.params[i].mode == ParamMode::In) continue;
        // After the call, each non-IN argument is written back. Indexed tables are unpacked, and
        // other values are assigned from the parameter's Oracle type.
        if (m.params[i].indexedTable) unpackIndexedTable(*a, args[i], frame);
        else assign(*a, args[i], PlType::fromOra(m.params[i].type), frame);
    }
    return result;
}

Value Interpreter::callStandard(const Expr& e, Frame& frame) {
    const std::string& name = e.ref.member;
    if (e.ref.collection) return collectionOperator(e, frame);
    if (name == "TREAT" || name == "IS OF") return objectOperator(e, frame);
    if (name == "RAISE_APPLICATION_ERROR") {
        Value code = valueToNumber(eval(*e.boundArgs[0], frame), e.boundArgs[0]->ref.type, conversion_);
        std::string text = valueToText(eval(*e.boundArgs[1], frame), e.boundArgs[1]->ref.type, conversion_);
        std::int64_t n = code.asInteger();
        // The error number must lie from -20999 to -20000. NULL or any other number raises
        // ORA-21000. Example: -20001 raises error 20001 with its ORA prefix and the text.
        if (code.isNull() || n > -20000 || n < -20999)
            throw PlError(21000, "ORA-21000: error number argument to raise_application_error of " +
                                     (code.isNull() ? std::string() : std::to_string(n)) + " is out of range");
        // The message is cut to 2048 bytes.
        if (text.size() > 2048) text.resize(2048);
        throw PlError(static_cast<int>(-n), oraPrefix(static_cast<int>(-n)) + ": " + text);
    }
    if (name == "NVL") {
        // The second argument is evaluated only when the first is NULL.
        Value a = eval(*e.boundArgs[0], frame);
        if (!a.isNull()) return a;
        return eval(*e.boundArgs[1], frame);
    }
    if (name == "SQLERRM") {
        Value code = valueToNumber(eval(*e.boundArgs[0], frame), e.boundArgs[0]->ref.type, conversion_);
        std::int64_t n = code.asInteger();
        // SQLERRM(n) maps 0 to the success text, 100 to the no-data-found message, and 1 to the
        // user-defined text. Any other positive n is a non-ORACLE exception, and a negative n
        // gives the message of error -n.
        if (n == 0) return Value::text("ORA-0000: normal, successful completion");
        if (n == 100) return Value::text(oraError(1403).message());
        if (n == 1) return Value::text("User-Defined Exception");
        if (n > 0) return Value::text("-" + std::to_string(n) + ": non-ORACLE exception ");
        return Value::text(oraError(static_cast<int>(-n)).message());
    }
    if (name == "INSERTING" || name == "UPDATING" || name == "DELETING") {
        if (!trigger_) return Value::integer(0);
        // The first letter of the predicate's name, I, U or D, is compared with the trigger's
        // event. Outside a trigger all three predicates are false.
        char event = name[0];
        if (trigger_->event != event) return Value::integer(0);
        if (event != 'U' || e.boundArgs.empty()) return Value::integer(1);
        // UPDATING('col') upper-cases the column name and looks for it among the updated columns.
        std::string column = valueToText(eval(*e.boundArgs[0], frame), e.boundArgs[0]->ref.type, conversion_);
        for (auto& c : column) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const auto& set : trigger_->updatedColumns)
            if (set == column) return Value::integer(1);
        return Value::integer(0);
    }
    throw unimplemented(name);
}

Value Interpreter::callSqlFunction(const Expr& e, Frame& frame) {
    const SqlText& sql = *e.sql;
    try {
        // A function with a direct body runs on the evaluated arguments without a query.
        if (sql.direct) {
            std::vector<Value> args;
            args.reserve(sql.binds.size());
            for (const auto& b : sql.binds) args.push_back(eval(*b, frame));
            return callDirectFunction(sql.direct, args, conversion_);
        }
        auto statement = current(sql);
        BindSet binds = sqlBinds(sql, frame);
        auto rows = env_.query(statement, binds, 1);
        // The query asks for at most one row. No row gives NULL, and otherwise the first column of
        // that row is the result.
        return rows->rows.empty() ? Value() : rows->rows[0][0];
    } catch (const PlError&) {
        // A PlError is rethrown as it is, before the OraError handler below can look at it.
        throw;
    } catch (const OraError& error) {
        // Outside SQL a failed conversion is PL/SQL's VALUE_ERROR.
        if (error.code() == 1722) valueError(": character to number conversion error");
        throw;
    }
}

} // namespace engine::plsql

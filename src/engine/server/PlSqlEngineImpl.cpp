// The engine's entry points: anonymous blocks, stored-unit DDL and stored functions called
// from SQL, each run in a SessionEnvironment over the calling session's PL/SQL state.
#include "engine/server/PlSqlEngineImpl.h"

#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/catalog/PipeRows.h"
#include "engine/plsql/Checker.h"
#include "engine/plsql/ConditionalCompilation.h"
#include "engine/plsql/Interpreter.h"
#include "engine/plsql/ObjectSql.h"
#include "engine/plsql/PlParser.h"
#include "engine/server/SessionEnvironment.h"
#include "engine/server/TriggeredDml.h"
#include "engine/server/UnitDdl.h"
#include "engine/plsql/builtins/BuiltinPackages.h"
#include "engine/plsql/builtins/DbmsPipe.h"
#include "engine/plsql/builtins/PipeRegistry.h"
#include "engine/server/SessionState.h"
#include "engine/server/StatementCache.h"

#include <algorithm>
#include <optional>

namespace engine::plsql {

namespace {

// Blocks a session keeps checked; a client that builds every block anew fills it and starts over.
constexpr std::size_t kMaxCachedBlocks = 64;

// A function SQL may call: it returns a SQL type and writes no argument back.
bool callableFromSql(const BuiltinMember& member) {
    if (!member.returnType || *member.returnType == OraType::Boolean) return false;
    return std::all_of(member.params.begin(), member.params.end(), [](const BuiltinParam& p) { return p.mode == ParamMode::In; });
}

// The arguments of a supplied function called from SQL, one per parameter of the first
// overload that takes them (by position, or by name where `names` gives one), defaults filled
// in; none when no overload takes them.
std::optional<std::vector<Value>> placeSuppliedArguments(const BuiltinMember& member, const std::vector<Value>& args,
                                                         const std::vector<std::string>& names) {
    if (!callableFromSql(member) || args.size() > member.params.size()) return std::nullopt;
    std::vector<std::optional<Value>> slots(member.params.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::size_t slot = i;
        if (!names[i].empty()) {
            auto named = std::find_if(member.params.begin(), member.params.end(),
                                      [&](const BuiltinParam& p) { return p.name == names[i]; });
            if (named == member.params.end()) return std::nullopt;
            slot = static_cast<std::size_t>(named - member.params.begin());
        }
        if (slots[slot]) return std::nullopt;
        slots[slot] = args[i];
    }
    std::vector<Value> values;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i] && !member.params[i].defaultValue) return std::nullopt;
        values.push_back(slots[i] ? *slots[i] : *member.params[i].defaultValue);
    }
    return values;
}

// What the client sees of a block that does not compile.
OraError blockError(const PlCompileError& e) {
    // A text the lexer cannot read to its end (an open comment, quote or quoted name) is refused
    // as a whole, as for SQL.
    const int n = e.messageNumber();
    if (n == 1740 || n == 1741 || n == 1742 || n == 1756) return OraError(n, e.text(), e.offset());
    return OraError(6550,
                    "ORA-06550: line " + std::to_string(e.line()) + ", column " + std::to_string(e.column()) + ":\n" +
                        e.text(),
                    e.offset());
}

// Where each argument of a SQL call goes among a subprogram's parameters: positional ones
// first, then named ones (`p => v`, the names after the call's "|"); nothing when a name matches
// no parameter, a parameter is given twice, or one left out has no default.
std::optional<std::vector<std::size_t>> placeArguments(const Subprogram& s, const std::vector<std::string>& names) {
    if (s.params.size() < names.size()) return std::nullopt;
    std::vector<std::size_t> slots;
    std::vector<bool> given(s.params.size(), false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::size_t slot = i;
        if (!names[i].empty()) {
            slot = s.params.size();
            for (std::size_t p = 0; p < s.params.size(); ++p)
                if (s.params[p].name == names[i]) slot = p;
        }
        if (slot >= s.params.size() || given[slot]) return std::nullopt;
        given[slot] = true;
        slots.push_back(slot);
    }
    for (std::size_t p = 0; p < s.params.size(); ++p)
        if (!given[p] && !s.params[p].defaultValue) return std::nullopt;
    return slots;
}

// The member of a package a SQL call names: the overload that takes these arguments.
const Subprogram* memberFor(const CompiledUnit& header, const std::string& member, const std::vector<std::string>& names) {
    auto it = header.publicNames.find(member);
    if (it == header.publicNames.end() || it->second.kind != Symbol::Kind::Subprograms) return nullptr;
    for (const Subprogram* s : it->second.subs)
        if (s->isFunction && placeArguments(*s, names)) return s;
    return nullptr;
}

} // namespace

PlSqlEngineImpl::PlSqlEngineImpl() = default;
PlSqlEngineImpl::~PlSqlEngineImpl() = default;

void PlSqlEngineImpl::executeBlock(std::string_view text, BindSet& binds, Session& session) {
    server::SessionState& state = session.state();
    SessionPlState& plState = stateFor(state.sid);
    SessionEnvironment env(*this, state, plState, false);
    env.setBlockBinds(&binds);
    // What the checker resolved holds until the next DDL, for the same text and bind types.
    const bool directives = hasDirectives(text);
    const std::string ccflags = directives ? env.sessionCcflags() : std::string();
    const std::string key =
        server::StatementCache::key(text, binds, state.rolesEnabled ? state.rightsUser() : state.rightsUser() + "\x1e",
                                    state.schema, state.nlsDateFormat) +
        (directives ? "\x1f" + ccflags : std::string());
    const std::int64_t generation = env.schemaGeneration();
    std::shared_ptr<const CompiledUnit> unit;
    if (auto cached = plState.blocks.find(key);
        cached != plState.blocks.end() && cached->second.generation == generation) {
        unit = cached->second.unit;
    } else {
        try {
            CompilationContext context;
            context.ccflags = ccflags;
            context.unitType = "ANONYMOUS BLOCK";
            context.packageConstant = [&env, &state](const std::vector<std::string>& parts) {
                return env.packageConstant(state.schema, parts);
            };
            const std::string source = directives ? preprocess(text, context) : std::string(text);
            const Unit parsed = PlParser(source).parseAnonymous();
            unit = Checker(env).check(parsed, state.schema, source);
        } catch (const PlCompileError& e) {
            throw blockError(e);
        }
        if (plState.blocks.size() >= kMaxCachedBlocks) plState.blocks.clear();
        plState.blocks[key] = CachedBlock{unit, generation};
    }
    // Package instances reset by RESET_PACKAGE live on to the end of the client's call (a
    // block the client sends), never while a block of the session's own code runs.
    struct ResetAtEnd {
        SessionPlState& state;
        bool top;
        void now() {
            if (top && state.resetPackages) {
                state.packages.clear();
                state.resetPackages = false;
            }
        }
        ~ResetAtEnd() { now(); }
    } reset{plState, state.callDepth <= 1};
    reset.now();
    Interpreter(env).runAnonymous(*unit, binds);
}

void PlSqlEngineImpl::executeUnitDdl(std::string_view text, Session& session) {
    server::SessionState& state = session.state();
    SessionEnvironment env(*this, state, stateFor(state.sid), false);
    UnitDdl(env).execute(std::string(text));
}

Value PlSqlEngineImpl::callFunction(const std::string& qualifiedName, const std::vector<Value>& args,
                                    server::SessionState& session) {
    SessionEnvironment env(*this, session, stateFor(session.sid), true);
    Interpreter interpreter(env);
    // "OWNER.NAME|A,,B": the argument names of a call in named notation ("" for a positional one)
    std::vector<std::string> names(args.size());
    const std::string name = qualifiedName.substr(0, qualifiedName.find('|'));
    if (auto bar = qualifiedName.find('|'); bar != std::string::npos)
        for (std::size_t i = 0, start = bar + 1; i < names.size(); ++i) {
            auto comma = qualifiedName.find(',', start);
            names[i] = qualifiedName.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            start = comma == std::string::npos ? qualifiedName.size() : comma + 1;
        }
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        auto dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    auto invalid = [&] { return OraError(904, "ORA-00904: \"" + parts.back() + "\": invalid identifier"); };
    std::vector<Datum> values;
    std::vector<bool> provided;
    auto place = [&](const Subprogram& sub) {
        auto slots = placeArguments(sub, names);
        if (!slots) throw invalid();
        values.assign(sub.params.size(), Datum());
        provided.assign(sub.params.size(), false);
        for (std::size_t i = 0; i < args.size(); ++i) {
            values[(*slots)[i]].value = args[i];
            provided[(*slots)[i]] = true;
        }
    };
    try {
        // a supplied package's function, which SQL names without its owner SYS
        if (parts.size() == 3 && parts[0] == "SYS")
            if (BuiltinPackage* supplied = builtin(parts[1])) {
                for (const BuiltinMember& member : supplied->members()) {
                    if (member.name != parts[2]) continue;
                    if (auto placed = placeSuppliedArguments(member, args, names))
                        return supplied->call(member, *placed, env.builtinContext());
                }
                throw OraError(6553, "ORA-06553: PLS-306: wrong number or types of arguments in call to '" + parts[2] + "'");
            }
        if (parts.size() == 2) {
            auto unit = env.subprogramUnit(name);
            const Subprogram& sub = *unit->unit.sub;
            if (!sub.isFunction) throw invalid();
            place(sub);
            Frame unitFrame;
            unitFrame.unit = unit.get();
            return interpreter.callWithValues(*unit, sub, &unitFrame, values, provided);
        }
        if (parts.size() != 3) throw invalid();
        PackageInstance* found = nullptr;
        try {
            found = &env.package(parts[0] + "." + parts[1], interpreter);
        } catch (const OraError& e) {
            // no package of the name: a static function of an object type, which gives one value
            auto spec = e.code() == 6508 ? env.objectTypeUnit(parts[0] + "." + parts[1], false) : nullptr;
            if (!spec) throw;
            const Subprogram* declared = memberFor(*spec, parts[2], names);
            // a member comes from SQL with its object first (alias.column.method())
            const bool member = declared && declared->method == Subprogram::Method::Member;
            if (!declared || (declared->method != Subprogram::Method::Static && !member) || declared->returnType.isWhole())
                throw invalid();
            if (member && (args.empty() || args[0].isNull())) return Value();
            auto body = env.objectTypeUnit(parts[0] + "." + parts[1], true);
            if (!body) throw OraError(4067, "ORA-04067: not executed, type body \"" + parts[0] + "." + parts[1] + "\" does not exist");
            const Subprogram* own = body->header ? memberFor(*body->header, parts[2], names) : nullptr;
            auto impl = own ? body->implementations.find(own) : body->implementations.end();
            if (impl == body->implementations.end()) throw invalid();
            place(*declared);
            if (member && declared->params[0].type.record)
                values[0] = objectFromSql(args[0], *declared->params[0].type.record, env.conversion());
            Frame unitFrame;
            unitFrame.unit = body.get();
            unitFrame.slots.resize(body->frameSize);
            return interpreter.callWithValues(*body, *impl->second, &unitFrame, values, provided);
        }
        PackageInstance& package = *found;
        const Subprogram* declared = memberFor(*package.header, parts[2], names);
        if (!declared) throw invalid();
        if (!package.body)
            throw OraError(4067, "ORA-04067: not executed, package body \"" + parts[0] + "." + parts[1] + "\" does not exist");
        auto impl = package.body->implementations.find(declared);
        if (impl == package.body->implementations.end()) throw invalid();
        place(*declared);
        RunningIn running(package);
        return interpreter.callWithValues(*package.body, *impl->second, &package.frame, values, provided);
    } catch (const PlError& e) {
        throw e.forClient();
    }
}

bool PlSqlEngineImpl::runTriggered(const sql::CompiledStatement& statement, BindSet& binds, server::SessionState& session,
                                   long long& rows, std::vector<std::vector<Value>>& returned,
                                   server::RowRejects* rejects) {
    SessionEnvironment env(*this, session, stateFor(session.sid), true);
    return TriggeredDml(env, statement, rejects).run(binds, rows, returned);
}

void PlSqlEngineImpl::sessionEnded(int sid) {
    std::unique_ptr<SessionPlState> gone;
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(sid);
    if (it == sessions_.end()) return;
    gone = std::move(it->second);
    sessions_.erase(it);
}

void PlSqlEngineImpl::refreshPipes(sqlite3* db) {
    std::vector<catalog::PipeRow> rows;
    if (auto* package = dynamic_cast<DbmsPipe*>(builtin("DBMS_PIPE")))
        for (const PipeInfo& pipe : package->registry(databaseSlot(package->name()))->pipes())
            rows.push_back({pipe.ownerId, pipe.name, pipe.isPrivate, pipe.size});
    catalog::replacePipeRows(db, rows);
}

std::optional<OraType> PlSqlEngineImpl::suppliedFunction(const std::string& package, const std::string& member) {
    if (BuiltinPackage* supplied = builtin(package))
        for (const BuiltinMember& m : supplied->members())
            if (m.name == member && callableFromSql(m)) return m.returnType;
    return std::nullopt;
}

void PlSqlEngineImpl::addBuiltin(std::unique_ptr<BuiltinPackage> package) {
    std::string name = package->name();
    builtins_[name] = std::move(package);
}

BuiltinPackage* PlSqlEngineImpl::builtin(const std::string& name) {
    auto it = builtins_.find(name);
    return it == builtins_.end() ? nullptr : it->second.get();
}

SessionPlState& PlSqlEngineImpl::stateFor(int sid) {
    std::lock_guard lock(mutex_);
    auto& state = sessions_[sid];
    if (!state) state = std::make_unique<SessionPlState>();
    return *state;
}

std::int64_t PlSqlEngineImpl::unitVersion(std::int64_t objectId) {
    std::lock_guard lock(mutex_);
    auto it = unitVersions_.find(objectId);
    return it == unitVersions_.end() ? 0 : it->second;
}

void PlSqlEngineImpl::unitChanged(std::int64_t objectId) {
    std::lock_guard lock(mutex_);
    unitVersions_[objectId] = nextVersion_++;
}

std::shared_ptr<void>& PlSqlEngineImpl::databaseSlot(const std::string& package) {
    std::lock_guard lock(mutex_);
    return databaseSlots_[package];
}

std::unique_ptr<server::PlSqlEngine> createPlSqlEngine() {
    auto engine = std::make_unique<PlSqlEngineImpl>();
    for (auto& package : makeBuiltinPackages()) engine->addBuiltin(std::move(package));
    return engine;
}

} // namespace engine::plsql

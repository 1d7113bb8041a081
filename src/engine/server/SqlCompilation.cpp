// The bridge between a session and the SQL compiler.
#include "engine/server/SqlCompilation.h"

#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/server/CachedLookup.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionDdlContext.h"
#include "engine/server/SessionState.h"
#include "engine/sql/Compiler.h"

namespace engine::server {

catalog::LookupIdentity lookupIdentity(DatabaseState& db, SessionState& session) {
    catalog::LookupIdentity identity;
    identity.user = session.rightsUser();
    identity.userId = session.rightsUserId();
    identity.schema = session.schema;
    identity.sysdba = session.rightsSysdba();
    identity.roles = session.rolesEnabled;
    identity.openLink = [&db](const std::string& host) {
        std::string path = db.server().resolveLinkHost(host);
        if (path.empty()) throw oraError(12154);
        auto target = db.server().open(path);
        // A loopback reads and writes its own file: attaching it again would give a second
        // connection to the file, which locks against the first and escapes the session's undo.
        if (target.get() == &db.database()) return std::string("main");
        db.links().keepOpen(target);
        if (db.links().isAttached(target->path())) return db.links().aliasFor(target->path());
        db.group().commit();
        std::string alias = db.links().aliasFor(target->path());
        db.group().begin();
        return alias;
    };
    identity.recompileView = [&db, &session](std::int64_t viewId) { SessionDdlContext(db, session).recompileView(viewId); };
    return identity;
}

namespace {

std::string cacheKey(SessionState& session, std::string_view text, const BindSet& binds) {
    // Inside a definer's unit the same user compiles with its roles disabled: another statement.
    return StatementCache::key(text, binds, session.rolesEnabled ? session.rightsUser() : session.rightsUser() + "\x1e",
                               session.schema, session.nlsDateFormat);
}

} // namespace

std::shared_ptr<const sql::CompiledStatement> compiledBefore(DatabaseState& db, SessionState& session,
                                                             std::string_view text, const BindSet& binds) {
    return db.compiled().find(cacheKey(session, text, binds));
}

std::shared_ptr<const sql::CompiledStatement> compileStatement(DatabaseState& db, SessionState& session,
                                                               std::string_view text, const BindSet& binds) {
    std::string key = cacheKey(session, text, binds);
    if (auto cached = db.compiled().find(key)) return cached;
    CachedLookup lookup(db, lookupIdentity(db, session));
    sql::CompileOptions options;
    options.nlsDateFormat = session.nlsDateFormat;
    sql::Compiler compiler(lookup, options);
    auto compiled = std::make_shared<const sql::CompiledStatement>(compiler.compile(text, binds));
    db.compiled().store(key, compiled);
    return compiled;
}

} // namespace engine::server

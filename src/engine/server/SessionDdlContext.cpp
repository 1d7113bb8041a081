// DDL's view of the session; a changed object drops cached statements and invalidates its
// dependants.
#include "engine/server/SessionDdlContext.h"

#include "engine/OraError.h"
#include "engine/catalog/DdlCatalog.h"
#include "engine/catalog/UnitCatalog.h"
#include "engine/ddl/ViewCompiler.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"

namespace engine::server {

SessionDdlContext::SessionDdlContext(DatabaseState& db, SessionState& session)
    : db_(db), session_(session), lookup_(db.connection(), lookupIdentity(db, session)) {}

sqlite3* SessionDdlContext::connection() { return db_.connection(); }

sql::CompileOptions SessionDdlContext::compileOptions() {
    sql::CompileOptions options;
    options.nlsDateFormat = session_.nlsDateFormat;
    return options;
}

std::string SessionDdlContext::user() { return session_.rightsUser(); }
std::int64_t SessionDdlContext::userId() { return session_.rightsUserId(); }

bool SessionDdlContext::hasSystemPrivilege(const std::string& privilege) {
    return lookup_.privileges().hasSystemPrivilege(privilege);
}

double SessionDdlContext::now() { return db_.now(); }

bool SessionDdlContext::userConnected(const std::string& user) {
    return user == session_.rightsUser() || db_.userConnected(user);
}

void SessionDdlContext::objectChanged(std::int64_t objectId) {
    db_.schemaChanged();
    // Everything that depends on the object, directly or not, must be compiled again.
    catalog::UnitCatalog(db_.connection()).invalidateDependants(objectId);
}

void SessionDdlContext::recompileView(std::int64_t viewId) {
    auto& compiling = session_.viewsRecompiling;
    if (std::find(compiling.begin(), compiling.end(), viewId) != compiling.end())
        throw oraError(1731, "circular view definition encountered");
    auto view = catalog::DdlCatalog(db_.connection()).objectById(viewId);
    if (!view) throw oraError(942);
    // The view's query names objects as its owner sees them.
    struct Restore {
        SessionState& session;
        std::optional<SessionState::Definer> definer;
        std::string schema;
        ~Restore() {
            session.definer = definer;
            session.schema = schema;
            session.viewsRecompiling.pop_back();
        }
    } restore{session_, session_.definer, session_.schema};
    compiling.push_back(viewId);
    session_.definer = SessionState::Definer{view->owner, view->ownerId};
    session_.schema = view->owner;
    SessionDdlContext owner(db_, session_);
    ddl::recompileView(owner, viewId);
}

} // namespace engine::server

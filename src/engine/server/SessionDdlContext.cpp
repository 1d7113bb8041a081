// DDL's view of the session; a changed object drops cached statements and invalidates its
// dependants.
#include "engine/server/SessionDdlContext.h"

#include "engine/OraError.h"
#include "engine/ddl/ViewCompiler.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"
#include "engine/sqlite/SqliteStatement.h"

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
    sqlite::SqliteStatement q(db_.connection(),
                 "WITH RECURSIVE dep(id) AS (SELECT \"D_OBJ#\" FROM \"SYS.DEPENDENCY$\" WHERE \"P_OBJ#\" = ?1 "
                 "UNION SELECT d.\"D_OBJ#\" FROM \"SYS.DEPENDENCY$\" d JOIN dep ON d.\"P_OBJ#\" = dep.id) "
                 "UPDATE \"SYS.OBJ$\" SET \"STATUS\" = 5 WHERE \"OBJ#\" IN (SELECT id FROM dep) AND \"OBJ#\" <> ?1");
    q.bind(1, objectId).run();
}

void SessionDdlContext::recompileView(std::int64_t viewId) {
    auto& compiling = session_.viewsRecompiling;
    if (std::find(compiling.begin(), compiling.end(), viewId) != compiling.end())
        throw oraError(1731, "circular view definition encountered");
    sqlite::SqliteStatement q(db_.connection(), "SELECT u.\"NAME\", u.\"USER#\" FROM \"SYS.OBJ$\" o JOIN \"SYS.USER$\" u "
                                                "ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
    q.bind(1, viewId);
    if (!q.step()) throw oraError(942);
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
    session_.definer = SessionState::Definer{q.text(0), q.integer(1)};
    session_.schema = q.text(0);
    SessionDdlContext owner(db_, session_);
    ddl::recompileView(owner, viewId);
}

} // namespace engine::server

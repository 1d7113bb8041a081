// Compiles a query or DML statement for a session, through the compiled-statement cache.
#pragma once

#include "engine/Binds.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/sql/CompiledStatement.h"

#include <memory>
#include <string_view>

namespace engine::server {

class DatabaseState;
class SessionState;

// The session's identity for name resolution, with database links opened through the server.
catalog::LookupIdentity lookupIdentity(DatabaseState& db, SessionState& session);

// Statement lock held; a link that needs its file attached commits the group first.
std::shared_ptr<const sql::CompiledStatement> compileStatement(DatabaseState& db, SessionState& session,
                                                               std::string_view text, const BindSet& binds);
// What compileStatement would find in the cache for the session, without compiling; null when
// the text was not compiled for it (or was, before the last schema change).
std::shared_ptr<const sql::CompiledStatement> compiledBefore(DatabaseState& db, SessionState& session,
                                                             std::string_view text, const BindSet& binds);

} // namespace engine::server

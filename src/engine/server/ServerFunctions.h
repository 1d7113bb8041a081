// The SQL functions the server itself provides: row ids, sequences and calls into PL/SQL.
#pragma once

struct sqlite3;

namespace engine::server {

class DatabaseState;

// ORA_ROWID(objid, rowid), ORA_ROWID_NUM(text), ORA_NEXTVAL(objid), ORA_CURRVAL(objid),
// ORA_CALL(name, ...).
void registerServerFunctions(sqlite3* db, DatabaseState& state);

} // namespace engine::server

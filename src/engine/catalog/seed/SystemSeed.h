// The system part of a new database: accounts, roles and privileges, the application owner's
// database link, tablespaces and files, rollback segments, parameters and the server's banner.
#pragma once

struct sqlite3;

namespace engine::catalog {

// Plain SQLite, run once after the dictionary is installed. Throws OraError (ORA-00600) when a
// statement of its own fails. Accounts and passwords:
//   SYS / CHANGE_ON_INSTALL, SYSTEM / MANAGER, and PLOM, DIRERU, ORVI_UTIL, ORVI_AUDIT, ADMIN,
//   JANEZ, each with its own name as password.
void seedSystem(sqlite3* db);

} // namespace engine::catalog

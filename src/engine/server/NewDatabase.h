// The plain-SQLite part of a new database file: catalog, dictionary and the system seed.
#pragma once

struct sqlite3;

namespace engine::server {

// Base tables, dictionary and the system seed (users, roles, tablespaces, parameters), in
// plain SQLite.
void createCatalog(sqlite3* db);

} // namespace engine::server

// Builds the contents of a database file that did not exist: catalog, dictionary, seeds.
#pragma once

struct sqlite3;

namespace engine {
class Session;
}

namespace engine::server {

// Base tables, dictionary and the system seed (users, roles, tablespaces, parameters), in
// plain SQLite.
void createCatalog(sqlite3* db);

// The tool's and the application's schemas, run as Oracle statements through the engine.
void seedSchemas(Session& sys);

} // namespace engine::server

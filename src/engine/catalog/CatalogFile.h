// Whether an SQLite file opened as a database holds this program's catalog.
#pragma once

struct sqlite3;

namespace engine::catalog {

enum class FileContents {
    Catalog,   // a database of this program
    Empty,     // an SQLite file without tables
    Foreign,   // another program's tables
};

FileContents fileContents(sqlite3* db);

} // namespace engine::catalog

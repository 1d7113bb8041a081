// What UTL_FILE needs to know of a directory object: whether it exists, its path and whether a
// user may read through it.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace engine::catalog {

struct DirectoryAccess {
    bool exists = false;
    bool readable = false;     // READ granted to the user, PUBLIC or a role it holds; always for DBA
    std::string path;          // as CREATE DIRECTORY wrote it (a server path)
};

// `name` as written in the call: directory names are kept upper case, as Oracle keeps them.
DirectoryAccess directoryAccess(sqlite3* db, const std::string& name, std::int64_t userId, bool sysdba, bool roles = true);

// The path row of the directory object `objectId` (its OBJ$ row is the caller's).
void setDirectoryPath(sqlite3* db, std::int64_t objectId, const std::string& path);
void deleteDirectoryPath(sqlite3* db, std::int64_t objectId);

} // namespace engine::catalog

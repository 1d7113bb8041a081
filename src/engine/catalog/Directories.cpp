// Directory objects as OBJ$ rows of SYS with their paths in DIR$.
#include "engine/catalog/Directories.h"

#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/Privileges.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

// Only SYS's objects of directory type are searched. An unknown name returns with exists and
// readable false and an empty path, and no privilege lookup happens.
DirectoryAccess directoryAccess(sqlite3* db, const std::string& name, std::int64_t userId, bool sysdba, bool roles) {
    DirectoryAccess access;
    sqlite::SqliteStatement q(db, "SELECT o.\"OBJ#\", d.\"PATH\" FROM \"SYS.OBJ$\" o JOIN \"SYS.DIR$\" d ON d.\"OBJ#\" = o.\"OBJ#\" "
                                  "WHERE o.\"OWNER#\" = ?1 AND o.\"NAME\" = ?2 AND o.\"TYPE#\" = ?3");
    q.bind(1, std::int64_t{kSysUserId}).bind(2, name).bind(3, static_cast<std::int64_t>(ObjectType::Directory));
    if (!q.step()) return access;
    access.exists = true;
    access.path = q.text(1);
    Privileges privileges(db, userId, sysdba, roles);
    // Column 0 is the directory's object number, read from the row already stepped to, so the READ
    // check is made on that object.
    access.readable = privileges.isDba() || privileges.hasObjectPrivilege(q.integer(0), "READ");
    return access;
}

void setDirectoryPath(sqlite3* db, std::int64_t objectId, const std::string& path) {
    // Keyed on OBJ#, so calling it again for the same object replaces the path and does not add a
    // second row.
    sqlite::SqliteStatement s(db, "INSERT INTO \"SYS.DIR$\" (\"OBJ#\", \"PATH\") VALUES (?1, ?2) "
                                  "ON CONFLICT (\"OBJ#\") DO UPDATE SET \"PATH\" = excluded.\"PATH\"");
    s.bind(1, objectId).bind(2, path);
    s.run();
}

void deleteDirectoryPath(sqlite3* db, std::int64_t objectId) { sqlite::deleteRows(db, "SYS.DIR$", "OBJ#", objectId); }

} // namespace engine::catalog

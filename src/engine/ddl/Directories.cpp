// CREATE [OR REPLACE] and DROP DIRECTORY: a directory is an object of SYS whose path DIR$ holds.
// The creator may read and write through it and pass that on, as in Oracle.
#include "engine/catalog/Directories.h"
#include "engine/catalog/GrantRows.h"
#include "engine/ddl/Statements.h"

namespace engine::ddl {

using catalog::ObjectType;

std::optional<ObjectRow> findDirectory(const DdlStatement& st, const std::string& name) {
    // Every directory is created under SYS, whoever runs the statement, so the lookup searches
    // only SYS's objects of directory type.
    return st.catalog.findObject(catalog::kSysUserId, name, {ObjectType::Directory});
}

void createDirectory(DdlStatement& st, bool orReplace) {
    DdlParser& p = st.parser;
    // The name token's offset is taken before parsing, so the privilege and existence errors point
    // at the name.
    int offset = p.peek().offset;
    std::string name = p.name(22929);
    p.expectWord("AS");
    std::string path = p.stringLiteral();
    p.expectEnd();
    // The privilege is checked only after the whole statement has parsed, so syntax errors are
    // reported first.
    st.requireSystemPrivilege("CREATE ANY DIRECTORY", offset);
    auto existing = findDirectory(st, name);
    if (existing && !orReplace) throw oraError(955, {}, offset);
    // Replacing keeps the object id, and with it any grants already made; only its timestamp and
    // path change.
    if (existing) {
        st.catalog.touchObject(existing->id, st.now());
        catalog::setDirectoryPath(st.db(), existing->id, path);
        return;
    }
    const std::int64_t id = st.catalog.createObject(catalog::kSysUserId, name, ObjectType::Directory, st.now(), {});
    catalog::setDirectoryPath(st.db(), id, path);
    // SYS already owns the directory and needs no grant to itself.
    if (st.context.userId() == catalog::kSysUserId) return;
    // SYS grants READ and WRITE to the creator with the last flag set, which is what lets the
    // creator pass them on.
    for (const char* privilege : {"READ", "WRITE"})
        catalog::addObjectGrant(st.db(), id, catalog::kSysUserId, st.context.userId(), privilege, true);
}

void dropDirectory(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(22929);
    p.expectEnd();
    st.requireSystemPrivilege("DROP ANY DIRECTORY", offset);
    auto existing = findDirectory(st, name);
    if (!existing) throw oraError(4043, name, offset);
    // The path row is removed before the object row it belongs to.
    catalog::deleteDirectoryPath(st.db(), existing->id);
    st.catalog.deleteObject(existing->id);
}

} // namespace engine::ddl

// CREATE [OR REPLACE] and DROP DIRECTORY: a directory is an object of SYS whose path DIR$ holds.
// The creator may read and write through it and pass that on, as in Oracle.
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using catalog::ObjectType;
using sqlite::SqliteStatement;

std::optional<ObjectRow> findDirectory(const DdlStatement& st, const std::string& name) {
    return st.catalog.findObject(catalog::kSysUserId, name, {ObjectType::Directory});
}

void createDirectory(DdlStatement& st, bool orReplace) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(22929);
    p.expectWord("AS");
    std::string path = p.stringLiteral();
    p.expectEnd();
    st.requireSystemPrivilege("CREATE ANY DIRECTORY", offset);
    auto existing = findDirectory(st, name);
    if (existing && !orReplace) throw oraError(955, {}, offset);
    std::int64_t id = 0;
    if (existing) {
        id = existing->id;
        st.catalog.touchObject(id, st.now());
        SqliteStatement upd(st.db(), "UPDATE \"SYS.DIR$\" SET \"PATH\" = ?2 WHERE \"OBJ#\" = ?1");
        upd.bind(1, id).bind(2, path);
        upd.run();
        return;
    }
    id = st.catalog.createObject(catalog::kSysUserId, name, ObjectType::Directory, st.now(), {});
    SqliteStatement ins(st.db(), "INSERT INTO \"SYS.DIR$\" (\"OBJ#\", \"PATH\") VALUES (?1, ?2)");
    ins.bind(1, id).bind(2, path);
    ins.run();
    if (st.context.userId() == catalog::kSysUserId) return;
    for (const char* privilege : {"READ", "WRITE"}) {
        SqliteStatement grant(st.db(), "INSERT INTO \"SYS.OBJAUTH$\" (\"OBJ#\", \"GRANTOR#\", \"GRANTEE#\", \"PRIVILEGE\", "
                                       "\"GRANTABLE\") VALUES (?1, 0, ?2, ?3, 'YES')");
        grant.bind(1, id).bind(2, st.context.userId()).bind(3, privilege);
        grant.run();
    }
}

void dropDirectory(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(22929);
    p.expectEnd();
    st.requireSystemPrivilege("DROP ANY DIRECTORY", offset);
    auto existing = findDirectory(st, name);
    if (!existing) throw oraError(4043, name, offset);
    sqlite::deleteRows(st.db(), "SYS.DIR$", "OBJ#", existing->id);
    st.catalog.deleteObject(existing->id);
}

} // namespace engine::ddl

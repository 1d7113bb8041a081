// CREATE and DROP [PUBLIC] SYNONYM: SYN$ names the target, which need not exist yet.
#include "engine/ddl/Statements.h"

namespace engine::ddl {

void createSynonym(DdlStatement& st, bool orReplace, bool isPublic) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    UserRow owner;
    if (isPublic) {
        if (!name.owner.empty() && name.owner != "PUBLIC") p.failAt(933, name.offset);
        owner = UserRow{catalog::kPublicUserId, "PUBLIC", true};
        st.requireSystemPrivilege("CREATE PUBLIC SYNONYM", name.offset);
    } else {
        owner = st.schemaOf(name);
        st.requireSchemaPrivilege(owner, "CREATE ANY SYNONYM", name.offset);
    }
    p.expectWord("FOR");
    QualifiedName target = p.qualifiedName(903, true);
    p.expectEnd();
    if (target.owner.empty() && target.link.empty()) target.owner = st.context.lookup().currentSchema();

    if (auto existing = st.catalog.findInTableNamespace(owner.id, name.name)) {
        if (!orReplace || existing->type != catalog::ObjectType::Synonym) throw oraError(955, {}, name.offset);
        st.catalog.deleteObject(existing->id);
        st.objectChanged(existing->id);
    }
    std::int64_t id = st.catalog.createObject(owner.id, name.name, catalog::ObjectType::Synonym, st.now(), {});
    st.catalog.addSynonym(id, target.owner, target.name, target.link);
    st.objectChanged(id);
}

void dropSynonym(DdlStatement& st, bool isPublic) {
    DdlParser& p = st.parser;
    QualifiedName name = p.qualifiedName(903);
    p.acceptWord("FORCE");
    p.expectEnd();
    std::int64_t ownerId;
    if (isPublic) {
        ownerId = catalog::kPublicUserId;
        st.requireSystemPrivilege("DROP PUBLIC SYNONYM", name.offset);
    } else {
        auto owner = st.catalog.findUser(name.owner.empty() ? st.context.lookup().currentSchema() : name.owner);
        if (!owner) throw oraError(1434, "private synonym to be dropped does not exist", name.offset);
        ownerId = owner->id;
        st.requireSchemaPrivilege(*owner, "DROP ANY SYNONYM", name.offset);
    }
    auto synonym = st.catalog.findObject(ownerId, name.name, {catalog::ObjectType::Synonym});
    if (!synonym) {
        if (isPublic) throw oraError(1432, "public synonym to be dropped does not exist", name.offset);
        throw oraError(1434, "private synonym to be dropped does not exist", name.offset);
    }
    st.catalog.deleteObject(synonym->id);
    st.objectChanged(synonym->id);
}

} // namespace engine::ddl

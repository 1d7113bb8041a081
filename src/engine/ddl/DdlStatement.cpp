// Shared name resolution and privilege rules of the DDL statements.
#include "engine/ddl/DdlStatement.h"

#include "engine/ddl/EmbeddedSql.h"

namespace engine::ddl {

// The catalog is built over the context's connection, so the catalog and the context work on the
// same SQLite connection.
DdlStatement::DdlStatement(DdlParser& p, DdlContext& c) : parser(p), context(c), catalog(c.connection()) {}

UserRow DdlStatement::schemaOf(const QualifiedName& name) const {
    // An empty owner means the name was written unqualified, so it resolves against the session's
    // current schema.
    std::string owner = name.owner.empty() ? context.lookup().currentSchema() : name.owner;
    auto user = catalog.findUser(owner);
    // A role is refused as a schema in the same way as a missing user (ORA-01918 at the name),
    // except for the entry whose id is kPublicUserId.
    if (!user || (user->isRole && user->id != catalog::kPublicUserId)) throw oraError(1918, owner, name.offset);
    return *user;
}

void DdlStatement::requireSchemaPrivilege(const UserRow& schema, const std::string& anyPrivilege, int offset) const {
    // A user acting in their own schema needs no privilege, whatever `anyPrivilege` is.
    if (schema.name == context.user()) return;
    if (!context.hasSystemPrivilege(anyPrivilege)) throw oraError(1031, {}, offset);
}

void DdlStatement::requireSystemPrivilege(const std::string& privilege, int offset) const {
    if (!context.hasSystemPrivilege(privilege)) throw oraError(1031, {}, offset);
}

std::optional<ObjectRow> DdlStatement::findTable(const QualifiedName& name) const {
    std::string owner = name.owner.empty() ? context.lookup().currentSchema() : name.owner;
    auto user = catalog.findUser(owner);
    // Unlike schemaOf, an unknown owner yields nothing here, so requireTable reports ORA-00942
    // rather than ORA-01918.
    if (!user) return std::nullopt;
    return catalog.findObject(user->id, name.name, {catalog::ObjectType::Table});
}

ObjectRow DdlStatement::requireTable(const QualifiedName& name) const {
    auto table = findTable(name);
    if (!table) throw oraError(942, {}, name.offset);
    return *table;
}

CheckTranslator DdlStatement::checkTranslator() const {
    // The lambda holds only a pointer to the context, so the translator must not outlive this
    // statement's DdlContext.
    DdlContext* ctx = &context;
    return [ctx](const std::string& condition, const TableModel& table, const std::string& rowAlias) {
        return translateCheckCondition(*ctx, condition, table, rowAlias);
    };
}

} // namespace engine::ddl

// What every DDL statement handler works with: the parsed text, the server, the dictionary.
#pragma once

#include "engine/catalog/DdlCatalog.h"
#include "engine/ddl/DdlContext.h"
#include "engine/ddl/DdlParser.h"
#include "engine/ddl/Enforcement.h"

#include <cstdint>
#include <string>

namespace engine::ddl {

using catalog::DdlCatalog;
using catalog::ObjectRow;
using catalog::UserRow;

class DdlStatement {
public:
    DdlStatement(DdlParser& parser, DdlContext& context);

    DdlParser& parser;
    DdlContext& context;
    DdlCatalog catalog;

    sqlite3* db() const { return catalog.db(); }
    double now() const { return context.now(); }

    // The schema a name lives in: its owner as written, else the current schema. ORA-01918
    // when no such user exists.
    UserRow schemaOf(const QualifiedName& name) const;
    // Changing another user's schema needs the ANY privilege (ORA-01031).
    void requireSchemaPrivilege(const UserRow& schema, const std::string& anyPrivilege, int offset) const;
    void requireSystemPrivilege(const std::string& privilege, int offset) const;

    // The object as named, or nothing (synonyms are not followed: DDL names objects directly).
    std::optional<ObjectRow> findTable(const QualifiedName& name) const;
    // The table as named, else ORA-00942 at the name.
    ObjectRow requireTable(const QualifiedName& name) const;

    // How CHECK conditions become SQLite for this session.
    CheckTranslator checkTranslator() const;

    void objectChanged(std::int64_t id) { context.objectChanged(id); }
};

} // namespace engine::ddl

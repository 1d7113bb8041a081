// What the DDL executor sees of the server while it runs one statement for one session.
#pragma once

#include "engine/catalog/CatalogLookup.h"
#include "engine/ddl/DdlContext.h"

namespace engine::server {

class DatabaseState;
class SessionState;

class SessionDdlContext : public ddl::DdlContext {
public:
    SessionDdlContext(DatabaseState& db, SessionState& session);

    sqlite3* connection() override;
    sql::SchemaLookup& lookup() override { return lookup_; }
    sql::CompileOptions compileOptions() override;
    std::string user() override;
    std::int64_t userId() override;
    bool hasSystemPrivilege(const std::string& privilege) override;
    double now() override;
    bool userConnected(const std::string& user) override;
    void objectChanged(std::int64_t objectId) override;
    // With the rights and default schema of the view's owner, whoever uses the view.
    void recompileView(std::int64_t viewId) override;

private:
    DatabaseState& db_;
    SessionState& session_;
    catalog::CatalogLookup lookup_;
};

} // namespace engine::server

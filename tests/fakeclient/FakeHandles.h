// The handles of the stand-in client library: what each one keeps between calls.
#pragma once

#include "ServerTypes.h"
#include "SqlText.h"

#include "DocumentedOci.h"
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/Session.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fakeclient {

struct Handle {
    explicit Handle(ub4 type) : type(type) {}
    virtual ~Handle() = default;
    ub4 type;
};

// The environment owns the embedded databases its sessions reach, as a client owns its connections.
struct Env : Handle {
    Env() : Handle(oci::kHandleEnv) {}
    engine::Server server;
};

struct Error : Handle {
    Error() : Handle(oci::kHandleError) {}
    int code = 0;
    std::string message;
};

struct SessionHandle : Handle {
    SessionHandle() : Handle(oci::kHandleSession) {}
    std::string user;
    std::string password;
    std::unique_ptr<engine::Session> engine;
};

struct Server : Handle {
    explicit Server(Env& env) : Handle(oci::kHandleServer), env(env) {}
    Env& env;
    std::shared_ptr<engine::Database> database;
    SessionHandle* session = nullptr;   // the session begun on this server, which a break reaches
};

struct SvcCtx : Handle {
    SvcCtx() : Handle(oci::kHandleSvcCtx) {}
    Server* server = nullptr;
    SessionHandle* session = nullptr;
};

struct Bind : Handle {
    Bind() : Handle(oci::kHandleBind) {}
    std::string name;
    void* value = nullptr;
    sb4 size = 0;
    ub2 dty = 0;
    sb2* indicator = nullptr;
    ub2* length = nullptr;
    ub2* code = nullptr;
    bool dynamic = false;
    OCICallbackInBind in = nullptr;
    void* inContext = nullptr;
    OCICallbackOutBind out = nullptr;
    void* outContext = nullptr;
};

struct Define : Handle {
    Define() : Handle(oci::kHandleDefine) {}
    void* value = nullptr;
    sb4 size = 0;
    ub2 dty = 0;
    sb2* indicators = nullptr;
    ub2* lengths = nullptr;
    ub2* codes = nullptr;
    bool dynamic = false;
    OCICallbackDefine callback = nullptr;
    void* context = nullptr;
};

// A BFILE locator: the file a fetched value names, and how far an open one has been read.
struct FileLocator : Handle {
    FileLocator() : Handle(oci::kDescriptorFile) {}
    std::string path;
    bool open = false;
    std::uint64_t offset = 0;
};

struct Param : Handle {
    Param(const engine::ColumnDescription& column, ServerType type)
        : Handle(oci::kDescriptorParam), column(column), type(std::move(type)) {}
    engine::ColumnDescription column;
    ServerType type;   // as the server describes the column
};

struct Stmt : Handle {
    Stmt(Env& env, std::string text) : Handle(oci::kHandleStmt), env(env), text(std::move(text)), sql(this->text) {}
    Env& env;
    std::string text;
    SqlText sql;
    std::vector<std::unique_ptr<Bind>> binds;
    std::vector<std::unique_ptr<Define>> defines;   // by position - 1
    std::vector<engine::ColumnDescription> columns;
    std::shared_ptr<engine::Cursor> cursor;         // the rows of a query or of a REF CURSOR
    bool finished = false;
    ub4 rowCount = 0;
    ub4 rowsFetched = 0;
    ub2 parseErrorOffset = 0;
    ub4 prefetchRows = 1;
};

} // namespace fakeclient

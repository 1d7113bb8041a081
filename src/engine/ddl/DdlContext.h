// What the DDL executor needs of the server while it runs one statement for one session.
// The server implements it; the call runs with the database's statement lock held and
// after the session's transaction has been committed (DDL commits before and after).
#pragma once

#include "engine/sql/Compiler.h"
#include "engine/sql/SchemaLookup.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace engine::ddl {

class DdlContext {
public:
    virtual ~DdlContext() = default;

    virtual sqlite3* connection() = 0;              // the database's SQLite connection
    virtual sql::SchemaLookup& lookup() = 0;        // names as the session sees them
    virtual sql::CompileOptions compileOptions() = 0;

    virtual std::string user() = 0;                 // the session's user, upper-cased
    virtual std::int64_t userId() = 0;              // its USER#
    // True when the session holds the system privilege directly, through a role, or by DBA/SYSDBA.
    virtual bool hasSystemPrivilege(const std::string& privilege) = 0;

    virtual double now() = 0;                       // SYSDATE as a Julian day

    // True while any session of the database is logged on as `user` (upper case).
    virtual bool userConnected(const std::string& user) { return user == this->user(); }

    // Called after an object was created, altered or dropped: the server drops cached
    // statements and marks dependants INVALID.
    virtual void objectChanged(std::int64_t objectId) = 0;

    // Compiles a view again from its text (ViewCompiler.h); the server does it with the rights
    // and schema of the view's owner. Throws the compile error, the view then being INVALID.
    virtual void recompileView(std::int64_t viewId);
};

} // namespace engine::ddl

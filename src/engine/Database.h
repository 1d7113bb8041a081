// The embedded database: one SQLite file that answers as an Oracle server would.
#pragma once

#include "engine/Binds.h"
#include "engine/Cursor.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Session;
class TestHooks;
namespace server { class DatabaseState; }

enum class LogonMode { Normal, SysDba };

// What the client tells the server about itself at logon (V$SESSION columns).
struct ClientInfo {
    std::string osUser;
    std::string terminal;
    std::string program;
};

// The open databases of one process, by file. Two logons to the same file share one
// Database; database links find their target here through `resolveLink`.
class Server {
public:
    Server();
    ~Server();
    // Opens (or returns the already open) database in the file at `path`; a file that does not
    // exist is created and seeded. Throws OraError: ORA-01102 while another program has the file
    // open, and the file errors of DatabaseFile and the SQLite mapping, each with the path.
    std::shared_ptr<class Database> open(const std::string& path);
    // Called with the path whenever `open` builds a new database, so that an unattended run can
    // say so (a mistyped path is then noticed).
    void setCreationNotice(std::function<void(const std::string& path)> notice);
    // Maps a database link's HOST (an alias or a connect string) to a database file path;
    // the access layer installs the alias file lookup here.
    void setLinkResolver(std::function<std::string(const std::string& host)> resolver);
    std::string resolveLinkHost(const std::string& host) const;
    // Maps a directory object's path (as CREATE DIRECTORY wrote it, often a Windows path) to a
    // folder of this file system; the access layer installs the program's drive mapping here.
    // Without one, the path is taken as it is.
    void setDirectoryResolver(std::function<std::string(const std::string& path)> resolver);
    std::string resolveDirectoryPath(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    const std::string& path() const;
    Server& server();

    // Logs a new session on. Throws ORA-01017 for a wrong user or password, ORA-01035 during
    // restricted session for users without RESTRICTED SESSION, ORA-01031 for SYSDBA without SYS.
    std::unique_ptr<Session> logon(const std::string& user, const std::string& password,
                                   LogonMode mode = LogonMode::Normal, const ClientInfo& client = {});

    // Hooks that tests use; never reached from the program.
    TestHooks& testHooks();

    server::DatabaseState& state();   // the engine's own inner state

private:
    friend class Server;
    Database(Server& server, std::string path);
    std::unique_ptr<server::DatabaseState> state_;
};

} // namespace engine

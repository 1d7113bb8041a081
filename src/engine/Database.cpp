// The registry of open databases and the logon to one of them.
#include "engine/Database.h"

#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/Logon.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace engine {

// The mutex guards the map of open files and all three callbacks, so the setters and lookups below
// may run on any thread.
struct Server::Impl {
    // Recursive: seeding a new database may reach another one through a link.
    std::recursive_mutex mutex;
    // Keyed by canonical path and held weakly: the registry never keeps a database alive, and the
    // entry of a database whose last user let go stays behind until `open` for the same path
    // replaces it.
    std::map<std::string, std::weak_ptr<Database>> open;
    std::function<std::string(const std::string&)> resolver;
    std::function<std::string(const std::string&)> directoryResolver;
    std::function<void(const std::string&)> creationNotice;
};

Server::Server() : impl_(std::make_unique<Impl>()) {}
Server::~Server() = default;

// Two spellings of one file, such as "data/x.db" and "./data/../data/x.db", reduce to the same
// absolute key and so share one Database; weakly_canonical also accepts a file that does not exist
// yet, and if it fails anyway the path as given becomes the key.
std::shared_ptr<Database> Server::open(const std::string& path) {
    std::error_code ec;
    std::string canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec).string();
    if (ec) canonical = path;
    // Lookup, construction and opening all happen under one lock, so two threads opening the same
    // new file cannot build two Databases for it.
    std::lock_guard lock(impl_->mutex);
    if (auto it = impl_->open.find(canonical); it != impl_->open.end())
        if (auto db = it->second.lock()) return db;
    // The constructor is private with Server as a friend, which make_shared cannot reach, hence
    // the plain new.
    std::shared_ptr<Database> db(new Database(*this, canonical));
    // Opened before it is registered: when open throws (ORA-01102 or a file error), no entry is
    // stored and the half-built Database is destroyed with `db`.
    db->state().open();
    impl_->open[canonical] = db;
    // The notice runs while the lock is held, so it must not open another database on another
    // thread and wait for it.
    if (db->state().created() && impl_->creationNotice) impl_->creationNotice(canonical);
    return db;
}

void Server::setCreationNotice(std::function<void(const std::string& path)> notice) {
    std::lock_guard lock(impl_->mutex);
    impl_->creationNotice = std::move(notice);
}

void Server::setLinkResolver(std::function<std::string(const std::string& host)> resolver) {
    std::lock_guard lock(impl_->mutex);
    impl_->resolver = std::move(resolver);
}

void Server::setDirectoryResolver(std::function<std::string(const std::string& path)> resolver) {
    std::lock_guard lock(impl_->mutex);
    impl_->directoryResolver = std::move(resolver);
}

// The resolver is copied under the lock and called outside it, so a slow resolver does not block
// other opens, and a setter running meanwhile cannot destroy the function during the call.
std::string Server::resolveDirectoryPath(const std::string& path) const {
    std::function<std::string(const std::string&)> resolver;
    {
        std::lock_guard lock(impl_->mutex);
        resolver = impl_->directoryResolver;
    }
    return resolver ? resolver(path) : path;
}

std::string Server::resolveLinkHost(const std::string& host) const {
    std::function<std::string(const std::string&)> resolver;
    {
        std::lock_guard lock(impl_->mutex);
        resolver = impl_->resolver;
    }
    if (resolver) return resolver(host);
    // Without a resolver, a link's host may name the file itself ("embedded:PATH" or PATH).
    std::string path = host.rfind("embedded:", 0) == 0 ? host.substr(9) : host;
    std::error_code ec;
    // An empty string when the file is absent or cannot be checked, leaving the caller without a
    // target rather than creating one.
    return std::filesystem::exists(path, ec) ? path : std::string();
}

Database::Database(Server& server, std::string path)
    : state_(std::make_unique<server::DatabaseState>(server, *this, std::move(path))) {}

Database::~Database() = default;

const std::string& Database::path() const { return state_->path(); }
Server& Database::server() { return state_->server(); }
TestHooks& Database::testHooks() { return state_->hooks(); }
server::DatabaseState& Database::state() { return *state_; }

std::unique_ptr<Session> Database::logon(const std::string& user, const std::string& password, LogonMode mode,
                                         const ClientInfo& client) {
    // The identity's user, not the typed `user`, names the session.
    auto identity = server::authenticate(*state_, user, password, mode);
    return state_->createSession(identity.user, identity.userId, identity.sysdba, client);
}

} // namespace engine

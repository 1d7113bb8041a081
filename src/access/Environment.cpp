// The process's client environment: embedded server, aliases, client identity.
#include "access/Environment.h"

#include "access/BackendFactory.h"
#include "access/oci/ClientLibrary.h"
#include "engine/Database.h"
#include "platform/WindowsPath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QSysInfo>

#include <cstdio>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace dbaccess {

struct Environment::Impl {
    // The link resolver runs on engine threads while the connect dialog may reload aliases.
    mutable std::mutex aliasMutex;
    QMap<QString, QPair<QString, QString>> aliases;   // upper-cased name -> (name as given, connect string)
    ClientIdentity client;
    std::mutex clientMutex;   // sessions of several threads may log on at once
    QString clientLibrary;
    std::shared_ptr<oci::ClientLibrary> loadedClient;
    // Last, so that it goes first: its link resolver reads the aliases above.
    engine::Server server;
};

Environment::Environment() : impl_(std::make_unique<Impl>()) {
    impl_->client.osUser = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    // Under cron and in services the environment often names no user; the client still runs as one.
    if (impl_->client.osUser.isEmpty())
        if (const passwd* account = getpwuid(geteuid()); account && account->pw_name)
            impl_->client.osUser = QString::fromLocal8Bit(account->pw_name);
    impl_->client.terminal = QSysInfo::machineHostName();
    // Tests make environments without an application object; the program always has one.
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    impl_->client.program = args.isEmpty() ? QStringLiteral("kalvendo") : QFileInfo(args.first()).fileName();

    // A database link's HOST names another embedded database by alias or by connect string.
    impl_->server.setLinkResolver([this](const std::string& host) {
        return BackendFactory::embeddedPath(resolveAlias(QString::fromStdString(host))).toStdString();
    });
    // A directory object's path is a path of the database server, mostly a Windows one
    // ('C:\ORVILOG'): it lies under the program's drive map, as every other Windows path does.
    impl_->server.setDirectoryResolver([](const std::string& path) {
        return platform::WindowsPath::fromEnvironment().toLocal(QString::fromStdString(path)).toStdString();
    });
}

Environment::~Environment() = default;

void Environment::setAlias(const QString& name, const QString& connectString) {
    std::lock_guard lock(impl_->aliasMutex);
    impl_->aliases.insert(name.trimmed().toUpper(), {name.trimmed(), connectString.trimmed()});
}

void Environment::clearAliases() {
    std::lock_guard lock(impl_->aliasMutex);
    impl_->aliases.clear();
}

QStringList Environment::netServiceNames() const {
    std::lock_guard lock(impl_->aliasMutex);
    QStringList names;
    for (const auto& entry : impl_->aliases)
        names << entry.first;
    return names;
}

QString Environment::resolveAlias(const QString& nameOrConnectString) const {
    std::lock_guard lock(impl_->aliasMutex);
    const auto it = impl_->aliases.constFind(nameOrConnectString.trimmed().toUpper());
    return it == impl_->aliases.constEnd() ? nameOrConnectString : it->second;
}

const ClientIdentity& Environment::clientIdentity() const {
    return impl_->client;
}

void Environment::setClientIdentity(const ClientIdentity& identity) {
    impl_->client = identity;
}

const QString& Environment::clientLibrary() const {
    return impl_->clientLibrary;
}

void Environment::setClientLibrary(const QString& path) {
    std::lock_guard lock(impl_->clientMutex);
    if (path != impl_->clientLibrary)
        impl_->loadedClient.reset();
    impl_->clientLibrary = path;
}

void Environment::announceNewDatabases() {
    impl_->server.setCreationNotice([](const std::string& path) {
        std::fprintf(stderr, "KALVENDO: created a new database in %s\n", path.c_str());
        std::fflush(stderr);
    });
}

std::shared_ptr<oci::ClientLibrary> Environment::oracleClient() {
    std::lock_guard lock(impl_->clientMutex);
    // A failed load is tried again at the next logon, once the user has put things right.
    if (!impl_->loadedClient)
        impl_->loadedClient = oci::ClientLibrary::load(impl_->clientLibrary);
    return impl_->loadedClient;
}

engine::Server& Environment::embeddedServer() {
    return impl_->server;
}

} // namespace dbaccess

// The client side of the process: the embedded databases it has open and its net service names.
#pragma once

#include "access/ClientIdentity.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace engine { class Server; }

namespace dbaccess {

namespace oci { class ClientLibrary; }

// Created once by the program and passed to every Session; tests create one each.
class Environment {
public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Net service names (the alias file fills them): a name maps to a connect string,
    // which may itself be `embedded:PATH`. Names match without regard to case.
    void setAlias(const QString& name, const QString& connectString);
    void clearAliases();
    QStringList netServiceNames() const;   // as they were given, in alphabetical order
    // The connect string of an alias, or the text unchanged when it names none.
    QString resolveAlias(const QString& nameOrConnectString) const;

    const ClientIdentity& clientIdentity() const;
    void setClientIdentity(const ClientIdentity& identity);

    // The Oracle client library to load: the path of an "OCIDLL=" argument, or empty for the
    // system's libclntsh.so.
    const QString& clientLibrary() const;
    void setClientLibrary(const QString& path);
    // That library, loaded at the first logon that needs it and shared by every session of the
    // process; only the client back end reaches in here. Throws OracleError "Initialization
    // error: ..." (naming each file tried and why it failed) when it cannot be loaded.
    std::shared_ptr<oci::ClientLibrary> oracleClient();

    // An unattended run says on standard error when a logon builds a new embedded database, so
    // that a mistyped path does not pass unnoticed.
    void announceNewDatabases();

    // The embedded databases open in this process; only the embedded back end and test
    // set-ups reach in here.
    engine::Server& embeddedServer();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace dbaccess

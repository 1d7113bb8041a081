// Test fixtures: a fresh database behind a back end. The session tests run once for each back end:
// the embedded database, the Oracle client back end over the stand-in client library built with
// the tests, and a real Oracle server when KALVENDO_TEST_ORACLE is "user/password@connect".
#pragma once

// Test programs above the access layer use the embedded database only and build no stand-in client.
#ifndef KALVENDO_FAKE_CLIENT
#define KALVENDO_FAKE_CLIENT ""
#endif

#include "access/Environment.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "access/Session.h"
#include "TestClientIdentity.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

enum class Backend { Embedded, ClientLibrary, OracleServer };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
    case Backend::Embedded: return "Embedded";
    case Backend::ClientLibrary: return "ClientLibrary";
    case Backend::OracleServer: return "OracleServer";
    }
    return "Unknown";
}

// What every access test fixture shares: the database, its connect string and logons.
class BackendFixture {
protected:
    explicit BackendFixture(Backend backend) : backend_(backend) {
        environment.setClientIdentity(testClientIdentity());
        if (backend == Backend::OracleServer) {
            // user/password@connect; the client library is the system's, or KALVENDO_TEST_OCIDLL.
            const QString target = qEnvironmentVariable("KALVENDO_TEST_ORACLE");
            const qsizetype slash = target.indexOf(QLatin1Char('/'));
            const qsizetype at = target.lastIndexOf(QLatin1Char('@'));
            if (slash > 0 && at > slash) {
                serverUser_ = target.left(slash);
                serverPassword_ = target.mid(slash + 1, at - slash - 1);
                serverConnect_ = target.mid(at + 1);
            }
            environment.setClientLibrary(qEnvironmentVariable("KALVENDO_TEST_OCIDLL"));
        } else {
            // The embedded back end never loads it; connect strings that are not embedded reach it.
            environment.setClientLibrary(QStringLiteral(KALVENDO_FAKE_CLIENT));
        }
    }

    // Why this back end cannot run here; empty when it can.
    QString unavailable() const {
        if (backend_ == Backend::OracleServer && serverConnect_.isEmpty())
            return QStringLiteral("KALVENDO_TEST_ORACLE is not set to user/password@connect, so no real Oracle "
                                  "server is tested");
        return QString();
    }

    Backend backend() const { return backend_; }
    // The embedded databases (directly or behind the stand-in client) hold the seeded users and schemas.
    bool seeded() const { return backend_ != Backend::OracleServer; }

    QString databaseFile() const { return dir.filePath(QStringLiteral("db.sqlite")); }
    QString connectString() const {
        switch (backend_) {
        case Backend::Embedded: return QStringLiteral("embedded:") + databaseFile();
        case Backend::ClientLibrary: return databaseFile();   // the stand-in client's connect string is the file
        case Backend::OracleServer: return serverConnect_;
        }
        return QString();
    }

    // A session logged on to the test database; SYSTEM (a DBA) unless told otherwise. A real
    // server has one test account, which stands in for every user asked for.
    std::unique_ptr<dbaccess::Session> logon(const QString& user = QStringLiteral("SYSTEM"),
                                             const QString& password = QStringLiteral("MANAGER")) {
        auto session = std::make_unique<dbaccess::Session>(environment);
        if (backend_ == Backend::OracleServer)
            session->logon(serverUser_, serverPassword_, connectString());
        else
            session->logon(user, password, connectString());
        return session;
    }

    // Creates a table for the test. A real server keeps its tables, so there a table left by an
    // earlier run goes first and dropTables() removes this run's.
    void createTable(dbaccess::Session& session, const QString& name, const QString& columns) {
        if (backend_ == Backend::OracleServer) {
            dropTable(session, name);
            created_ << name;
        }
        run(session, QStringLiteral("create table %1 (%2)").arg(name, columns));
    }
    void dropTables() {
        if (created_.isEmpty() || !unavailable().isEmpty())
            return;
        auto session = logon();
        for (const QString& name : created_)
            dropTable(*session, name);
        created_.clear();
    }

    static void run(dbaccess::Session& session, const QString& sql) {
        dbaccess::Query q(session);
        q.setSqlText(sql);
        q.execute();
    }

    // Runs `call`, which must throw an OracleError, and hands back that error.
    static dbaccess::OracleError errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const dbaccess::OracleError& error) {
            return error;
        }
        ADD_FAILURE() << "expected an OracleError";
        return dbaccess::OracleError(-1, QString());
    }

    QTemporaryDir dir;
    dbaccess::Environment environment;

private:
    static void dropTable(dbaccess::Session& session, const QString& name) {
        try {
            run(session, QStringLiteral("drop table %1").arg(name));
        } catch (const dbaccess::OracleError&) {
            // Not there: nothing to drop.
        }
    }

    Backend backend_;
    QString serverUser_;
    QString serverPassword_;
    QString serverConnect_;
    QStringList created_;
};

// Tests of what only the embedded database has (its files, database links between its files).
class EmbeddedDatabaseTest : public ::testing::Test, protected BackendFixture {
protected:
    EmbeddedDatabaseTest() : BackendFixture(Backend::Embedded) {}
};

// Tests that every back end must pass alike.
class BackendTest : public ::testing::TestWithParam<Backend>, protected BackendFixture {
protected:
    BackendTest() : BackendFixture(GetParam()) {}
    void SetUp() override {
        if (const QString reason = unavailable(); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
    }
    void TearDown() override { dropTables(); }
};

#define KALVENDO_ON_EVERY_BACKEND(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                                  \
                             ::testing::Values(Backend::Embedded, Backend::ClientLibrary, Backend::OracleServer), \
                             backendName)

// Test fixture: a fresh embedded database file in a temporary folder and a client environment for it.
#pragma once

#include "access/Environment.h"
#include "access/OracleError.h"
#include "access/Session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class EmbeddedDatabaseTest : public ::testing::Test {
protected:
    QString connectString() const { return QStringLiteral("embedded:") + dir.filePath(QStringLiteral("db.sqlite")); }
    QString databaseFile() const { return dir.filePath(QStringLiteral("db.sqlite")); }

    // A session logged on to the test database; SYSTEM (a DBA) unless told otherwise.
    std::unique_ptr<dbaccess::Session> logon(const QString& user = QStringLiteral("SYSTEM"),
                                             const QString& password = QStringLiteral("MANAGER")) {
        auto session = std::make_unique<dbaccess::Session>(environment);
        session->logon(user, password, connectString());
        return session;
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
};

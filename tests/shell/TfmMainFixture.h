// Test fixture for the main window: a program folder of its own, a fresh embedded database and scripted dialogs.
#pragma once

#include "../access/TestClientIdentity.h"
#include "access/Environment.h"
#include "access/Session.h"
#include "engine/Database.h"
#include "engine/TestHooks.h"
#include "platform/ScriptedDialogs.h"
#include "shell/TfmMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class TfmMainFixture : public ::testing::Test {
protected:
    TfmMainFixture() { environment.setClientIdentity(testClientIdentity()); }

    static void SetUpTestSuite() {
        // Widgets need the application object; it stays for the whole test program.
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "shell_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("KALVENDO_HOME");
        qputenv("KALVENDO_HOME", home.path().toLocal8Bit());
    }

    void TearDown() override {
        main.reset();
        database.reset();
        if (previousHome.isEmpty())
            qunsetenv("KALVENDO_HOME");
        else
            qputenv("KALVENDO_HOME", previousHome);
    }

    void writeProgramFile(const QString& name, const QByteArray& content) const {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    shell::TfmMain& createMain(const QStringList& arguments = {}) {
        main = std::make_unique<shell::TfmMain>(environment, dialogs, arguments);
        return *main;
    }

    QString databaseFile() const { return home.filePath(QStringLiteral("test.db")); }
    QString connectString() const { return QStringLiteral("embedded:") + databaseFile(); }
    // The alias file with DEMO naming the test database.
    void writeDemoAlias() const {
        writeProgramFile(QStringLiteral("TNSNAMES.INI"), "[ALIAS]\r\nDEMO=" + connectString().toLocal8Bit() + "\r\n");
    }

    // The test database, created and seeded on first use and kept open for the test.
    engine::TestHooks& hooks() {
        if (!database)
            database = environment.embeddedServer().open(databaseFile().toStdString());
        return database->testHooks();
    }

    // Logs the main session on as the connect dialog would, with the fields it sets.
    void logonMain(const QString& user, const QString& password, const QString& server = QStringLiteral("DEMO")) {
        main->osOracle.logon(user, password, connectString());
        main->connUser = user.toUpper();
        main->connServer = server;
    }

    std::unique_ptr<dbaccess::Session> logon(const QString& user, const QString& password) {
        auto session = std::make_unique<dbaccess::Session>(environment);
        session->logon(user, password, connectString());
        return session;
    }

    QTemporaryDir home;
    QByteArray previousHome;
    dbaccess::Environment environment;
    std::shared_ptr<engine::Database> database;
    platform::ScriptedDialogs dialogs{[](const QString& failure) { ADD_FAILURE() << failure.toStdString(); }};
    std::unique_ptr<shell::TfmMain> main;
};

// Test fixture: the fresh database of each back end with a session logged on as the application's owner PLOM.
#pragma once

#include "BackendTest.h"

#include "access/Query.h"

#include <memory>

class PlomSessionTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    }
    void TearDown() override {
        session.reset();   // its locks go before the tables it used
        BackendTest::TearDown();
    }

    using BackendFixture::createTable;
    using BackendFixture::run;
    // Runs a statement that needs no binds on the PLOM session.
    void run(const QString& sql) { run(*session, sql); }
    void createTable(const QString& name, const QString& columns) { createTable(*session, name, columns); }

    std::unique_ptr<dbaccess::Session> session;
};

// The embedded database alone, with a PLOM session: for tests of what is built on the access layer.
class EmbeddedPlomSessionTest : public EmbeddedDatabaseTest {
protected:
    void SetUp() override { session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM")); }
    void TearDown() override { session.reset(); }

    using BackendFixture::createTable;
    using BackendFixture::run;
    void run(const QString& sql) { run(*session, sql); }
    void createTable(const QString& name, const QString& columns) { createTable(*session, name, columns); }

    std::unique_ptr<dbaccess::Session> session;
};

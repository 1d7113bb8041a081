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

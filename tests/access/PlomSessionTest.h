// Test fixture: the fresh embedded database with a session logged on as the application's owner PLOM.
#pragma once

#include "EmbeddedDatabaseTest.h"

#include "access/Query.h"

#include <memory>

class PlomSessionTest : public EmbeddedDatabaseTest {
protected:
    void SetUp() override { session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM")); }

    // Runs a statement that needs no binds on the PLOM session.
    void run(const QString& sql) {
        dbaccess::Query q(*session);
        q.setSqlText(sql);
        q.execute();
    }

    std::unique_ptr<dbaccess::Session> session;
};

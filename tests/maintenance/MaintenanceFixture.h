// Test fixture for the maintenance area: the main window logged on to a fresh embedded database,
// a second session for checks, and waits for the windows' steps and the job runner.
#pragma once

#include "../shell/DrivesFixture.h"

#include "access/Query.h"
#include "maintenance/MaintenanceWindow.h"
#include "maintenance/ServerJobWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class MaintenanceFixture : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        createMain();
        logonAs(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    }

    void TearDown() override {
        dba.reset();
        DrivesFixture::TearDown();
    }

    // The main session as the connect dialog leaves it: the user, the server and the date format.
    void logonAs(const QString& user, const QString& password) {
        logonMain(user, password);
        main->changeDateFormat(main->osOracle, QStringLiteral("DD.MM.YYYY"));
        main->ORACLEVersion = QStringLiteral("19");
    }

    // Serves events until `done` holds (false after a generous limit; no test depends on the time).
    static bool waitUntil(const std::function<bool()>& done, int limitMs = 60000) {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > limitMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Every queued statement of the window has run and its outcome is shown.
    static bool settle(maintenance::MaintenanceWindow& window) {
        QCoreApplication::processEvents();
        return waitUntil([&] { return window.isIdle(); });
    }

    // A job row's timer has fired and its re-read has ended.
    static bool settleRow(maintenance::ServerJobWindow& window) {
        return waitUntil([&] { return window.isIdle() && !window.tiRefreshJobs->isActive(); });
    }

    void dbaExecute(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        dba->commit();
    }

    // The first column of the first row as text ("" without a row).
    QString dbaValue(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        return query.eof() ? QString() : query.field(0).asString();
    }

    QStringList dbaRows(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        QStringList rows;
        for (; !query.eof(); query.next()) {
            QStringList fields;
            for (int i = 0; i < query.fieldCount(); ++i) fields << query.field(i).asString();
            rows << fields.join(u'|');
        }
        return rows;
    }

    // The lock server as PLOM's job, once it answers requests.
    void startLockServer() {
        queueProcesses(1);
        dbaccess::Query submit(main->osOracle);
        submit.setSqlText(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin plom.pckSemaphorServer.server; end;'); commit; end;"));
        submit.execute();
        ASSERT_TRUE(waitUntil([&] {
            dbaccess::Query check(*dba);
            check.setSqlText(QStringLiteral("begin :r := plom.pckSemaphor.zahteva('S', 0, 'PROBE', 'PROBE', 0.2); end;"));
            check.declareVariable(QStringLiteral("r"), dbaccess::VariableType::String, 2000);
            check.execute();
            return check.getVariable(QStringLiteral("r")).toString() == QLatin1String("PROSTO");
        }));
    }

    void queueProcesses(int count) { dbaExecute(QStringLiteral("alter system set job_queue_processes=%1").arg(count)); }

    std::unique_ptr<dbaccess::Session> dba;
};

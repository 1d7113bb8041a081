// Test fixture for the deployment area: the main window on a fresh embedded database, a drives folder for script files, and row reads.
#pragma once

#include "../shell/DrivesFixture.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "deployment/TfmScript.h"
#include "ui/CodeEditor.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QPointer>

#include <functional>
#include <optional>

struct StoredRow {
    qint64 counter = 0;
    QString stat;
    QString err;
    QString cont;
    QString owner;
    bool dated = false;
};

class DeploymentFixture : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        main->p_hostAudit = QStringLiteral("N");
        main->nizError = QStringLiteral("ERROR");
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    }

    void TearDown() override {
        if (window)
            delete window.data();
        dba.reset();
        DrivesFixture::TearDown();
    }

    // A file at a Windows path such as "C:\SQL\X.SQL", under the drives folder.
    QString writeScriptFile(const QString& windowsPath, const QByteArray& content) const {
        QString relative = windowsPath;
        relative.replace(u'\\', u'/').remove(1, 1);   // "C:/SQL/X.SQL" -> "C/SQL/X.SQL"
        const QString path = drives.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    void dbaExecute(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        dba->commit();
    }

    qint64 dbaCount(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        return query.field(0).asInteger();
    }

    void dropOptionalColumns() { dbaExecute(QStringLiteral("alter table orvi_util.orvi_exs drop (script_owner, script_date)")); }

    std::vector<StoredRow> rowsOf(const QString& script) {
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(QStringLiteral("select * from orvi_util.orvi_exs where script_name=:s order by script_counter"));
        rows.declareVariable(QStringLiteral("s"), dbaccess::VariableType::String);
        rows.setVariable(QStringLiteral("s"), script);
        rows.setQueryAllRecords(true);
        rows.open();
        std::vector<StoredRow> result;
        const bool optional = rows.fieldIndex(QStringLiteral("SCRIPT_OWNER")) >= 0;
        for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof()) {
            StoredRow row;
            row.counter = rows.field(QStringLiteral("SCRIPT_COUNTER")).asInteger();
            row.stat = rows.field(QStringLiteral("SCRIPT_STAT")).asString();
            row.err = rows.field(QStringLiteral("SCRIPT_ERR")).asString();
            row.cont = rows.field(QStringLiteral("SCRIPT_CONT")).asMemo();
            if (optional) {
                row.owner = rows.field(QStringLiteral("SCRIPT_OWNER")).asString();
                row.dated = !rows.field(QStringLiteral("SCRIPT_DATE")).isNull();
            }
            result.push_back(row);
        }
        return result;
    }

    QStringList statusesOf(const QString& script) {
        QStringList statuses;
        for (const StoredRow& row : rowsOf(script))
            statuses << row.stat;
        return statuses;
    }

    // Rows put straight into the table, as a load would leave them.
    void storeRows(const QString& script, const QStringList& statements) {
        dbaccess::Query insert(*dba);
        insert.setSqlText(QStringLiteral("insert into orvi_util.orvi_exs (script_name,script_counter,script_stat,script_cont,"
                                         "script_owner,script_date) values (:n,:c,'N',:t,'PLOM',sysdate)"));
        insert.declareVariable(QStringLiteral("n"), dbaccess::VariableType::String);
        insert.declareVariable(QStringLiteral("c"), dbaccess::VariableType::Integer);
        insert.declareVariable(QStringLiteral("t"), dbaccess::VariableType::Long);
        for (int i = 0; i < statements.size(); ++i) {
            insert.setVariable(QStringLiteral("n"), script);
            insert.setVariable(QStringLiteral("c"), i + 1);
            insert.setVariable(QStringLiteral("t"), statements[i]);
            insert.execute();
        }
        dba->commit();
    }

    // A new window, once its opening reads have come back.
    deployment::TfmScript& createWindow() {
        window = new deployment::TfmScript(*main);
        EXPECT_TRUE(serveEventsWhile([this] { return !window->sessionWorkIdle(); })) << "the opening reads did not end";
        return *window;
    }

    // The window listing `script` on its execution page, all statuses shown.
    deployment::TfmScript& windowOn(const QString& script) {
        createWindow();
        main->currentScript = script;
        window->cbAllScripts->setEditText(script);
        window->tbRunClick();
        settle(*window);
        return *window;
    }

    // A window the unattended run drives for `name` of C:\SQL, before its first activation.
    deployment::TfmScript& autoWindow(const QString& name) {
        auto& w = createWindow();
        w.edSkripta->setText(name);
        w.edDir->setText(QStringLiteral("C:\\SQL"));
        w.cbAllScripts->setEditText(name);
        main->currentScript = name;
        w.p_auto = true;
        return w;
    }

    // Serves events while `busy` says so (false after `timeoutMs`).
    static bool serveEventsWhile(const std::function<bool()>& busy, int timeoutMs = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (busy()) {
            if (waited.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Serves events until the window's queued database work has ended.
    static void settle(deployment::TfmScript& w) {
        EXPECT_TRUE(serveEventsWhile([&w] { return !w.sessionWorkIdle(); })) << "the window's work did not end";
    }

    // Serves events until the window's run has ended (false after `timeoutMs`).
    static bool waitForRun(deployment::TfmScript& w, int timeoutMs = 30000) {
        return serveEventsWhile([&w] { return w.isRunning(); }, timeoutMs);
    }

    // Put into Table carried to its end: whether the script went into the table.
    static bool putIntoTable(deployment::TfmScript& w) {
        std::optional<bool> put;
        w.btScriptPutClick([&put](bool stored) { put = stored; });
        EXPECT_TRUE(serveEventsWhile([&put] { return !put.has_value(); })) << "Put into Table did not end";
        return put.value_or(false);
    }

    static void runAll(deployment::TfmScript& w) {
        w.spExecAllScriptClick();
        EXPECT_TRUE(waitForRun(w));
    }

    static void runOne(deployment::TfmScript& w) {
        w.spExecOneClick();
        EXPECT_TRUE(waitForRun(w));
    }

    // An activation, with the automatic run it may start carried to its end.
    static void activate(deployment::TfmScript& w) {
        w.FormActivate();
        // The automatic step starts once the script's statuses are read on the worker.
        settle(w);
        EXPECT_TRUE(waitForRun(w));
    }

    std::unique_ptr<dbaccess::Session> dba;
    QPointer<deployment::TfmScript> window;
};

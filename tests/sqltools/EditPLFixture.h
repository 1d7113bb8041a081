// Test fixture for the PL/SQL editor: the main window on a fresh seeded database, a configuration folder of its own for PL_SQL.INI, files on disk and a wait for a compile.
#pragma once

#include "../shell/DrivesFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/Query.h"
#include "sqltools/TfmEditPL.h"
#include "ui/CodeEditor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

class EditPLFixture : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        ASSERT_TRUE(config.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    }

    void TearDown() override {
        if (window)
            delete window.data();
        DrivesFixture::TearDown();
        if (previousConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    // Waits until the tools panel's queued reads and writes have ended.
    static void settle(sqltools::TfmEditPL& w) {
        EXPECT_TRUE(uitest::waitUntil([&w] { return w.toolsIdle(); }, 60000)) << "the tools panel's work did not end";
    }

    sqltools::TfmEditPL& createWindow() {
        window = new sqltools::TfmEditPL(*main);
        return *window;
    }

    // A file in a folder of the test, with `content` as its bytes.
    QString writeFile(const QString& name, const QByteArray& content) const {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString folderOfFiles() const { return files.path() + u'/'; }

    // Serves events until the window's compile has ended (false after `timeoutMs`).
    static bool waitForCompile(sqltools::TfmEditPL& w, int timeoutMs = 30000) {
        QElapsedTimer waited;
        waited.start();
        while (w.isCompiling()) {
            if (waited.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    static void compile(sqltools::TfmEditPL& w) {
        w.spCompileClick();
        EXPECT_TRUE(waitForCompile(w));
    }

    // Lets a closed window delete itself.
    static void serveDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The editor's line where the caret stands.
    static QString caretLineText(const sqltools::TfmEditPL& w) { return w.mePLSQL->lineText(w.mePLSQL->caretLine()); }

    void execute(const QString& sql) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(sql);
        query.execute();
    }

    QTemporaryDir config;
    QTemporaryDir files;
    QByteArray previousConfig;
    QPointer<sqltools::TfmEditPL> window;
};

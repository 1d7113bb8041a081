// Test fixture for the SQL worksheet: the main window on a fresh seeded embedded database, a worksheet on it, and a session of SYSTEM to look at the tables.
#pragma once

#include "../shell/DrivesFixture.h"
#include "../ui/UiTestSupport.h"
#include "SessionRows.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "sqltools/TfmWorkSheet.h"
#include "ui/CodeEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

class WorkSheetFixture : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        main->ORACLEVersion = QStringLiteral("19");   // as the connect command finds it
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        main->windowOpeners.add(QStringLiteral("WorkSheet"), [](workspace::Workspace& m, platform::Dialogs&) {
            return sqltools::TfmWorkSheet::create(m);
        });
        // The connect dialog is the shell's; the tests log the private session on themselves.
        main->connectSession = [this](dbaccess::Session& session, QObject*) {
            if (privateUser.isEmpty())
                return false;
            session.logon(privateUser, privatePassword, connectString());
            return true;
        };
    }

    void TearDown() override {
        for (QPointer<sqltools::TfmWorkSheet>& sheet : sheets)
            if (sheet) {
                EXPECT_TRUE(uitest::waitUntil([&] { return !sheet || (!sheet->isRunning() && sheet->sessionWorkIdle()); }, 60000));
                delete sheet.data();
            }
        dba.reset();
        DrivesFixture::TearDown();
    }

    // As the main window's WorkSheet > Normal opens one, once its opening reads have ended.
    sqltools::TfmWorkSheet& openSheet() {
        sheets.append(qobject_cast<sqltools::TfmWorkSheet*>(main->windowOpeners.open(QStringLiteral("WorkSheet"))));
        settle(*sheets.last());
        return *sheets.last();
    }

    // Waits until the window's queued database work (history, plan, commit) has ended.
    static void settle(sqltools::TfmWorkSheet& w) {
        EXPECT_TRUE(uitest::waitUntil([&w] { return w.sessionWorkIdle(); }, 60000)) << "the window's work did not end";
    }

    sqltools::TfmWorkSheet& sheet() { return sheets.isEmpty() ? openSheet() : *sheets.first(); }

    // Starts the editor's text as Execute does; returns at once.
    void start(sqltools::TfmWorkSheet& w, const QString& text) {
        w.meWork->setText(text);
        w.spExe->click();
    }

    static bool waitIdle(sqltools::TfmWorkSheet& w, int timeoutMs = 60000) {
        return uitest::waitUntil([&w] { return !w.isRunning(); }, timeoutMs);
    }

    // Runs the text to its completion.
    void run(sqltools::TfmWorkSheet& w, const QString& text) {
        start(w, text);
        ASSERT_TRUE(waitIdle(w));
    }

    void dbaExecute(const QString& sql) { sqltoolstest::executeCommitted(*dba, sql); }
    QStringList dbaRows(const QString& sql) { return sqltoolstest::rowsOf(*dba, sql); }

    static QString text(const QPlainTextEdit* memo) { return memo->toPlainText(); }

    // A key pressed and released on `widget`, as the keyboard delivers it.
    static void keyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         const QString& typed = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, typed);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, typed);
        QApplication::sendEvent(widget, &release);
    }

    std::unique_ptr<dbaccess::Session> dba;
    QList<QPointer<sqltools::TfmWorkSheet>> sheets;
    QString privateUser;
    QString privatePassword;
};

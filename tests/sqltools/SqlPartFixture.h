// Test fixture for the script worksheet: the main window on a fresh seeded embedded database, a script worksheet on it, and a session of SYSTEM to look at the tables.
#pragma once

#include "../shell/DrivesFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "sqltools/TfmSQLPart.h"
#include "ui/CodeEditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>

class SqlPartFixture : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        dbaExecute(QStringLiteral("create table plom.sp_t (n number, name varchar2(20))"));
    }

    void TearDown() override {
        if (window) {
            EXPECT_TRUE(uitest::waitUntil([this] { return !window || !window->isRunning(); }, 60000));
            delete window.data();
        }
        dba.reset();
        DrivesFixture::TearDown();
    }

    sqltools::TfmSQLPart& open(const QString& text = {}) {
        window = new sqltools::TfmSQLPart(*main);
        if (!text.isEmpty())
            window->mePart->setText(text);
        return *window;
    }

    bool waitIdle() {
        return uitest::waitUntil([this] { return !window || !window->isRunning(); }, 60000);
    }

    void dbaExecute(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
        dba->commit();
    }

    QStringList dbaRows(const QString& sql) {
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(sql);
        rows.setQueryAllRecords(true);
        rows.open();
        QStringList out;
        for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof()) {
            QStringList cells;
            for (int i = 0; i < rows.fieldCount(); ++i)
                cells << rows.field(i).asString();
            out << cells.join(u'|');
        }
        return out;
    }

    QString memo() const { return window->MeResult->toPlainText(); }

    // A file at a Windows path such as "C:\SQL\X.SQL", under the drives folder.
    QString writeFile(const QString& windowsPath, const QByteArray& content) const {
        const QString path = localPath(windowsPath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QString localPath(const QString& windowsPath) const {
        QString relative = windowsPath;
        relative.replace(u'\\', u'/').remove(1, 1);   // "C:/SQL/X.SQL" -> "C/SQL/X.SQL"
        return drives.filePath(relative);
    }

    static void keyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(widget, &release);
    }

    std::unique_ptr<dbaccess::Session> dba;
    QPointer<sqltools::TfmSQLPart> window;
};

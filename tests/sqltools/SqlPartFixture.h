// Test fixture for the script worksheet: the worksheet's fixture (main window, SYSTEM session) with a table and a script worksheet on it.
#pragma once

#include "WorkSheetFixture.h"

#include "sqltools/TfmSQLPart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The worksheet's fixture gives the main window logged on as PLOM and the SYSTEM session.
class SqlPartFixture : public WorkSheetFixture {
protected:
    void SetUp() override {
        WorkSheetFixture::SetUp();
        dbaExecute(QStringLiteral("create table plom.sp_t (n number, name varchar2(20))"));
    }

    void TearDown() override {
        if (window) {
            EXPECT_TRUE(uitest::waitUntil([this] { return !window || !window->isRunning(); }, 60000));
            delete window.data();
        }
        WorkSheetFixture::TearDown();
    }

    sqltools::TfmSQLPart& open(const QString& text = {}) {
        window = new sqltools::TfmSQLPart(*main);
        if (!text.isEmpty())
            window->mePart->setText(text);
        return *window;
    }

    bool waitIdle() {
        return uitest::waitUntil([this] { return !window || (!window->isRunning() && window->sessionWorkIdle()); }, 60000);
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

    QPointer<sqltools::TfmSQLPart> window;
};

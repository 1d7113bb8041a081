// The main window fixture with a drives folder of its own, under which Windows paths such as "C:\SQL\X.SQL" land.
#pragma once

#include "TfmMainFixture.h"

#include <QDir>
#include <QTemporaryDir>

class DrivesFixture : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        ASSERT_TRUE(drives.isValid());
        previousDrives = qgetenv("KALVENDO_DRIVES");
        qputenv("KALVENDO_DRIVES", drives.path().toLocal8Bit());
    }

    void TearDown() override {
        TfmMainFixture::TearDown();
        if (!previousFolder.isEmpty())
            QDir::setCurrent(previousFolder);
        if (previousDrives.isEmpty())
            qunsetenv("KALVENDO_DRIVES");
        else
            qputenv("KALVENDO_DRIVES", previousDrives);
    }

    // A command file names its files relative to the working folder: make that the program folder
    // for this test (TearDown goes back).
    void workInProgramFolder() {
        previousFolder = QDir::currentPath();
        QDir::setCurrent(home.path());
    }

    QTemporaryDir drives;

private:
    QByteArray previousDrives;
    QString previousFolder;
};

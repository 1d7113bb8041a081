// Test fixture for the system check window: drives C, D and E as folders of a drives folder with sizes the test sets, its own registry and locale.
#pragma once

#include "DemoKeys.h"
#include "StructureFixture.h"

#include "maintenance/TfmSysCheck.h"
#include "platform/DriveSpace.h"
#include "platform/RegistryStore.h"
#include "platform/TextFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <map>

// Drive sizes as a test sets them, by drive folder; a folder that does not exist cannot be read.
class FixedDriveSpace : public platform::DriveSpace {
public:
    std::optional<platform::SpaceOfDrive> spaceOf(const QString& folder) const override {
        if (!QFileInfo(folder).isDir())
            return std::nullopt;
        const auto it = spaces.find(QFileInfo(folder).canonicalFilePath());
        return it == spaces.end() ? std::nullopt : std::optional(it->second);
    }

    std::map<QString, platform::SpaceOfDrive> spaces;
};

class SysCheckFixture : public StructureFixture {
protected:
    static constexpr qint64 kMb = 1048576;

    void SetUp() override {
        StructureFixture::SetUp();
        enableDemoKeys(*dba);
        savedHome = qgetenv("ORACLE_HOME");
        qunsetenv("ORACLE_HOME");
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/REPORTS")));
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("D")));
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("E")));
        setDrive(u'C', 100000, 40000);
        setDrive(u'D', 20000, 10000);
        setDrive(u'E', 2048, 1500);
    }

    void TearDown() override {
        if (window)
            delete window.data();
        if (savedHome.isNull())
            qunsetenv("ORACLE_HOME");
        else
            qputenv("ORACLE_HOME", savedHome);
        StructureFixture::TearDown();
    }

    void setDrive(QChar letter, qint64 sizeMb, qint64 freeMb) {
        space.spaces[QFileInfo(drives.filePath(QString(letter))).canonicalFilePath()] = {sizeMb * kMb, freeMb * kMb};
    }

    // The Oracle home the registry of the local machine names.
    void setRegistryHome(const QString& home) {
        platform::RegistryStore(registryFile()).writeString(QStringLiteral("SOFTWARE\\ORACLE\\HOME0"),
                                                             QStringLiteral("ORACLE_HOME"), home);
    }

    maintenance::TfmSysCheck& createWindow() {
        window = new maintenance::TfmSysCheck(*main);
        auto drivesRead = std::make_unique<FixedDriveSpace>();
        drivesRead->spaces = space.spaces;
        window->driveSpace = std::move(drivesRead);
        window->machineRegistry = std::make_unique<platform::RegistryStore>(registryFile());
        window->locale = QLocale(QLocale::English, QLocale::UnitedStates);
        window->edShrani->setText(QStringLiteral("C:\\REPORTS\\SIKALV"));
        window->edShraniSHR->setText(QStringLiteral("C:\\REPORTS\\shkalv"));
        return *window;
    }

    // A check run to its end on a new window.
    maintenance::TfmSysCheck& check() {
        auto& w = createWindow();
        w.btSistemClick();
        EXPECT_FALSE(w.idle());
        EXPECT_TRUE(uitest::waitUntil([&w] { return w.idle(); }));
        return w;
    }

    QString report(bool flagged = false) const {
        return drivePath(QStringLiteral("C:\\REPORTS\\SIKALV") + (flagged ? QStringLiteral("!") : QString()) + QStringLiteral(".txt"));
    }
    QString copy(bool flagged = true) const {
        return drivePath(QStringLiteral("C:\\REPORTS\\SHKALV") + (flagged ? QStringLiteral("!") : QString()) + QStringLiteral(".txt"));
    }

    // The lines of a Windows-1250 file written with CR LF.
    static QStringList linesOf(const QString& path) {
        const auto content = platform::TextFile::read(path);
        return content ? content->lines : QStringList();
    }

    // The lines of one section of the report: from its title to the three empty lines after it.
    static QStringList section(const QStringList& lines, const QString& title) {
        const qsizetype start = lines.indexOf(title);
        if (start < 0)
            return {};
        const qsizetype end = lines.indexOf(QString(), start);
        return lines.mid(start, end - start);
    }

    QString registryFile() const { return registryDir.filePath(QStringLiteral("machine.conf")); }

    FixedDriveSpace space;
    QTemporaryDir registryDir;
    QByteArray savedHome;
    QPointer<maintenance::TfmSysCheck> window;
};

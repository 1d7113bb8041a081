// Test fixture for the unattended run: a main window on the embedded database, a drives folder, fake driven windows.
#pragma once

#include "access/OracleError.h"
#include "workspace/DrivenWindow.h"
#include "shell/TfmConnect.h"
#include "shell/TfmMain.h"

#include "DrivesFixture.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using workspace::DrivenCommand;
using workspace::DrivenResult;

// A driven window as the run sees it: records what it was asked and answers as told.
class FakeWindow : public workspace::DrivenWindow {
public:
    std::function<DrivenResult(workspace::Workspace&, DrivenCommand&)> act;
    std::vector<DrivenCommand> received;

    DrivenResult run(workspace::Workspace& main, DrivenCommand& command) override {
        received.push_back(command);
        return act ? act(main, command) : DrivenResult::Done;
    }
};

// Lets a test change the world while a message box of the run is open (a session logging off).
class HookedDialogs : public platform::ScriptedDialogs {
public:
    using ScriptedDialogs::ScriptedDialogs;
    std::function<void()> afterMessage;

    platform::DialogResult messageBox(const platform::MessageRequest& request) override {
        const platform::DialogResult result = ScriptedDialogs::messageBox(request);
        if (afterMessage)
            afterMessage();
        return result;
    }
};

class UnattendedRunTest : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        workInProgramFolder();
        hooks();   // the database exists and is seeded before the main window logs on
    }

    FakeWindow& registerWindow(const QString& word) {
        auto window = std::make_unique<FakeWindow>();
        FakeWindow& fake = *window;
        main->drivenWindows.add(word, std::move(window));
        return fake;
    }

    // The first activation of a main window logged on as PLOM runs the command lines.
    void activate() {
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        main->FormActivate();
    }

    bool closes() const { return main->tiCloseForm->isActive(); }

    QString drivePath(const QString& relative) const { return drives.filePath(relative); }
};

// Runs that log on through the real connect dialog, to databases named in TNSNAMES.INI.
class ConnectingRunTest : public UnattendedRunTest {
protected:
    void SetUp() override {
        UnattendedRunTest::SetUp();
        const QByteArray target = connectString().toLocal8Bit();
        writeProgramFile(QStringLiteral("TNSNAMES.INI"), "[ALIAS]\r\nSRV1=" + target + "\r\nSRV2=" + target
                                                             + "\r\nSRV3=" + target + "\r\nORVIAUDT=" + target + "\r\n");
        // The user at the screen: confirms every connect dialog that does not confirm itself.
        QObject::connect(&user, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<shell::TfmConnect*>(QApplication::activeModalWidget());
            if (!dialog || dialog->tiAuto->isActive() || !dialog->isVisible())
                return;
            ++logonsByTheUser;
            dialog->btConnectClick();
        });
        user.start(20);
    }

    QTimer user;
    int logonsByTheUser = 0;
};


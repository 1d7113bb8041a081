// Test fixture for a command file run through the real window of one command word: the run's
// report, and the windows it left on screen.
#pragma once

#include "../shell/UnattendedRunFixture.h"

#include <QApplication>
#include <QStringList>

#include <memory>
#include <vector>

class DrivenRunTest : public ConnectingRunTest {
protected:
    // Runs `commands` as the file "commands.txt", with `driver` serving `word`; without a display
    // when asked.
    void runCommands(const QString& word, std::unique_ptr<workspace::DrivenWindow> driver, const QByteArray& commands,
                     bool withoutDisplay) {
        writeProgramFile(QStringLiteral("commands.txt"), commands);
        createMain({QStringLiteral("@commands.txt")});
        main->drivenWindows.add(word, std::move(driver));
        main->answerBoxesAlone = withoutDisplay;
        main->runReport().setReportSink([this](const QString& line) { report << line; });
        main->FormActivate();
    }

    // The windows of that class on screen.
    template <class Window>
    static std::vector<Window*> shownWindows() {
        std::vector<Window*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
                windows.push_back(window);
        return windows;
    }

    QStringList report;
};

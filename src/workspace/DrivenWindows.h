// The registry of driven windows by command word, filled once by the program at start-up.
#pragma once

#include "workspace/DrivenWindow.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace workspace {

// Lives in the shared state (Workspace::drivenWindows), so that the shell can dispatch to windows
// of the later areas without linking them:
//
//     workspace.drivenWindows.add(QStringLiteral("SCRIPT"), std::make_unique<deployment::ScriptDriver>());
//
// A command word with no registered window fails in the run with a message naming the command,
// and the program stays open.
class DrivenWindows {
public:
    // The command words that drive a window; other words are carried out by the main window.
    static const QStringList& commandWords();
    static bool isWindowCommand(const QString& word);

    // Registers (or replaces) the window of a command word, matched without regard to case.
    void add(const QString& word, std::unique_ptr<DrivenWindow> window);
    // The window of `word`, or nullptr when none has been registered.
    DrivenWindow* find(const QString& word) const;

private:
    std::map<QString, std::unique_ptr<DrivenWindow>> windows_;
};

} // namespace workspace

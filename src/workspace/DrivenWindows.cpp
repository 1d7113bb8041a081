// The registry of driven windows by command word.
#include "workspace/DrivenWindows.h"

namespace workspace {

const QStringList& DrivenWindows::commandWords() {
    // Built once, on the first call; add() does not consult this list.
    static const QStringList words{
        QStringLiteral("SCRIPT"),  QStringLiteral("VERSION"),      QStringLiteral("ERRORS"),
        QStringLiteral("GRANT"),   QStringLiteral("COMPARE"),      QStringLiteral("CHECK_TABLES"),
        QStringLiteral("SISTEM"),  QStringLiteral("IZVEDISQL"),    QStringLiteral("REFRESH"),
        QStringLiteral("SHOWLOG"),
    };
    return words;
}

bool DrivenWindows::isWindowCommand(const QString& word) {
    // The list is upper case, so "script" counts as well.
    return commandWords().contains(word.toUpper());
}

void DrivenWindows::add(const QString& word, std::unique_ptr<DrivenWindow> window) {
    // Keyed upper case, so add("Script") and find("SCRIPT") meet; a second add for a word destroys
    // the window registered before.
    windows_[word.toUpper()] = std::move(window);
}

DrivenWindow* DrivenWindows::find(const QString& word) const {
    const auto it = windows_.find(word.toUpper());
    // The registry keeps ownership; the pointer lasts until the word is registered again or the
    // registry goes.
    return it == windows_.end() ? nullptr : it->second.get();
}

} // namespace workspace

// The key macros of one editor: a shortcut key typed briefly types itself, held down it inserts its text once.
#include "workspace/KeyMacro.h"

namespace workspace {

namespace {
constexpr qint64 kDayMs = 86'400'000;
}

KeyMacro::KeyMacro(const QStringList& keys, const std::array<QString, 50>& macros, Clock clock)
    : keys_(keys), macros_(macros), clock_(std::move(clock)) {}

qint64 KeyMacro::now() const {
    return (clock_ ? clock_() : QDateTime::currentDateTime()).toMSecsSinceEpoch();
}

int KeyMacro::position(QChar character) const {
    if (character.isNull())
        return -1;
    const int at = static_cast<int>(keys_.indexOf(QString(character)));
    return at < static_cast<int>(macros_.size()) ? at : -1;
}

KeyMacro::Typed KeyMacro::keyPress(QChar character) {
    Typed typed;
    const int at = position(character);
    if (at < 0) {
        // Any other character first lets go of the held-back one.
        lastMacro = false;
        if (pending()) {
            typed.insert << QString(lastKey);
            currNow = now() + kDayMs;
            lastKey = QChar();
            lastMacro = true;
        }
        return typed;
    }
    typed.swallow = true;
    const qint64 t = now();
    if (!pending()) {
        currNow = t;
    } else if (lastKey != character) {
        // Another shortcut key while one is held back: the held one is typed, and the new one's
        // first repetition fires at once.
        typed.insert << QString(lastKey);
        currNow = t - kDayMs;
    } else if (currNow && t - *currNow > kHoldMs) {
        typed.insert << macros_[static_cast<std::size_t>(at)];
        currNow = t + kDayMs;   // once per hold
        lastMacro = true;
    }
    lastKey = character;
    return typed;
}

QString KeyMacro::keyRelease(bool exactlyAltOrCtrl) {
    QString text;
    if (!exactlyAltOrCtrl && pending() && !lastMacro && position(lastKey) >= 0)
        text = QString(lastKey);
    currNow.reset();
    lastKey = QChar();
    lastMacro = false;
    return text;
}

} // namespace workspace

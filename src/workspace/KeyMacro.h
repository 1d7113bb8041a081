// The key macros of one editor: a shortcut key typed briefly types itself, held down it inserts its text once.
#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace workspace {

// Follows the character events and key releases of one editor. A character that is a shortcut
// key is held back; when the keyboard repeats it (the key is held down) more than kHoldMs after
// its first press, the shortcut's text is inserted, once per hold. Released earlier, or followed
// by another character, the held-back character is inserted as typed. The window inserts what
// this class hands back, without line breaks around it (prepareInsertTemplate with newline off).
class KeyMacro {
public:
    // 0.000003 of a day.
    static constexpr qint64 kHoldMs = 259;
    using Clock = std::function<QDateTime()>;

    struct Typed {
        QStringList insert;    // texts to insert at the caret, in this order
        bool swallow = false;  // the character itself does not reach the editor
    };

    // `keys` and `macros` are the main window's shortcut tables (mcKeys, mcMacro): the shortcut
    // of the key at position k has the text of element k. No clock: the current time.
    KeyMacro(const QStringList& keys, const std::array<QString, 50>& macros, Clock clock = {});

    // The time a press happens at (tests hold a key for a given time).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    Typed keyPress(QChar character);
    // Any key released. `exactlyAltOrCtrl`: the modifiers held are Alt alone or Ctrl alone, the
    // editor's own shortcuts, which insert nothing held back. Returns the text to insert (empty
    // for none); afterwards nothing is held back.
    QString keyRelease(bool exactlyAltOrCtrl);

    bool pending() const { return !lastKey.isNull(); }

    // The state, named as the editors name it.
    std::optional<qint64> currNow;   // ms since the epoch; none: no key held back
    QChar lastKey;                   // the held-back character; null when none
    bool lastMacro = false;          // the held key has been resolved

private:
    int position(QChar character) const;
    qint64 now() const;

    const QStringList& keys_;
    const std::array<QString, 50>& macros_;
    Clock clock_;
};

} // namespace workspace

// The shortcut and macro file: texts bound to a key character (shortcuts) and texts chosen by a caption (pop-up macros).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace workspace {

struct MacroEntry {
    enum class Kind { Shortcut, PopUp };
    Kind kind = Kind::Shortcut;
    // The shortcut's key character; empty for a bare "#" line, an entry that no key opens.
    QString key;
    // The pop-up macro's menu caption, at most kCaptionLength characters.
    QString caption;
    // The entry's lines joined by CR LF, without a line break after the last one.
    QString body;
};

// A line that begins with "#" starts a shortcut (its second character is the key, the rest is
// ignored), one that begins with "/" a pop-up macro (the rest is the caption); every other line,
// an empty one included, belongs to the body of the entry above it. Lines above the first entry
// belong to none.
class MacroFile {
public:
    static constexpr int kCaptionLength = 50;

    static QList<MacroEntry> parse(const QStringList& lines);

    // The file's lines: every shortcut, then every pop-up macro, each entry's line followed by
    // its body's lines (an empty body is one empty line), so that parsing gives the entries back.
    static QStringList lines(const QList<MacroEntry>& shortcuts, const QList<MacroEntry>& popUps);

    // A body's lines: CR LF, LF and a lone CR each end one.
    static QStringList bodyLines(const QString& body);
};

} // namespace workspace

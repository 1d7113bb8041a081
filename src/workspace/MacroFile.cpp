// The shortcut and macro file: texts bound to a key character (shortcuts) and texts chosen by a caption (pop-up macros).
#include "workspace/MacroFile.h"

#include <QRegularExpression>

namespace workspace {

QList<MacroEntry> MacroFile::parse(const QStringList& lines) {
    QList<MacroEntry> entries;
    // Tells whether the next line opens the body, so that lines are joined by CR LF with none
    // after the last.
    bool firstBodyLine = true;
    for (const QString& line : lines) {
        if (line.startsWith(u'#') || line.startsWith(u'/')) {
            MacroEntry entry;
            if (line.startsWith(u'#')) {
                entry.kind = MacroEntry::Kind::Shortcut;
                // Only the second character counts: "#a anything" gives key "a", and a bare "#"
                // gives an empty key.
                entry.key = line.mid(1, 1);
            } else {
                entry.kind = MacroEntry::Kind::PopUp;
                entry.caption = line.mid(1, kCaptionLength);
            }
            entries.append(entry);
            firstBodyLine = true;
            continue;
        }
        // Lines above the first header belong to no entry and are dropped.
        if (entries.isEmpty())
            continue;
        QString& body = entries.last().body;
        if (!firstBodyLine)
            body += QStringLiteral("\r\n");
        body += line;
        firstBodyLine = false;
    }
    return entries;
}

QStringList MacroFile::bodyLines(const QString& body) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    // Empty parts are kept, so an empty body gives one empty line and "a\r\n" gives "a" and an
    // empty line; parse joins them again with CR LF, so a body split on LF comes back joined by CR
    // LF.
    return body.split(lineEnd);
}

QStringList MacroFile::lines(const QList<MacroEntry>& shortcuts, const QList<MacroEntry>& popUps) {
    QStringList out;
    for (const MacroEntry& entry : shortcuts) {
        out << u'#' + entry.key;
        out << bodyLines(entry.body);
    }
    for (const MacroEntry& entry : popUps) {
        out << u'/' + entry.caption;
        out << bodyLines(entry.body);
    }
    return out;
}

} // namespace workspace

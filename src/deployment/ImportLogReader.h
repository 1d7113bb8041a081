// Reads the triggers an import failed to create out of its log: their statements, joined back from the log's wrapped lines.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class WindowsPath;
}

namespace deployment {

// The import log writes each statement it could not run, wrapped at about 80 characters; a wrapped
// line's continuation starts with one character and blanks. A trigger starts on the line holding
// "CREATE TRIGGER" (as written) and ends at the END; that closes its outermost BEGIN, counting
// a BEGIN on the first line too. Double quotes are dropped, so the names are created in upper case.
class ImportLogReader {
public:
    struct Trigger {
        QString text;        // the statement, lines joined by CR LF
        QString firstLine;   // its first line, to name it in the report
        bool operator==(const Trigger&) const = default;
    };

    struct Triggers {
        std::vector<Trigger> complete;
        // A trigger the log ends inside: never run, reported by its first line.
        std::optional<QString> unfinished;
    };

    static Triggers read(const QStringList& lines);

    static QString removeQuotes(const QString& line);
    // Without its leading blanks and then cut to 100 characters; a text with none is kept whole.
    static QString continuationText(const QString& text);

    // The owners' two logs: "IZAS1.log" for PLOM's owner IZAS1, "fZAS1.log" for its DIRERU owner.
    static QString plomLogName(const QString& owner);
    static QString direruLogName(const QString& owner);
    // The local file of `folder` (a Windows path such as "c:\\importlog\\") named `name`, found
    // without regard to case ("fZAS2.log" finds "FZAS2.LOG"); empty when there is none.
    static QString findLog(const platform::WindowsPath& paths, const QString& folder, const QString& name);
};

} // namespace deployment

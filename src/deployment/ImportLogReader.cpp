// ImportLogReader: the walk over an import log's lines that collects the triggers it failed to create.
#include "deployment/ImportLogReader.h"

#include "platform/WindowsPath.h"

#include <QFileInfo>

namespace deployment {

namespace {

// A log line this long was wrapped: the next line continues it.
constexpr int kWrappedLength = 77;
constexpr int kContinuationLength = 100;

} // namespace

QString ImportLogReader::removeQuotes(const QString& line) {
    QString text = line;
    text.remove(u'"');
    return text;
}

QString ImportLogReader::continuationText(const QString& text) {
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks) == u' ')
        ++blanks;
    if (blanks == 0)
        return text;
    return text.mid(blanks, kContinuationLength);
}

ImportLogReader::Triggers ImportLogReader::read(const QStringList& lines) {
    Triggers found;
    bool inTrigger = false;
    int depth = 0;
    bool longPrevious = false;
    QString text;
    QString firstLine;

    // BEGIN and END; move the depth; the END; that brings it to 0 or below ends the trigger, so a
    // trigger without BEGIN ends at its first END; instead of swallowing the rest of the log.
    auto countBlocks = [&depth](const QString& line) {
        const QString upper = line.toUpper();
        if (upper.contains(QStringLiteral("BEGIN")))
            ++depth;
        if (!upper.contains(QStringLiteral("END;")))
            return false;
        --depth;
        return depth <= 0;
    };
    auto finish = [&] {
        found.complete.push_back({text, firstLine});
        inTrigger = false;
        text.clear();
    };

    for (const QString& line : lines) {
        if (!inTrigger) {
            if (!line.contains(QStringLiteral("CREATE TRIGGER")))
                continue;
            text = removeQuotes(line);
            firstLine = text;
            inTrigger = true;
            depth = 0;
            longPrevious = false;
            if (countBlocks(line))
                finish();
            continue;
        }
        const bool complete = countBlocks(line);
        const QString unquoted = removeQuotes(line);
        if (longPrevious && !line.toUpper().contains(QStringLiteral("END;")))
            text += continuationText(unquoted.mid(1));
        else
            text += QStringLiteral("\r\n") + unquoted;
        longPrevious = unquoted.size() >= kWrappedLength;
        if (complete)
            finish();
    }
    if (inTrigger)
        found.unfinished = firstLine;
    return found;
}

QString ImportLogReader::plomLogName(const QString& owner) {
    return owner + QStringLiteral(".log");
}

QString ImportLogReader::direruLogName(const QString& owner) {
    return u'f' + owner.mid(1) + QStringLiteral(".log");
}

QString ImportLogReader::findLog(const platform::WindowsPath& paths, const QString& folder, const QString& name) {
    const QString local = paths.toLocal(folder + name);
    return QFileInfo(local).isFile() ? local : QString();
}

} // namespace deployment

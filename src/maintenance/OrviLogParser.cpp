/*
 * Splits a log text into entries: each starts at a head line marked "##" and owns the detail lines
 * below it. parse walks the lines from the last one upward and collects details until it meets a
 * head. It then attaches them in their text order, so entries come out from the last in the text
 * to the first, and lines above the first head belong to no entry. detailText and savedLines turn
 * entries back into text, the latter as tab-separated lines under a title row.
 */
#include "maintenance/OrviLogParser.h"

namespace maintenance {

namespace {

constexpr qsizetype kFieldLength = 200;
const QChar kSlash = u'/';
const QChar kTab = u'\t';
const QString kHeadMark = QStringLiteral("##");

// Takes the field before the next "/" and keeps at most 200 characters after it; a field with
// no "/" after it is empty.
QString takeField(QString& rest) {
    const qsizetype at = rest.indexOf(kSlash);
    if (at < 0) {
        rest.clear();
        return {};
    }
    const QString field = rest.left(at);
    // Only 200 characters after the slash are kept, so text beyond them never reaches a later
    // field.
    rest = rest.mid(at + 1, kFieldLength);
    return field;
}

OrviLogEntry entryOf(const QString& head, const QString& month, const QString& year) {
    // Layout: "##", a two-character day, one separator character, then time, user and action, each
    // ended by "/". "##07 10:15/U1/START/" gives day "07", time "10:15", user "U1" and action
    // "START".
    const QString day = head.mid(2, 2);
    QString rest = head.mid(5);
    const QString time = takeField(rest);
    const QString user = takeField(rest);
    const QString action = takeField(rest);
    OrviLogEntry entry;
    // The leading spaces are part of the shown texts.
    entry.date = u' ' + day + u'.' + month + u'.' + year + QStringLiteral("  ") + time;
    entry.user = QStringLiteral("  ") + user;
    entry.action = QStringLiteral("  ") + action;
    return entry;
}

QStringList linesOf(const QString& text) {
    QStringList lines = text.split(u'\n');
    // The text ends with a line break, so the last piece is the empty remainder; a last line
    // without its break is still a line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return lines;
}

} // namespace

QList<OrviLogEntry> OrviLogParser::parse(const QString& text, const QString& month, const QString& year) {
    QList<OrviLogEntry> entries;
    QStringList details;
    const QStringList lines = linesOf(text);
    // Walking upward means a head closes off every detail line collected since the previous head
    // below it.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines.at(i);
        if (!line.startsWith(kHeadMark)) {
            details.append(line);
            continue;
        }
        OrviLogEntry entry = entryOf(line, month, year);
        entry.details.reserve(details.size());
        // The details were collected bottom-up, so they are reversed back into text order here.
        for (auto it = details.crbegin(); it != details.crend(); ++it) entry.details.append(*it);
        details.clear();
        entries.append(std::move(entry));
    }
    return entries;
}

QString OrviLogParser::detailText(const OrviLogEntry& entry) {
    QString text;
    // Every line, the last one included, ends with CR LF.
    for (const QString& line : entry.details) text += line + QStringLiteral("\r\n");
    return text;
}

QStringList OrviLogParser::savedLines(const QStringList& titles, const QList<OrviLogEntry>& entries) {
    QStringList lines{titles.join(kTab)};
    // With no entries a line of two tabs stands for one empty row under the titles.
    if (entries.isEmpty()) lines.append(QString(2, kTab));
    for (const OrviLogEntry& entry : entries) {
        lines.append(entry.date + kTab + entry.user + kTab + entry.action);
        for (const QString& detail : entry.details)
            if (!detail.isEmpty()) lines.append(kTab + detail);
    }
    return lines;
}

} // namespace maintenance

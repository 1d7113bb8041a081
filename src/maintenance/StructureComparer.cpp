// The compare of a reference structure dump with a current one, section by section, and the difference file it gives.
#include "maintenance/StructureComparer.h"

#include "platform/TextFile.h"

#include <functional>

namespace maintenance {

namespace {

// Section headers start with "###"; a header starting "###END##" ends the reference; kArrow joins
// a reference text to its current counterpart.
const QString kSection = QStringLiteral("###");
const QString kEnd = QStringLiteral("###END##");
const QString kArrow = QStringLiteral("  -->  ");

// Without the leading blanks, tabs and line breaks.
QString trimmedLeft(QStringView text) {
    // Every character up to and including the space is skipped, so control characters go as well
    // as blanks.
    qsizetype i = 0;
    while (i < text.size() && text[i] <= u' ')
        ++i;
    return text.mid(i).toString();
}

// Without the trailing blanks and line breaks.
QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] <= u' ')
        --end;
    return text.left(end);
}

// The text with every line break as LF, so that bodies compare alike whatever their breaks.
QString withLineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// "###TYPE#NAME#" of a header line (its first two fields), by which the current dump is indexed.
QString sectionKey(QStringView header) {
    // The search starts at index 3 to pass the "###". For example, "###TABLE#EMP#x" gives typeEnd
    // 8 and nameEnd 12, so the key is "###TABLE#EMP#". A header with no '#' after the prefix is
    // its own key.
    const qsizetype typeEnd = header.indexOf(u'#', 3);
    if (typeEnd < 0)
        return header.toString();
    const qsizetype nameEnd = header.indexOf(u'#', typeEnd + 1);
    return header.left(nameEnd < 0 ? header.size() : nameEnd + 1).toString();
}

} // namespace

StructureComparer::StructureComparer(Texts texts) : texts_(std::move(texts)) {}

// CRLF is tested first because a CRLF text also contains CR. Text with no break at all counts as
// LF.
QString StructureComparer::lineBreakOf(const QString& text) {
    if (text.contains(QStringLiteral("\r\n")))
        return QStringLiteral("\r\n");
    if (text.contains(u'\r'))
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

QString StructureComparer::typeOf(const QString& header) {
    // For example, "###TABLE#EMP#" gives "TABLE"; with no further '#', the whole rest is the type.
    const QString rest = header.mid(3);
    const qsizetype end = rest.indexOf(u'#');
    return end < 0 ? rest : rest.left(end);
}

QString StructureComparer::nameOf(const QString& header) {
    const QString rest = header.mid(3);
    const qsizetype start = rest.indexOf(u'#');
    if (start < 0)
        return {};
    // The name is cut to 100 characters before its closing '#' is sought.
    const QString name = rest.mid(start + 1, 100);
    const qsizetype end = name.indexOf(u'#');
    return end < 0 ? name : name.left(end);
}

// A text of several lines is shown as its first line plus " .....".
QString StructureComparer::shortText(const QString& napaka) {
    const QStringList lines = platform::TextFile::splitLines(napaka);
    if (lines.size() > 1)
        return lines.first() + QStringLiteral(" .....");
    return napaka;
}

StructureComparer::Result StructureComparer::compare(const QString& reference, const QString& current) {
    // All state is reset per call. current_ is held only while compareSection needs it and is
    // cleared before returning.
    result_ = Result{};
    current_ = current;
    currentBreak_ = lineBreakOf(current);
    referenceBreak_ = lineBreakOf(reference);
    indexCurrentHeaders();

    qsizetype pos = 0;
    for (;;) {
        const qsizetype headerStart = reference.indexOf(kSection, pos);
        if (headerStart < 0)
            break;
        // With no break after the header, the header runs to the end of the text and the body is
        // empty.
        const qsizetype headerEnd = reference.indexOf(referenceBreak_, headerStart);
        const QString header = reference.mid(headerStart, headerEnd < 0 ? -1 : headerEnd - headerStart);
        if (header.startsWith(kEnd))
            break;
        const qsizetype bodyStart = headerEnd < 0 ? reference.size() : headerEnd + referenceBreak_.size();
        const qsizetype next = reference.indexOf(kSection, bodyStart);
        const qsizetype bodyEnd = next < 0 ? reference.size() : next;
        // compareSection returns false once the difference limit is hit, which ends the scan.
        if (!compareSection(header, reference.mid(bodyStart, bodyEnd - bodyStart)))
            break;
        pos = bodyEnd;
    }
    current_.clear();
    currentHeaders_.clear();
    return std::move(result_);
}

void StructureComparer::indexCurrentHeaders() {
    currentHeaders_.clear();
    // Stepping 3 past each match finds the next header. When a key appears twice, the first
    // position is kept.
    for (qsizetype pos = current_.indexOf(kSection); pos >= 0; pos = current_.indexOf(kSection, pos + 3)) {
        const qsizetype end = current_.indexOf(currentBreak_, pos);
        const QString key = sectionKey(QStringView(current_).mid(pos, end < 0 ? -1 : end - pos));
        if (!currentHeaders_.contains(key))
            currentHeaders_.insert(key, pos);
    }
}

bool StructureComparer::compareSection(const QString& header, const QString& body) {
    const QString type = typeOf(header);
    const QString name = nameOf(header);
    const auto found = currentHeaders_.constFind(sectionKey(header));
    // The key matches on type and name, but the current header line must also start with the full
    // reference header; otherwise the section is reported as missing.
    if (found == currentHeaders_.constEnd() || !QStringView(current_).mid(*found).startsWith(header))
        return record(type, name, texts_.nizNeObstaja);

    // The current section's header line may carry further fields; its body starts on the next line.
    QString currentBody;
    // The current body runs from the line after the header to the next "###". A header with no
    // line break after it has an empty body.
    const qsizetype lineEnd = current_.indexOf(currentBreak_, *found + header.size());
    if (lineEnd >= 0) {
        const qsizetype start = lineEnd + currentBreak_.size();
        const qsizetype next = current_.indexOf(kSection, start);
        currentBody = current_.mid(start, next < 0 ? -1 : next - start);
    }
    const QString difference = compareBodies(type, name, trimmedLeft(body), trimmedLeft(currentBody));
    // Equal bodies keep the scan going; otherwise the scan goes on only while record accepts the
    // difference.
    return difference.isEmpty() || record(type, name, difference);
}

QString StructureComparer::compareBodies(const QString& type, const QString& name, const QString& reference,
                                         const QString& current) const {
    Q_UNUSED(name);
    // Leading whitespace is already trimmed, so bodies that differ only in their line breaks count
    // as equal.
    if (reference == current || withLineFeeds(reference) == withLineFeeds(current))
        return {};
    // For any INDEX type, the two whole bodies are shown side by side.
    if (type.startsWith(QStringLiteral("INDEX")))
        return trimmedRight(reference) + kArrow + trimmedRight(current);
    // Other non-TABLE types report only the two lengths; for example, 120 and 118 give nizNiEnako
    // followed by " 120  118".
    if (type != QStringLiteral("TABLE"))
        return texts_.nizNiEnako + u' ' + QString::number(reference.size()) + QStringLiteral("  ")
               + QString::number(current.size());

    // Each current line answers one reference line; what is left is not reported.
    QStringList currentLines = platform::TextFile::splitLines(current);
    for (QString& line : currentLines)
        line = trimmedLeft(line);
    // used marks current lines consumed by an exact match, so each can answer only one reference
    // line that way.
    std::vector<bool> used(static_cast<std::size_t>(currentLines.size()), false);
    const auto findLine = [&](const std::function<bool(const QString&)>& matches) -> qsizetype {
        for (qsizetype i = 0; i < currentLines.size(); ++i)
            if (!used[static_cast<std::size_t>(i)] && matches(currentLines[i]))
                return i;
        return -1;
    };

    QStringList entries;
    QString prefix;
    for (const QString& raw : platform::TextFile::splitLines(reference)) {
        QString line = trimmedLeft(raw);
        if (line.isEmpty())
            continue;
        // A key's index counts alike whether or not it is unique.
        const bool keyIndex = line.startsWith(QStringLiteral("PK_"));
        // chop(7) drops " UNIQUE" (seven characters, space included); an exact match then also
        // accepts the current line with " UNIQUE".
        if (keyIndex && line.endsWith(QStringLiteral("UNIQUE")))
            line.chop(7);
        // "#CON" and "#IND" lines set the prefix for the lines that follow them; any other '#'
        // line leaves it unchanged.
        if (line.startsWith(u'#')) {
            if (line.startsWith(QStringLiteral("#CON")))
                prefix = QStringLiteral("CNS:");
            else if (line.startsWith(QStringLiteral("#IND")))
                prefix = QStringLiteral("IDX:");
            continue;
        }
        // Lines starting with SYS_ are never reported.
        if (line.startsWith(QStringLiteral("SYS_")))
            continue;
        const qsizetype same = findLine([&](const QString& c) {
            return c == line || (keyIndex && c == line + QStringLiteral(" UNIQUE"));
        });
        if (same >= 0) {
            used[static_cast<std::size_t>(same)] = true;
            continue;
        }
        // The first word plus a space finds a changed line. For example, "SAL NUMBER(10)" against
        // "SAL NUMBER(12)" gives "SAL NUMBER(10)  -->  SAL NUMBER(12)". With no such line, the
        // word and nizNeObstaja are reported.
        const qsizetype blank = line.indexOf(u' ');
        const QString word = (blank < 0 ? line : line.left(blank)) + u' ';
        const qsizetype changed = findLine([&](const QString& c) { return c.startsWith(word); });
        if (changed >= 0)
            entries << prefix + line + kArrow + currentLines[changed];
        else
            entries << prefix + word + u' ' + texts_.nizNeObstaja;
    }
    // Entries are joined with CRLF; an empty list gives an empty text, which counts as no
    // difference.
    return entries.join(QStringLiteral("\r\n"));
}

bool StructureComparer::record(const QString& type, const QString& name, const QString& text) {
    // Once kMaxDifferences are stored, the difference that would exceed the limit is dropped,
    // tooMany is set, and false ends the compare.
    if (static_cast<int>(result_.differences.size()) >= kMaxDifferences) {
        result_.tooMany = true;
        return false;
    }
    result_.differences.push_back({type, name, text});
    return true;
}

QStringList StructureComparer::buildDifferenceFile(const QStringList& header,
                                                   const std::vector<tipError>& differences) {
    // After the given header lines, each difference gets a "type name" line, followed by its text
    // lines indented six spaces.
    QStringList lines = header;
    for (const tipError& difference : differences) {
        lines << difference.tip + u' ' + difference.ime + QStringLiteral("  ");
        for (const QString& line : platform::TextFile::splitLines(difference.napaka))
            lines << QStringLiteral("      ") + line;
    }
    return lines;
}

} // namespace maintenance

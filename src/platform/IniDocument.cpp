// The lines of an INI file with lookup and editing by section and key, leaving every other line as it was.
#include "platform/IniDocument.h"

namespace platform {

namespace {

// A header is any line whose trimmed text starts with '['. Its name is the trimmed text up to the
// first ']', or to the end when there is none. For example, "[ Db ] x" gives "Db".
std::optional<QString> sectionNameOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The key is the trimmed text before the first '='. A line with no '=', an empty key ("=x") or a
// commented key ("; a=b") is not a key line.
std::optional<QString> keyNameOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty() || key.startsWith(u';'))
        return std::nullopt;
    return key;
}

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// The first header that matches wins. The range runs to the next header of any name, or to the
// last line. For example, lines "[A]", "x=1", "[B]" give A the range {0, 2}.
std::optional<IniDocument::Range> IniDocument::findSection(const QString& section) const {
    const int n = static_cast<int>(lines_.size());
    for (int i = 0; i < n; ++i) {
        const auto name = sectionNameOf(lines_.at(i));
        if (!name || !sameName(*name, section))
            continue;
        int end = i + 1;
        while (end < n && !sectionNameOf(lines_.at(end)))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

// The search starts after the header. It returns -1 when the section has no such key; on
// duplicates it returns the first.
int IniDocument::findKey(const Range& range, const QString& key) const {
    for (int i = range.header + 1; i < range.end; ++i) {
        const auto name = keyNameOf(lines_.at(i));
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const QString& line : lines_)
        if (const auto name = sectionNameOf(line))
            names.append(*name);
    return names;
}

bool IniDocument::hasSection(const QString& section) const {
    return findSection(section).has_value();
}

QStringList IniDocument::keys(const QString& section) const {
    QStringList names;
    if (const auto range = findSection(section))
        for (int i = range->header + 1; i < range->end; ++i)
            if (const auto name = keyNameOf(lines_.at(i)))
                names.append(*name);
    return names;
}

std::optional<QString> IniDocument::rawValue(const QString& section, const QString& key) const {
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const int line = findKey(*range, key);
    if (line < 0)
        return std::nullopt;
    const QString& text = lines_.at(line);
    // The value starts after the first '=' and is not trimmed, so "k= a=b" gives " a=b".
    return text.mid(text.indexOf(u'=') + 1);
}

void IniDocument::setRawValue(const QString& section, const QString& key, const QString& value) {
    const auto range = findSection(section);
    if (!range) {
        // A new section is appended directly after the last line, with no blank line before it.
        lines_.append(u'[' + section.trimmed() + u']');
        lines_.append(key.trimmed() + u'=' + value);
        return;
    }
    const int line = findKey(*range, key);
    if (line >= 0) {
        // The line is rebuilt from the trimmed key. For example, " Key = v" becomes "Key=new",
        // which drops blanks and anything else around '='.
        lines_[line] = *keyNameOf(lines_.at(line)) + u'=' + value;
        return;
    }
    // After the section's last non-blank line, so that the blank line before the next section stays.
    int at = range->end;
    // For example, with "[A]", "x=1", "", "[B]" the range is {0, 3}. The loop steps back over the
    // blank line to 2, and inserting there gives "[A]", "x=1", "y=2", "", "[B]". The loop stops at
    // header+1, so in an all-blank section the key goes straight after the header.
    while (at > range->header + 1 && lines_.at(at - 1).trimmed().isEmpty())
        --at;
    lines_.insert(at, key.trimmed() + u'=' + value);
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    const auto range = findSection(section);
    if (!range)
        return false;
    const int line = findKey(*range, key);
    if (line < 0)
        return false;
    // Only the first matching line is removed. A later duplicate key then becomes the one that
    // counts.
    lines_.removeAt(line);
    return true;
}

bool IniDocument::removeSection(const QString& section) {
    const auto range = findSection(section);
    if (!range)
        return false;
    // Removes the header and every line up to the next header, including the comments and blank
    // lines in that range. A later duplicate section stays.
    lines_.remove(range->header, range->end - range->header);
    return true;
}

} // namespace platform

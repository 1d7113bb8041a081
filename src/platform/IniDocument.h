// The lines of an INI file with lookup and editing by section and key, leaving every other line as it was.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Sections and keys are matched without regard to case and with surrounding blanks ignored, as
// Windows matches them; the first of duplicate sections or keys is the one that counts. Lines that
// are neither a header nor a key (comments starting with ';', blank lines, text before the first
// section) are kept and otherwise ignored.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(QStringList lines) : lines_(std::move(lines)) {}

    const QStringList& lines() const { return lines_; }

    QStringList sectionNames() const;
    bool hasSection(const QString& section) const;

    // Key names as written in the file, in file order.
    QStringList keys(const QString& section) const;

    // The text after the first '=' exactly as it stands in the line.
    std::optional<QString> rawValue(const QString& section, const QString& key) const;

    // Replaces the value of an existing key (keeping the key's spelling) or adds the key after
    // the last line of its section; a missing section is added at the end.
    void setRawValue(const QString& section, const QString& key, const QString& value);

    // False when there was nothing to remove.
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

private:
    struct Range {
        int header; // line of "[name]"
        int end;    // one past the section's last line
    };

    std::optional<Range> findSection(const QString& section) const;
    int findKey(const Range& range, const QString& key) const;

    QStringList lines_;
};

} // namespace platform

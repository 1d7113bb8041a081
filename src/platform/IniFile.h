// An INI file read and written key by key with the semantics of the Windows profile calls.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class WindowsPath;

// Every call reads the file and every change writes it back at once, as the Windows calls do,
// so two objects on one file never see stale content. A missing file reads as empty.
//
// Values are read as Windows reads them: blanks around the value are dropped and one pair of
// matching surrounding quotes ('...' or "...") is removed; nothing else is interpreted, so
// backslashes in paths stay as written.
//
// A value holding a line break cannot stand on one line; such a value (and, so that every value
// survives, one that begins with the marker) is written as "~~" followed by the value with '\' as
// "\\", CR as "\r" and LF as "\n", and restored on reading.
//
// The file is read with the program's text-file rules (byte-order mark, else Windows-1250). It is
// written back in the encoding it had when that was a Unicode one; otherwise in Windows-1250, or,
// when a character cannot be held by that code page, as UTF-8 with a byte-order mark, so that no
// character is lost and the file still reads back the same.
class IniFile {
public:
    explicit IniFile(QString path);

    // Where an INI file named by the program lives: a name without a drive or root, bare or
    // relative, is taken in the Windows folder, as Windows takes it.
    static QString locate(const QString& name, const WindowsPath& paths);

    const QString& path() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal with "$" or "0x"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as a number: anything but 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    QStringList readSections() const;
    // Key names of the section, as written.
    QStringList readSection(const QString& section) const;
    // "key=value" per key, values as readString gives them.
    QStringList readSectionValues(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

    // False when the file cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    static QString escapeValue(const QString& value);
    static QString readValue(const QString& raw);

private:
    QString path_;
};

} // namespace platform

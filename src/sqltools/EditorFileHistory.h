// The PL/SQL editor's history of the last 25 files, kept in PL_SQL.INI.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace sqltools {

// One file of the history.
struct Tdatoteke {
    QString ime;        // file name with its extension
    QString dir;        // folder with its trailing separator
    QString datumUra;   // last use, yyyy.mm.dd hh:nn:ss, so that text order is time order
};

// Section "EDITPL", keys "HFILE1" to "HFILE25", newest first; each value is name "/" folder "/"
// time stamp. A folder may hold "/" itself (this system's folders do): the name runs to the first
// "/", the time stamp follows the last one, and the folder is what stands between.
class EditorFileHistory {
public:
    static constexpr int kEntries = 25;

    explicit EditorFileHistory(QString iniPath = defaultPath());

    // PL_SQL.INI in the user's configuration folder ($XDG_CONFIG_HOME/KALVENDO), beside the
    // registry's values.
    static QString defaultPath();
    const QString& path() const { return path_; }

    static QString historyTimestamp(const QDateTime& when = QDateTime::currentDateTime());

    // historyRead: the entries of the file, sorted; reading stops at the first missing key.
    void read();
    // historyTouch: renews the entry of this name and folder, or adds one, or replaces the oldest
    // when all 25 are taken; then writes the file. False when the file cannot be written.
    bool touch(const QString& ime, const QString& dir, const QString& stamp = historyTimestamp());
    // Removes an entry (from 0) and writes the rest, sorted.
    bool remove(int index);
    // historySort: newest first; equal stamps keep their order.
    void sort();
    // historyWrite: the section replaced by the entries, sorted.
    bool write();

    const std::vector<Tdatoteke>& entries() const { return aDatoteke_; }
    int count() const { return static_cast<int>(aDatoteke_.size()); }
    // One line per entry as the history list shows it: the name in upper case without its
    // extension, nine blanks, the folder.
    QStringList listLines() const;

    static QString valueOf(const Tdatoteke& entry);
    static Tdatoteke parse(const QString& value);

private:
    QString path_;
    std::vector<Tdatoteke> aDatoteke_;
};

} // namespace sqltools

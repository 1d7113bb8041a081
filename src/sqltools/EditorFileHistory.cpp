// The PL/SQL editor's file history: touch, sort, read and write of PL_SQL.INI.
#include "sqltools/EditorFileHistory.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sqltools {

namespace {

const QString kSection = QStringLiteral("EDITPL");
// The default for an absent key; a stored value that is exactly "X" also ends reading.
const QString kMissing = QStringLiteral("X");

// keyOf(3) gives "HFILE3"; the keys are numbered from 1.
QString keyOf(int number) {
    return QStringLiteral("HFILE") + QString::number(number);
}

} // namespace

EditorFileHistory::EditorFileHistory(QString iniPath) : path_(std::move(iniPath)) {}

QString EditorFileHistory::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/KALVENDO/PL_SQL.INI");
}

// Every part is zero-padded with the year first, so comparing two stamps as text gives their order
// in time.
QString EditorFileHistory::historyTimestamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}

QString EditorFileHistory::valueOf(const Tdatoteke& entry) {
    return entry.ime + u'/' + entry.dir + u'/' + entry.datumUra;
}

// Example: "a.sql//x/y//S" has its first "/" at 5 and its last before "S", giving ime "a.sql", dir
// "/x/y/" and datumUra "S".
Tdatoteke EditorFileHistory::parse(const QString& value) {
    Tdatoteke entry;
    const qsizetype first = value.indexOf(u'/');
    const qsizetype last = value.lastIndexOf(u'/');
    // With no "/", the whole value is the name and the folder and stamp stay empty.
    if (first < 0) {
        entry.ime = value;
        return entry;
    }
    entry.ime = value.left(first);
    // With a single "/", everything after it is the folder, and the entry has no stamp.
    if (last == first) {
        entry.dir = value.mid(first + 1);
        return entry;
    }
    entry.dir = value.mid(first + 1, last - first - 1);
    entry.datumUra = value.mid(last + 1);
    return entry;
}

void EditorFileHistory::read() {
    aDatoteke_.clear();
    const platform::IniFile ini(path_);
    // Keys after the first missing one are ignored, even if the file holds them.
    for (int n = 1; n <= kEntries; ++n) {
        const QString value = ini.readString(kSection, keyOf(n), kMissing);
        if (value == kMissing)
            break;
        aDatoteke_.push_back(parse(value));
    }
    sort();
}

void EditorFileHistory::sort() {
    // Repeated choice of the largest remaining stamp, taking a later one only when it is larger,
    // so that equal stamps keep their order.
    for (std::size_t i = 0; i < aDatoteke_.size(); ++i) {
        std::size_t newest = i;
        for (std::size_t j = i + 1; j < aDatoteke_.size(); ++j)
            if (aDatoteke_[j].datumUra > aDatoteke_[newest].datumUra)
                newest = j;
        // Erasing the chosen entry and inserting it at i shifts the entries between them along by
        // one and keeps their order, which a swap would not.
        if (newest != i) {
            const Tdatoteke chosen = aDatoteke_[newest];
            aDatoteke_.erase(aDatoteke_.begin() + static_cast<std::ptrdiff_t>(newest));
            aDatoteke_.insert(aDatoteke_.begin() + static_cast<std::ptrdiff_t>(i), chosen);
        }
    }
}

bool EditorFileHistory::touch(const QString& ime, const QString& dir, const QString& stamp) {
    auto same = std::find_if(aDatoteke_.begin(), aDatoteke_.end(),
                             [&](const Tdatoteke& e) { return e.ime == ime && e.dir == dir; });
    // An entry matches only when both name and folder are equal; a match gets only the new stamp.
    if (same != aDatoteke_.end()) {
        same->datumUra = stamp;
    } else if (count() < kEntries) {
        aDatoteke_.push_back(Tdatoteke{ime, dir, stamp});
    } else {
        // Because the comparison is strictly less, the first of several equal oldest stamps is the
        // one replaced.
        auto oldest = aDatoteke_.begin();
        for (auto it = aDatoteke_.begin(); it != aDatoteke_.end(); ++it)
            if (it->datumUra < oldest->datumUra)
                oldest = it;
        *oldest = Tdatoteke{ime, dir, stamp};
    }
    return write();
}

bool EditorFileHistory::remove(int index) {
    // An index out of range changes nothing and returns true without writing.
    if (index < 0 || index >= count())
        return true;
    aDatoteke_.erase(aDatoteke_.begin() + index);
    return write();
}

bool EditorFileHistory::write() {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    platform::IniFile ini(path_);
    // The section is erased first, so keys beyond the new count go: after a removal from 25
    // entries, HFILE25 no longer exists.
    bool written = ini.eraseSection(kSection);
    sort();
    for (int n = 0; n < count(); ++n)
        written = ini.writeString(kSection, keyOf(n + 1), valueOf(aDatoteke_[static_cast<std::size_t>(n)])) && written;
    return written;
}

QStringList EditorFileHistory::listLines() const {
    QStringList lines;
    for (const Tdatoteke& entry : aDatoteke_)
        lines << entry.ime.toUpper().left(std::max<qsizetype>(0, entry.ime.size() - 4)) + QString(9, u' ') + entry.dir;
    return lines;
}

} // namespace sqltools

// The alias table of the project window and the file names it resolves.
#include "deployment/ProjectAliases.h"

#include "access/DataSet.h"
#include "deployment/ProjectQueries.h"
#include "platform/WindowsPath.h"

namespace deployment {

namespace {

// Both the name of the row that gives the root folder and the prefix an alias folder may begin
// with; it is compared with upper-cased text, so it must stay in upper case.
const QString kDrive = QStringLiteral("#DRIVE");

} // namespace

void ProjectAliases::LoadDirAliases(dbaccess::Session& session) {
    dbaccess::DataSet quDir(session);
    quDir.setReadOnly(true);
    quDir.setQueryAllRecords(true);
    quDir.setSql(queries::directoryAliases());
    quDir.open();
    std::vector<AliasRow> rows;
    // The isEmpty test comes first, so an empty result adds no row; after that the loop reads
    // until eof.
    for (bool more = !quDir.isEmpty(); more; quDir.next(), more = !quDir.eof())
        rows.push_back({quDir.field(QStringLiteral("NAME")).asString(), quDir.field(QStringLiteral("FILE_DIR")).asString()});
    load(rows);
}

// The table is rebuilt from scratch on each call.
void ProjectAliases::load(const std::vector<AliasRow>& rows) {
    dirBuf_.clear();
    QString root;
    // The "#DRIVE" row may come anywhere among the rows, so the root is substituted in a second
    // pass. With several such rows the last wins; with none the root is empty and the prefix is
    // simply dropped.
    for (const AliasRow& row : rows) {
        if (row.name.toUpper() == kDrive)
            root = row.fileDir.toUpper();
        else
            dirBuf_.push_back({row.name.toUpper(), row.fileDir.toUpper()});
    }
    for (Entry& entry : dirBuf_) {
        // Root "C:\KALVENDO" and folder "#DRIVE\SRC" give "C:\KALVENDO\SRC".
        if (entry.folder.startsWith(kDrive))
            entry.folder = root + entry.folder.mid(kDrive.size());
    }
}

QString ProjectAliases::pretvoriDirektorij(const QString& folder) const {
    const QString upper = folder.toUpper();
    // Only a text beginning with "#" is looked up.
    if (!upper.startsWith(u'#'))
        return upper;
    // When a name appears twice, the first entry wins.
    for (const Entry& entry : dirBuf_) {
        if (entry.name == upper)
            return entry.folder;
    }
    return upper;
}

QString ProjectAliases::AliasOfDir(const QString& folder) const {
    const QString upper = folder.toUpper();
    // Matches the resolved folder exactly, in upper case; a trailing separator makes a different
    // folder.
    for (const Entry& entry : dirBuf_) {
        if (entry.folder == upper)
            return entry.name;
    }
    return upper;
}

int ProjectAliases::desnaPozicija(const QString& path) {
    // "A\B/C.SQL" gives max(1, 3) = 3.
    return static_cast<int>(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')));
}

QString ProjectAliases::fileOf(const QString& fileDir, const QString& name) const {
    // The folder is upper-cased but the name is kept as given: "#SRC" and "pkg" give
    // "C:\KALVENDO\SRC\pkg.SQL".
    return pretvoriDirektorij(fileDir) + u'\\' + name + QStringLiteral(".SQL");
}

QString ProjectAliases::localPath(const QString& windowsPath) {
    return platform::WindowsPath::fromEnvironment().toLocal(windowsPath);
}

} // namespace deployment

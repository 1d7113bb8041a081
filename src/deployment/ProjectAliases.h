// The projects' folder aliases (the rows of the pseudo-project DIRECTORY) and the file each project row names.
#pragma once

#include <QString>

#include <vector>

namespace dbaccess {
class Session;
}

namespace deployment {

// A project row names its file by folder and name; the folder may be an alias ("#SRC") that an
// alias row resolves, and an alias row's folder may begin with "#DRIVE", the root folder that the
// row named "#DRIVE" gives. Names and folders are compared in upper case.
class ProjectAliases {
public:
    struct Entry {
        QString name;     // "#SRC"
        QString folder;   // resolved: "C:\KALVENDO\SRC"
    };
    struct AliasRow {
        QString name;
        QString fileDir;
    };

    // LoadDirAliases: reads the alias rows (quDir) and builds the table from them.
    void LoadDirAliases(dbaccess::Session& session);
    void load(const std::vector<AliasRow>& rows);

    // The folder an alias stands for; a text that is no alias, or an alias nobody defined, comes
    // back in upper case.
    QString pretvoriDirektorij(const QString& folder) const;
    // The alias whose folder `folder` is, or the folder itself, in upper case.
    QString AliasOfDir(const QString& folder) const;
    // Where a path splits into folder and file: its last "\" (or "/", for a path kept in the
    // local form), -1 when it has neither.
    static int desnaPozicija(const QString& path);

    // The file of a project row, as a Windows path: resolved folder + "\" + name + ".SQL".
    QString fileOf(const QString& fileDir, const QString& name) const;
    // That path on this file system (through the drive map).
    static QString localPath(const QString& windowsPath);

    const std::vector<Entry>& dirBuf() const { return dirBuf_; }
    int dirStevec() const { return static_cast<int>(dirBuf_.size()); }

private:
    std::vector<Entry> dirBuf_;
};

} // namespace deployment

// AuditRun: the list of audit scripts, their files and the run of one file.
#include "deployment/AuditRun.h"

#include "access/OracleError.h"
#include "access/Query.h"

#include <QDir>
#include <QFile>

namespace deployment {

// Adds "MU_proc" to the program folder with QDir::filePath; whether the folder exists is not
// checked.
QString AuditRun::folder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("MU_proc"));
}

// An exact name is tried first. Only if that fails are the folder's files scanned, and the first
// name in entryList order that is equal apart from case is taken. When nothing matches, the result
// is empty, and callers treat that as "not there".
QString AuditRun::localFile(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    if (dir.exists(fileName))
        return dir.filePath(fileName);
    // The list was written where names ignore case.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// A missing or unreadable list gives nullopt. A list that exists but holds only blank lines gives
// an empty list. Trimming also drops the carriage return of CRLF lines.
std::optional<QStringList> AuditRun::scriptFiles(const QString& folder) {
    QFile list(localFile(folder, listName()));
    if (list.fileName().isEmpty() || !list.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList names;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n')) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// A file that is missing or cannot be opened gives Missing, and no statement runs. The whole text,
// after substitution when one is given, executes as a single statement. Only OracleError becomes
// Failed; any other exception reaches the caller.
AuditRun::Outcome AuditRun::runScriptFile(dbaccess::Session& session, const QString& folder, const QString& fileName,
                                          const Substitute& substitute) {
    QFile file(localFile(folder, fileName));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return Outcome::Missing;
    const QString text = QString::fromUtf8(file.readAll());
    try {
        dbaccess::Query quPrevediTmp(session);
        quPrevediTmp.setSqlText(substitute ? substitute(text) : text);
        quPrevediTmp.execute();
        return Outcome::Ran;
    } catch (const dbaccess::OracleError&) {
        return Outcome::Failed;
    }
}

} // namespace deployment

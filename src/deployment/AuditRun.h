// The audit scripts of an installation: the files named in MU_proc\AUDIT.LST, each run as one statement in the installation's names.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dbaccess {
class Session;
}

namespace deployment {

// AUDIT.LST lists one file name a line: the parameter-trigger script first, then the audit
// scripts in the order they run. Blank lines are passed over.
class AuditRun {
public:
    using Substitute = std::function<QString(const QString&)>;

    enum class Outcome { Ran, Failed, Missing };

    // The local folder "MU_proc" of the program folder `programFolder`.
    static QString folder(const QString& programFolder);
    // The list's file names, or nothing when the list cannot be read.
    static std::optional<QStringList> scriptFiles(const QString& folder);
    static QString listName() { return QStringLiteral("AUDIT.LST"); }

    // Loads `fileName` of `folder` (found without regard to case), puts it into the
    // installation's names and runs it on `session` as one statement.
    static Outcome runScriptFile(dbaccess::Session& session, const QString& folder, const QString& fileName,
                                 const Substitute& substitute);
    // The file as it was found on disk, or empty when there is none.
    static QString localFile(const QString& folder, const QString& fileName);
};

} // namespace deployment

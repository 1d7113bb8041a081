// Loads a parsed script into ORVI_UTIL.ORVI_EXS on the main session: conditions at load, then every row in one transaction.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dbaccess {
class Session;
}

namespace deployment {

struct LoadOptions {
    QString scriptName;          // the rows' SCRIPT_NAME
    QString owner;               // the connected user; stored upper-cased when the columns exist
    bool scriptDateOwner = false;   // the table has SCRIPT_OWNER and SCRIPT_DATE
    // Multi-installation mode: the installation's schema names put into each statement.
    std::function<QString(const QString&)> installationNames;
    // The audit lives on the server ("Z" or "L"): the files of "#PL/SQL#" rows lose a trailing
    // semicolon that would make them fail as plain SQL.
    bool rewritePlSqlFiles = false;
    // A path as a script writes it, mapped to a local file.
    std::function<QString(const QString&)> localPath;
};

// The rows of a stored script by status.
struct ScriptStatuses {
    qint64 notExecuted = 0;   // "N"
    qint64 errors = 0;        // "E"
    qint64 executed = 0;      // "X"
    qint64 deleted = 0;       // "D"
    qint64 total() const { return notExecuted + errors + executed + deleted; }
    // Rows that were meant to run and did not: a script with any is unfinished.
    bool unfinished() const { return notExecuted + errors > 0; }
};

// What an unattended run says of a script it finds stored but not all executed.
QString unfinishedScriptMessage(const QString& language, const QString& script, const ScriptStatuses& statuses);

struct LoadFailure {
    int counter = 0;
    QStringList sourceLines;
    QString error;   // the server's text
};

struct LoadResult {
    int stored = 0;
    std::optional<LoadFailure> failure;   // nothing of the script was stored
    // The script ends in a statement without its "/" line, which begins here (counted from 1):
    // nothing was parsed or stored.
    std::optional<int> unterminatedFrom;
};

class ScriptLoader {
public:
    explicit ScriptLoader(dbaccess::Session& session);

    // Both optional columns exist (quScriptDateOwner).
    static bool hasOptionalColumns(dbaccess::Session& session);

    // Rows of the script; with an owner only those of that owner (quCount).
    qint64 countRows(const QString& scriptName, const QString& owner = {});

    // The rows of the script by status; with an owner only that owner's.
    ScriptStatuses statuses(const QString& scriptName, const QString& owner = {});

    // Parses `lines` and inserts the stored statements (shraniVTabelo): all of them, committed
    // once, or none. A script whose last statement has no "/" line stores nothing, and runs none
    // of its conditions: the user adds the line and loads again.
    LoadResult load(const QStringList& lines, const LoadOptions& options);

    // "Put into Table": the script is loaded only when the table holds no row of it under its
    // name (of `owner` only, when given); `alreadyStored` says how many it found.
    struct PutResult {
        qint64 alreadyStored = 0;
        LoadResult load;
    };
    PutResult put(const QString& scriptName, const QString& owner, const QStringList& lines, const LoadOptions& options);

    // The verdict of a "#IF" condition: a "REZULTAT" query is true when its first value is not 0,
    // anything else that runs is true, a failure (or no row) is false. Commits either way.
    bool conditionVerdict(const QString& condition);

    // A "#PL/SQL#" file, named as the script writes it, rewritten without its trailing semicolon;
    // failures ignored.
    static void rewritePlSqlFile(const QString& fileName, const std::function<QString(const QString&)>& localPath);

    dbaccess::Query quInsEXS;
    dbaccess::Query quDyn;
    dbaccess::DataSet quCount;

private:
    dbaccess::Session& session_;
};

} // namespace deployment

// Loads a parsed script into ORVI_UTIL.ORVI_EXS on the main session: conditions at load, one committed insert per statement.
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

struct LoadFailure {
    int counter = 0;
    QStringList sourceLines;
    QString error;   // the server's text
};

struct LoadResult {
    int stored = 0;
    std::optional<LoadFailure> failure;   // the load stopped here; rows before it stay committed
};

class ScriptLoader {
public:
    explicit ScriptLoader(dbaccess::Session& session);

    // Both optional columns exist (quScriptDateOwner).
    static bool hasOptionalColumns(dbaccess::Session& session);

    // Rows of the script; with an owner only those of that owner (quCount).
    qint64 countRows(const QString& scriptName, const QString& owner = {});

    // Parses `lines` and inserts the stored statements (shraniVTabelo).
    LoadResult load(const QStringList& lines, const LoadOptions& options);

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

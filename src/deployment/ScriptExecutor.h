// Runs the statements of ORVI_UTIL.ORVI_EXS one by one: directives, the "#PL/SQL#" file, retries, tolerated errors, status write-back.
#pragma once

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Query.h"
#include "deployment/ScriptRow.h"

#include <QString>

#include <functional>
#include <optional>

namespace dbaccess {
class Session;
}

namespace deployment {

// What running a row gave: the status and error text to write back and whether the run may go on.
struct RowOutcome {
    QString status;   // "X" or "E"
    QString error;
    bool result = true;
    // The server's error, with the place in the statement where it happened, when there was one.
    std::optional<dbaccess::OracleError> failure;
};

// A row's statement made ready: either already settled (a directive, a missing file) or SQL to run.
struct PreparedStatement {
    bool settled = false;
    RowOutcome outcome;   // when settled
    QString sql;          // when not settled
};

class ScriptExecutor {
public:
    explicit ScriptExecutor(dbaccess::Session& session);

    // The connected user, for tables named without an owner.
    QString connUser;
    // Multi-installation mode: the installation's schema names put into a "#PL/SQL#" file's text.
    std::function<QString(const QString&)> installationNames;
    // A path as a script writes it, mapped to a local file.
    std::function<QString(const QString&)> localPath;
    // The text after a missing file's name (nizDoesntExist).
    QString nizDoesntExist = QStringLiteral(" DOESN'T  EXISTS !");

    // "#ENABLE#"/"#DISABLE#" carried out, "#PL/SQL#" read; anything else is SQL to run.
    PreparedStatement prepare(const QString& statement);
    // Runs the SQL on the main session, again after ORA-04068 (once) and ORA-01555 (up to 4 times).
    RowOutcome runDirect(const QString& sql);
    // The outcome of SQL run by the worker, which retries nothing; its tolerated failures count as run.
    static RowOutcome afterWorker(const QString& sql, const std::optional<dbaccess::OracleError>& workerError);
    // Direct mode from start to end (ExecScript without the window).
    RowOutcome execute(const QString& statement);

    // SCRIPT_ERR holds this many characters; a longer message must not make the write-back itself fail.
    static constexpr qsizetype errorWidth = 2000;

    // Status and error text (cut to errorWidth) into record `row` of the statement list, which
    // locks the row at once and commits on post: the status is committed together with the
    // statement's own changes. Throws OracleError when the row cannot be locked or written; the
    // record is then left as it was.
    static void writeBack(dbaccess::DataSet& list, int row, const RowOutcome& outcome);

    // The full text of a row whose list text may be cut short (quGetLong / quGetLongOwner).
    QString longText(const ScriptRow& row, bool withOwner);

    // The foreign keys that reference the table's primary key switched on or off; errors ignored.
    void enableDisable(const QString& table, const QString& action);

    static bool DopustnaNapaka(const QString& statement);
    // The first compile error of the unit `sql` created ("line/position text"); empty when it
    // creates none or compiled cleanly.
    static QString firstCompileError(dbaccess::Session& session, const QString& sql);
    static QString f_pocistiNiz(const QString& text);

    dbaccess::Query quDyn;
    dbaccess::DataSet quAllFK;
    dbaccess::Query quGetLong;
};

} // namespace deployment

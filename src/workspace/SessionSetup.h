// What a fresh logon sets up on its session: the date format and the application user of the login package.
#pragma once

#include "access/OracleError.h"

#include <QString>

#include <optional>

namespace dbaccess {
class Session;
}

namespace workspace {

class Workspace;

// Sets the session's NLS_DATE_FORMAT and, on success, the format in which the session's fields
// show dates. A mask the server refuses (or one holding a double quote, which would end the
// statement's text early) gives the message "Wrong DATE FORMAT" and false. A transaction the
// statement opened on the main session is rolled back.
bool changeDateFormat(Workspace& main, dbaccess::Session& session, const QString& format);
// The same without the message, for a worker: the caller shows wrongDateFormatText() on false.
bool applyDateFormat(Workspace& main, dbaccess::Session& session, const QString& format);
QString wrongDateFormatText();

// The date part of an Oracle mask as a QDateTime pattern ("DD.MM.YYYY" -> "dd.MM.yyyy"); none for
// an element without a counterpart (Julian day, week number, ...).
std::optional<QString> qtPatternOfOracleMask(const QString& mask);

// After a logon of the main session: the date format from the settings, then, when the settings
// name an application user and the login package PCKLOGPARAM is valid, that user is registered
// with the package. A failing registration is ignored. It shows nothing, so that it can run on a
// worker: the caller shows "Wrong DATE FORMAT" for a refused format and the package lookup's error.
struct SessionSetUp {
    bool dateFormatAccepted = true;
    std::optional<dbaccess::OracleError> error;
};
SessionSetUp NastaviUserIPL(Workspace& main);

} // namespace workspace

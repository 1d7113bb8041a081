// A date typed into an edit, bound for comparison with a DATE column.
#pragma once

#include <QString>

namespace dbaccess {
class SqlStatement;
}

namespace deployment {

// The program shows dates in the session's client format, which need not be the server's
// NLS_DATE_FORMAT: a text in that format (with or without its time) is bound as a date, any
// other text as typed, for the server to convert or refuse with its own message.
class DateTextBind {
public:
    static void bind(dbaccess::SqlStatement& statement, const QString& name, const QString& text, const QString& clientFormat);
};

} // namespace deployment

// DateTextBind: the typed text read in the client's format, or passed on as text.
#include "deployment/DateTextBind.h"

#include "access/SqlStatement.h"

#include <QDateTime>

namespace deployment {

void DateTextBind::bind(dbaccess::SqlStatement& statement, const QString& name, const QString& text, const QString& clientFormat) {
    const QString trimmed = text.trimmed();
    QDateTime value = QDateTime::fromString(trimmed, clientFormat);
    if (!value.isValid()) {
        // A date at midnight is shown without its time.
        const qsizetype timeStart = clientFormat.indexOf(u'h', 0, Qt::CaseInsensitive);
        if (timeStart > 0)
            value = QDateTime::fromString(trimmed, clientFormat.left(timeStart).trimmed());
    }
    if (value.isValid()) {
        statement.declareVariable(name, dbaccess::VariableType::Date);
        statement.setVariable(name, value);
    } else {
        statement.declareVariable(name, dbaccess::VariableType::String);
        statement.setVariable(name, text);
    }
}

} // namespace deployment

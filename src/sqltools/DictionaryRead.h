// Small reads of the data dictionary for the browsers' plain classes: a read-only data set with text variables, and one column of its rows.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dbaccess {
class DataSet;
}

namespace sqltools {

// Inside the quotes of an SQL text literal a quote is doubled.
inline QString sqlQuoted(const QString& value) {
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// Sets the statement, declares each variable as text with its value, and opens the data set with
// every row fetched.
void openReadOnly(dbaccess::DataSet& dataSet, const QStringList& sql, const QList<QPair<QString, QString>>& variables);
// The field's text in every row from the current one on.
QStringList columnValues(dbaccess::DataSet& dataSet, const QString& field);

} // namespace sqltools

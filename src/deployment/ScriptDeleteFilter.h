// The conditions that pick statement rows of ORVI_UTIL.ORVI_EXS for deletion: names up to one, names starting with another, stored up to a date.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace dbaccess {
class Session;
class SqlStatement;
} // namespace dbaccess

namespace deployment {

// An edit holding "%" or nothing sets no condition. The values travel as bind variables, so a
// quote in them is a character like any other; the date is compared as the session's date text.
class ScriptDeleteFilter {
public:
    // `dateFormat` is the session's client date format, in which the date is read when it can be.
    ScriptDeleteFilter(const QString& namesUpTo, const QString& namesLike, const QString& storedUpTo,
                       const QString& dateFormat = {});

    // " where " and the conditions joined by " and "; empty when there are none.
    const QString& where() const { return where_; }
    bool isEmpty() const { return where_.isEmpty(); }
    // Declares and sets the filter's variables on `statement`, whose text holds where().
    void bind(dbaccess::SqlStatement& statement) const;
    // Deletes the rows the filter picks and commits.
    void deleteScripts(dbaccess::Session& session) const;

private:
    QString where_;
    QList<QPair<QString, QString>> values_;
    QString storedUpTo_;   // bound as a date when it reads as one
    QString dateFormat_;
};

} // namespace deployment

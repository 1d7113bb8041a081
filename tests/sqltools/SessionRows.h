// What the window tests run on a session of their own: a committed statement, and the rows of a query as text.
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"

#include <QStringList>

namespace sqltoolstest {

inline void executeCommitted(dbaccess::Session& session, const QString& sql) {
    dbaccess::Query query(session);
    query.setSqlText(sql);
    query.execute();
    session.commit();
}

// Each row's fields joined by "|".
inline QStringList rowsOf(dbaccess::Session& session, const QString& sql) {
    dbaccess::DataSet rows(session);
    rows.setSqlText(sql);
    rows.setQueryAllRecords(true);
    rows.open();
    QStringList out;
    for (bool more = !rows.isEmpty(); more; rows.next(), more = !rows.eof()) {
        QStringList cells;
        for (int i = 0; i < rows.fieldCount(); ++i)
            cells << rows.field(i).asString();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace sqltoolstest

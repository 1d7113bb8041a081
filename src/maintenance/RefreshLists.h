// The refresh window's lists read from the main session: owners, links, tables, a table's columns and key, sequences; each for a worker holding the session.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dbaccess {
class Session;
}

namespace maintenance {

class RefreshLists {
public:
    using Binds = QList<QPair<QString, QString>>;

    // The first `columns` columns of every row of `sql`, row after row, with `binds` bound as text.
    static QStringList read(dbaccess::Session& session, const QStringList& sql, const Binds& binds, int columns = 1);

    // A source table's columns with their types, and its primary key's, each as name and type
    // after each other; read through `link` when one is given. No key is read for a table
    // without columns.
    struct Columns {
        QStringList columns;
        QStringList key;
    };
    static Columns columns(dbaccess::Session& session, const QString& owner, const QString& table, const QString& link);

    // The sequences of `owner` whose name holds `table`; when none does, all of them.
    static QStringList sequences(dbaccess::Session& session, const QString& owner, const QString& table, bool& all);
};

} // namespace maintenance

// The table-count window's work without the window: an owner's tables, their counts as lines, their last DDL times, the schemas' total.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace dbaccess {
class Session;
}

namespace deployment {

struct RowTotal {
    qint64 tables = 0;   // :retTabel
    qint64 rows = 0;     // :retVseh
};

// Each call runs on the session it was given; failures are thrown as OracleError.
class TableCounts {
public:
    explicit TableCounts(dbaccess::Session& session);

    // The minimum of the "Records >= :" edit; none when the text is no whole number.
    static std::optional<qint64> minimum(const QString& text);
    // The owner's tables in name order; with a prefix only those whose names begin with it.
    QStringList tables(const QString& owner, const QString& prefix);
    // The rows of one table. A name that cannot be quoted (it holds a double quote) is not
    // counted: that gives none.
    std::optional<qint64> count(const QString& owner, const QString& table);
    // A counted table: its name, three tabs and the count right-aligned in 10 characters.
    static QString countLine(const QString& table, qint64 count);
    // A table whose count failed: its name, three tabs and the message.
    static QString errorLine(const QString& table, const QString& message);
    // The owner's tables with their last DDL time (year-month-day:hours:minutes:seconds), newest first.
    QStringList lastUpdates(const QString& owner, const QString& prefix);
    // Every table of PLOM and DIRERU counted on the server (needs the right to read DBA_TABLES).
    RowTotal total();
    static QStringList totalLines(const RowTotal& total);

private:
    dbaccess::Session& session_;
};

} // namespace deployment

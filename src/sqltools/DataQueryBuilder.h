// The query of the D A T A page: the ticked columns of the current table, with the row id, and the filter.
#pragma once

#include <QString>
#include <QStringList>

namespace sqltools {

// The statement is held as two items, as the data set's SQL lines were: the query (which keeps
// its own line breaks) and the filter, so that the filter always replaces item 2 only.
class DataQueryBuilder {
public:
    // Locally: "SELECT XX."A" ,XX."B" ,ROWID FROM "OWNER"."TABLE" XX" (XX.*,ROWID with no column
    // ticked), with a line break after every seventh column. Through a link: the names (or *), no
    // row id, no alias. The words in upper case; the names, as the dictionary holds them, quoted.
    static QString query(const QString& owner, const QString& table, const QString& link, const QStringList& ticked);

    // The query in force, empty before the first.
    const QString& queryItem() const { return query_; }
    const QString& filterItem() const { return filter_; }
    // True when `query` differs from the one in force (which it then becomes; the filter stays).
    bool setQuery(const QString& query);
    void setFilter(const QString& filter) { filter_ = filter; }
    void clear() { query_.clear(); filter_.clear(); }
    // The statement that runs: the query, and the filter on the next line when there is one.
    QString sql() const;

private:
    QString query_;
    QString filter_;
};

} // namespace sqltools

// The refresh window's lists read from the main session, each for a worker holding the session.
#include "maintenance/RefreshLists.h"

#include "access/Query.h"
#include "maintenance/RefreshQueries.h"

namespace maintenance {

// Each bind is declared as a string variable unless the statement already has that name, then set.
// Rows are read from the first to eof, and the first `columns` fields of each row are appended in
// order, so two columns give a flat list such as name, type, name, type.
QStringList RefreshLists::read(dbaccess::Session& session, const QStringList& sql, const Binds& binds, int columns) {
    QStringList result;
    dbaccess::Query query(session);
    query.setSql(sql);
    for (const auto& bind : binds) {
        if (!query.variableNames().contains(bind.first)) query.declareVariable(bind.first, dbaccess::VariableType::String);
        query.setVariable(bind.first, bind.second);
    }
    query.execute();
    for (; !query.eof(); query.next()) {
        for (int c = 0; c < columns; ++c) result << query.field(c).asString();
    }
    return result;
}

RefreshLists::Columns RefreshLists::columns(dbaccess::Session& session, const QString& owner, const QString& table,
                                            const QString& link) {
    // The owner and table are bound; the link goes into the statement's text.
    const Binds binds{{QStringLiteral("upor"), owner}, {QStringLiteral("tabela"), table}};
    Columns found;
    // When no columns are read, the key statement is not run and `key` is returned empty.
    found.columns = read(session, refreshqueries::throughLink(refreshqueries::columns(), link), binds, 2);
    if (found.columns.isEmpty()) return found;
    found.key = read(session, refreshqueries::throughLink(refreshqueries::primaryKeyColumns(), link), binds, 2);
    return found;
}

// First binds `ime` as %table% for a LIKE match, so table EMP gives '%EMP%'. If nothing matches,
// it binds the literal ALL, which the statement's ":ime='ALL' or" branch turns into every sequence
// of the owner, and sets `all` so the caller knows the list is unfiltered.
QStringList RefreshLists::sequences(dbaccess::Session& session, const QString& owner, const QString& table, bool& all) {
    all = false;
    const QStringList found = read(session, refreshqueries::sequences(),
                                   {{QStringLiteral("upor"), owner}, {QStringLiteral("ime"), QLatin1Char('%') + table + QLatin1Char('%')}});
    if (!found.isEmpty()) return found;
    all = true;
    return read(session, refreshqueries::sequences(), {{QStringLiteral("upor"), owner}, {QStringLiteral("ime"), QStringLiteral("ALL")}});
}

} // namespace maintenance

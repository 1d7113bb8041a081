// The table structure browser's statements, read locally or through the chosen database link.
#include "sqltools/TableStruStatements.h"

#include "sqltools/TableStruQueries.h"

namespace sqltools {

QString TableStruStatements::suffix() const { return hasLink() ? QStringLiteral("@") + link_ : QString(); }

// `text` is a copy, so every "%L" in it is replaced in place: with link "REMOTE", "ALL_TABLES%L"
// becomes "ALL_TABLES@REMOTE", and with no link the marker is simply removed.
QString TableStruStatements::linked(QString text) const { return text.replace(QStringLiteral("%L"), suffix()); }

QString TableStruStatements::tables() const { return linked(tablestru::tables()); }
QString TableStruStatements::columns() const { return linked(tablestru::columns()); }

QString TableStruStatements::tableColumns(const QString& sortColumn) const {
    // The sort column is appended after the substitution, so it is never searched for "%L".
    return linked(tablestru::tableColumns()) + sortColumn;
}

QString TableStruStatements::indexes() const { return linked(tablestru::indexes()); }
QString TableStruStatements::indexColumns() const { return linked(tablestru::indexColumns()); }
QString TableStruStatements::constraints() const { return linked(tablestru::constraints()); }
QString TableStruStatements::triggers() const { return linked(tablestru::triggers()); }
// This one and the four below skip linked, so their text is returned exactly as tablestru gives
// it.
QString TableStruStatements::foreignKeys() const { return tablestru::references(); }
QString TableStruStatements::constraintTable() const { return tablestru::constraintTable(); }
QString TableStruStatements::constraintColumns() const { return tablestru::constraintColumns(); }
QString TableStruStatements::primaryKeys() const { return tablestru::primaryKeys(); }
QString TableStruStatements::dependants() const { return tablestru::dependants(); }
ReferenceStatements TableStruStatements::references() const {
    // Each statement is split into its lines at '\n'; they go in the order foreign keys,
    // constraint table, constraint columns, primary keys, dependants, followed by the text "upor".
    const auto lines = [](const QString& text) { return text.split(u'\n'); };
    return {lines(foreignKeys()), lines(constraintTable()), lines(constraintColumns()),
            lines(primaryKeys()), lines(dependants()),     QStringLiteral("upor")};
}

QString TableStruStatements::allForeignKeys() const { return tablestru::allForeignKeys(); }

// viewFunction picks between the function-based and the plain statements, materialized between the
// view and the materialized-view form of each.
QString TableStruStatements::views(bool materialized, bool viewFunction) const {
    if (viewFunction)
        return materialized ? tablestru::materializedViews() : tablestru::views();
    return materialized ? tablestru::plainMaterializedViews() : tablestru::plainViews();
}

} // namespace sqltools

// The table structure browser's statements, read locally or through the chosen database link.
#pragma once

#include "sqltools/SessionReferenceLookup.h"

#include <QString>

namespace sqltools {

// A link, once chosen, goes right after every dictionary view name; the reference and view
// statements are read locally only (their pages are hidden while a link is chosen).
class TableStruStatements {
public:
    explicit TableStruStatements(QString link = {}) : link_(std::move(link)) {}

    const QString& link() const { return link_; }
    bool hasLink() const { return !link_.isEmpty(); }
    // "@" + link, or empty.
    QString suffix() const;

    QString tables() const;
    QString columns() const;
    // Sorted by `sortColumn`, one of the sort box's items.
    QString tableColumns(const QString& sortColumn) const;
    QString indexes() const;
    QString indexColumns() const;
    QString constraints() const;
    QString triggers() const;
    QString foreignKeys() const;
    QString constraintTable() const;
    QString constraintColumns() const;
    QString primaryKeys() const;
    QString dependants() const;
    // The five above, for the reference and dependants walks.
    ReferenceStatements references() const;
    // With the view function, or the plain list of an owner's views without it.
    QString views(bool materialized, bool viewFunction) const;
    QString allForeignKeys() const;

private:
    QString linked(QString text) const;

    QString link_;
};

} // namespace sqltools

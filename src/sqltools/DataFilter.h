// The filter of the D A T A page: upper case outside quotes, and what a click on a column title adds.
#pragma once

#include <QString>

namespace sqltools {

// Every character outside single quotes in upper case; quoted values keep their case.
QString upperOutsideQuotes(const QString& text);

// The filter the user meant when the "WHERE " the empty box offers is followed by a WHERE of
// their own ("WHERE where kraj='Kranj'"): one WHERE only.
QString singleWhere(const QString& filter);

struct TitleClick {
    bool showMemo = false;   // show the column in the cell memo instead
    QString filter;          // the filter afterwards
};

// A click on the title of `field`: with ORDER BY in the filter the name is added to the order
// list (after ","); otherwise it is added as a condition "FIELD=" (after " AND " unless the
// conditions are empty or end with AND). A field already named there, or an empty filter, shows
// the column instead.
TitleClick titleClick(const QString& filter, const QString& field);

} // namespace sqltools

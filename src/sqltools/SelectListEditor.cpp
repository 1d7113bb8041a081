// Adds a clicked column to a select list, or takes it out again.
#include "sqltools/SelectListEditor.h"

#include <QStringList>

namespace sqltools {

QString SelectListEditor::toggle(const QString& list, const QString& column) {
    if (list.trimmed() == QStringLiteral("*") || list.trimmed().isEmpty())
        return column;
    QStringList names = list.split(u',');
    const qsizetype before = names.size();
    names.removeIf([&column](const QString& name) { return name.trimmed().compare(column, Qt::CaseInsensitive) == 0; });
    if (names.size() == before)
        names << column;
    return names.isEmpty() ? QStringLiteral("*") : names.join(u',');
}

} // namespace sqltools

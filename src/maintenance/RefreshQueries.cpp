#include "maintenance/RefreshQueries.h"

#include <QRegularExpression>

namespace maintenance::refreshqueries {

QStringList throughLink(const QStringList& lines, const QString& link) {
    if (link.isEmpty()) return lines;
    // The source's lists come from the linked database: every view there, not only the first line's.
    static const QRegularExpression view(QStringLiteral("\\b(all_users|all_tables|all_tab_columns|all_constraints|all_cons_columns|all_sequences)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    for (const QString& line : lines) {
        QString l = line;
        l.replace(view, QStringLiteral("\\1@") + link.toUpper());
        result << l;
    }
    return result;
}

} // namespace maintenance::refreshqueries

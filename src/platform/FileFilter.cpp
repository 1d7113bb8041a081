// Turns the class library's file filter ("Scripts|*.sql|All|*.*") into the filters of Qt's file dialogs.
#include "platform/FileFilter.h"

namespace platform {

// The parts are read in pairs of description and pattern. For example,
// "Scripts|*.sql;*.txt|All|*.*" gives "Scripts (*.sql *.txt)" and "All (*.*)".
QStringList FileFilter::toQt(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // A description left without a pattern at the end of the filter is used as its own
        // pattern.
        QString patterns = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : description;
        // A pair that is empty on both sides is dropped. For example, a trailing '|' in
        // "Scripts|*.sql|" adds no filter.
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        patterns = patterns.split(u';', Qt::SkipEmptyParts).join(u' ');
        const QString shown = u'(' + patterns + u')';
        // The check runs after ';' has become a blank, so a lone "*.a;*.b" is shown bare as "*.a
        // *.b".
        if (description.isEmpty() || description == patterns)
            filters.append(patterns);
        else if (description.endsWith(shown))
            filters.append(description);
        else
            filters.append(description + u' ' + shown);
    }
    return filters;
}

} // namespace platform

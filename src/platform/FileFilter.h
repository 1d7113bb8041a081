// Turns the class library's file filter ("Scripts|*.sql|All|*.*") into the filters of Qt's file dialogs.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class FileFilter {
public:
    // One Qt filter per description and pattern pair: "Scripts (*.sql)". Several patterns
    // separated by ';' become one filter with the patterns separated by blanks. A description
    // without a pattern stands for itself ("*.SQL" filters *.SQL).
    static QStringList toQt(const QString& filter);
};

} // namespace platform

// Numbers written the way Oracle writes them: no trailing zeros, no zero before the point.
#pragma once

#include <QString>
#include <QVariant>

namespace dbaccess {

class NumberText {
public:
    static QString format(qint64 value);
    static QString format(double value);   // 0.5 -> ".5", -0.25 -> "-.25", 1e20 -> "100000000000000000000"
    static QString format(const QVariant& number);   // an integer or floating value; NULL -> ""
};

} // namespace dbaccess

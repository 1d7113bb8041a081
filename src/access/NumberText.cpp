// Oracle's way of writing numbers as text.
#include "access/NumberText.h"

#include <QLocale>

#include <cmath>

namespace dbaccess {

namespace {
// Oracle shows numbers in fixed notation up to 40 characters and switches to an exponent beyond.
constexpr int kMaxFixedWidth = 40;
}

QString NumberText::format(qint64 value) {
    return QString::number(value);
}

QString NumberText::format(double value) {
    if (!std::isfinite(value))
        return value > 0 ? QStringLiteral("~") : (value < 0 ? QStringLiteral("-~") : QString());
    if (value == 0.0)
        return QStringLiteral("0");
    const QLocale c = QLocale::c();
    QString text = c.toString(value, 'f', QLocale::FloatingPointShortest);
    if (text.size() > kMaxFixedWidth) {
        text = c.toString(value, 'E', QLocale::FloatingPointShortest);
        return text;
    }
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString NumberText::format(const QVariant& number) {
    if (number.isNull() || !number.isValid())
        return QString();
    switch (number.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return format(number.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        return format(number.toLongLong());
    default:
        return number.toString();
    }
}

} // namespace dbaccess

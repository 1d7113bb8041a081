// Reading a field's value as text, number, date, memo, bytes, ROWID or flag.
#include "access/FieldView.h"

#include "access/DateText.h"
#include "access/NumberText.h"

#include <cmath>

namespace dbaccess {

namespace {

bool isNumberVariant(const QVariant& v) {
    const int id = v.typeId();
    return id == QMetaType::LongLong || id == QMetaType::Double || id == QMetaType::Int
        || id == QMetaType::ULongLong || id == QMetaType::UInt || id == QMetaType::Float;
}

// The value where the variant keeps it; only for the type typeId() names. Fields are read for
// every value of every row, and QVariant's own conversions go through the meta-type system.
template <class T>
const T& stored(const QVariant& v) {
    return *static_cast<const T*>(v.constData());
}

qsizetype trimmedEnd(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return end;
}

QString rightTrimmed(const QString& text) {
    const qsizetype end = trimmedEnd(text);
    return end == text.size() ? text : text.left(end);
}

qint64 integerOf(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole;
    return static_cast<qint64>(std::trunc(trimmed.toDouble()));
}

} // namespace

QStringView FieldView::textView() const {
    if (value_->typeId() != QMetaType::QString)
        return {};
    const QString& text = stored<QString>(*value_);
    return def_->type == FieldType::String ? QStringView(text).left(trimmedEnd(text)) : QStringView(text);
}

QString FieldView::asString() const {
    switch (value_->typeId()) {
    case QMetaType::QString: {
        const QString& text = stored<QString>(*value_);
        return def_->type == FieldType::String ? rightTrimmed(text) : text;
    }
    case QMetaType::LongLong:
        return NumberText::format(static_cast<qint64>(stored<qlonglong>(*value_)));
    case QMetaType::Double:
        return NumberText::format(stored<double>(*value_));
    case QMetaType::QDateTime: {
        const QDateTime& dt = stored<QDateTime>(*value_);
        // Like the class library's date-to-text: a date at midnight is shown without its time.
        QStringView format(*dateFormat_);
        if (dt.time() == QTime(0, 0)) {
            const qsizetype timeStart = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
            if (timeStart > 0)
                format = format.left(timeStart).trimmed();
        }
        return DateText::format(dt, format);
    }
    case QMetaType::QByteArray:
        return QString::fromLatin1(stored<QByteArray>(*value_));
    default:
        break;
    }
    if (value_->isNull())
        return QString();
    if (isNumberVariant(*value_))
        return NumberText::format(*value_);
    const QString text = value_->toString();
    return def_->type == FieldType::String ? rightTrimmed(text) : text;
}

qint64 FieldView::asInteger() const {
    switch (value_->typeId()) {
    case QMetaType::LongLong:
        return stored<qlonglong>(*value_);
    case QMetaType::Double:
        return static_cast<qint64>(std::trunc(stored<double>(*value_)));
    case QMetaType::QString:
        return integerOf(stored<QString>(*value_));
    default:
        break;
    }
    if (value_->isNull())
        return 0;
    if (isNumberVariant(*value_))
        return value_->toLongLong();
    return integerOf(value_->toString());
}

double FieldView::asFloat() const {
    switch (value_->typeId()) {
    case QMetaType::Double:
        return stored<double>(*value_);
    case QMetaType::LongLong:
        return static_cast<double>(stored<qlonglong>(*value_));
    case QMetaType::QString:
        return stored<QString>(*value_).trimmed().toDouble();
    default:
        break;
    }
    if (value_->isNull())
        return 0.0;
    if (isNumberVariant(*value_))
        return value_->toDouble();
    return value_->toString().trimmed().toDouble();
}

QDateTime FieldView::asDateTime() const {
    if (value_->isNull())
        return QDateTime();
    if (value_->typeId() == QMetaType::QDateTime)
        return stored<QDateTime>(*value_);
    return QDateTime::fromString(value_->toString().trimmed(), Qt::ISODate);
}

QString FieldView::asMemo() const {
    if (value_->isNull())
        return QString();
    if (value_->typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value_->toByteArray());
    return asString();
}

QByteArray FieldView::asBlob() const {
    if (value_->isNull())
        return QByteArray();
    if (value_->typeId() == QMetaType::QByteArray)
        return value_->toByteArray();
    return asString().toUtf8();
}

QString FieldView::asRowid() const {
    return value_->isNull() ? QString() : value_->toString();
}

bool FieldView::asBoolean() const {
    if (value_->isNull())
        return false;
    if (isNumberVariant(*value_))
        return value_->toDouble() != 0.0;
    const QString text = value_->toString().trimmed().toUpper();
    return text == QLatin1String("T") || text == QLatin1String("TRUE") || text == QLatin1String("Y")
        || text == QLatin1String("D") || text == QLatin1String("1");
}

} // namespace dbaccess

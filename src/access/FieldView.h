// A field of a row read where the row keeps it: its description and its value, without a copy.
#pragma once

#include "access/FieldDef.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace dbaccess {

// Refers to the value where the statement or data set holds it, so reading a value costs no
// copy of it. Valid until the row it reads changes: the next fetch or move of a query, and any
// edit, refresh or close of a data set. Take a Field to keep a value beyond that.
class FieldView {
public:
    // `dateFormat` is the QDateTime format that asString() uses for dates (the session's).
    FieldView(const FieldDef& def, const QVariant& value, const QString& dateFormat)
        : def_(&def), value_(&value), dateFormat_(&dateFormat) {}
    FieldView(const FieldDef& def, QVariant&& value, const QString& dateFormat) = delete;
    FieldView(const FieldDef& def, const QVariant& value, QString&& dateFormat) = delete;

    const FieldDef& def() const { return *def_; }
    const QString& name() const { return def_->name; }
    FieldType type() const { return def_->type; }
    const QVariant& value() const { return *value_; }
    const QString& dateFormat() const { return *dateFormat_; }
    bool isNull() const { return value_->isNull(); }

    // A text value as asString() gives it, where it lies: right-trimmed for text fields. Empty
    // for NULL and for a value that is not text (numbers, dates: asString() writes those).
    QStringView textView() const;

    // Text fields right-trimmed (as the component pack delivered them), numbers as Oracle writes
    // them, dates in the session's format without the time at midnight; NULL is "".
    QString asString() const;
    qint64 asInteger() const;        // numbers truncated toward zero; text parsed; NULL -> 0
    double asFloat() const;
    QDateTime asDateTime() const;    // NULL -> an invalid QDateTime
    QString asMemo() const;          // LONG text exactly as stored
    QByteArray asBlob() const;
    QString asRowid() const;
    // Flags kept as numbers (1/0) or letters ('T'/'F', 'D'/'N', 'Y'/'N') read alike.
    bool asBoolean() const;

private:
    const FieldDef* def_;
    const QVariant* value_;
    const QString* dateFormat_;
};

} // namespace dbaccess

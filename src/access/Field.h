// One field of the current row: its description and its value, read as the windows need it.
#pragma once

#include "access/FieldDef.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dbaccess {

// A copy of the value, so it stays valid after the statement moves on. The description and the
// date format are the statement's and the session's, referred to and not copied (a field is made
// for every value read), and must outlive the field.
class Field {
public:
    // `dateFormat` is the QDateTime format that asString() uses for dates (the session's).
    Field(const FieldDef& def, const QVariant& value, const QString& dateFormat)
        : def_(&def), value_(value), dateFormat_(&dateFormat) {}
    Field(const FieldDef& def, const QVariant& value, QString&& dateFormat) = delete;

    const FieldDef& def() const { return *def_; }
    const QString& name() const { return def_->name; }
    FieldType type() const { return def_->type; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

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
    QVariant value_;
    const QString* dateFormat_;
};

} // namespace dbaccess

// One field of the current row: its description and its value, read as the windows need it.
#pragma once

#include "access/FieldDef.h"
#include "access/FieldView.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dbaccess {

// A copy of the value, so it stays valid after the statement moves on. The description and the
// date format are the statement's and the session's, referred to and not copied (a field is made
// for every value read), and must outlive the field. Reads that need no copy take a FieldView.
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

    // The copy read without another copy; valid as long as this field.
    FieldView view() const { return FieldView(*def_, value_, *dateFormat_); }
    operator FieldView() const { return view(); }

    // As FieldView reads them.
    QString asString() const { return view().asString(); }
    qint64 asInteger() const { return view().asInteger(); }
    double asFloat() const { return view().asFloat(); }
    QDateTime asDateTime() const { return view().asDateTime(); }
    QString asMemo() const { return view().asMemo(); }
    QByteArray asBlob() const { return view().asBlob(); }
    QString asRowid() const { return view().asRowid(); }
    bool asBoolean() const { return view().asBoolean(); }

private:
    const FieldDef* def_;
    QVariant value_;
    const QString* dateFormat_;
};

} // namespace dbaccess

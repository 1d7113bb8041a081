// Value, type and error conversions for the embedded back end.
#include "access/embedded/EmbeddedTypes.h"

#include "access/ErrorLocation.h"
#include "access/JulianDay.h"
#include "access/NumberText.h"

#include <cmath>

namespace dbaccess::embedded {

namespace {

engine::Value numberValue(double v) {
    // Integral numbers travel as integers, the way the engine stores them, so that comparisons
    // against stored integers stay exact.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
        return engine::Value::integer(static_cast<std::int64_t>(v));
    return engine::Value::real(v);
}

QDateTime toDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
}

using Kind = engine::ValueRef::Kind;

QByteArray bytesOf(const engine::ValueRef& value) {
    if (value.kind == Kind::Blob || value.kind == Kind::Text)
        return QByteArray(value.bytes.data(), static_cast<qsizetype>(value.bytes.size()));
    return QByteArray();
}

QString textOf(const engine::ValueRef& value) {
    if (value.kind == Kind::Text)
        return QString::fromUtf8(value.bytes.data(), static_cast<qsizetype>(value.bytes.size()));
    if (value.kind == Kind::Integer)
        return NumberText::format(static_cast<qint64>(value.integer));
    if (value.kind == Kind::Real)
        return NumberText::format(value.real);
    return QString::fromUtf8(bytesOf(value));
}

QVariant numberOf(const engine::ValueRef& value) {
    if (value.kind == Kind::Integer)
        return QVariant(static_cast<qlonglong>(value.integer));
    if (value.kind == Kind::Real)
        return QVariant(value.real);
    const QString text = textOf(value).trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return QVariant(whole);
    return QVariant(text.toDouble());
}

} // namespace

engine::OraType engineType(VariableType type) {
    switch (type) {
    case VariableType::String:
    case VariableType::PlSqlString: return engine::OraType::Varchar2;
    case VariableType::Integer:
    case VariableType::Float: return engine::OraType::Number;
    case VariableType::Date: return engine::OraType::Date;
    case VariableType::Long: return engine::OraType::Long;
    case VariableType::Rowid: return engine::OraType::Rowid;
    case VariableType::Blob: return engine::OraType::Blob;
    case VariableType::LongRaw: return engine::OraType::LongRaw;
    case VariableType::Cursor: return engine::OraType::Cursor;
    }
    return engine::OraType::Unknown;
}

engine::Value engineValue(const Variable& variable) {
    const QVariant& v = variable.value;
    if (v.isNull() || !v.isValid())
        return engine::Value::null();
    switch (variable.type) {
    case VariableType::Integer: {
        bool ok = false;
        const qlonglong whole = v.toLongLong(&ok);
        if (ok && v.typeId() != QMetaType::Double)
            return engine::Value::integer(whole);
        return numberValue(v.toDouble());
    }
    case VariableType::Float: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? numberValue(d) : engine::Value::text(v.toString().toStdString());
    }
    case VariableType::Date: {
        const QDateTime dt = toDateTime(v);
        return dt.isValid() ? engine::Value::date(JulianDay::fromDateTime(dt)) : engine::Value::null();
    }
    case VariableType::Blob:
    case VariableType::LongRaw: {
        const QByteArray bytes = v.toByteArray();
        if (bytes.isEmpty())
            return engine::Value::null();
        return engine::Value::blob(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    case VariableType::Cursor:
        return engine::Value::null();
    case VariableType::String:
    case VariableType::PlSqlString:
    case VariableType::Long:
    case VariableType::Rowid:
        break;
    }
    if (v.typeId() == QMetaType::Double)
        return engine::Value::text(NumberText::format(v.toDouble()).toStdString());
    return engine::Value::text(v.toString().toStdString());
}

QVariant variableValue(const engine::Value& stored, VariableType type) {
    const engine::ValueRef value = engine::ValueRef::of(stored);
    if (value.isNull())
        return QVariant();
    switch (type) {
    case VariableType::Integer:
        if (value.kind == Kind::Real)
            return QVariant(static_cast<qlonglong>(std::llround(value.real)));
        return QVariant(numberOf(value).toLongLong());
    case VariableType::Float:
        return QVariant(numberOf(value).toDouble());
    case VariableType::Date:
        if (value.isNumeric())
            return JulianDay::toDateTime(value.asReal());
        return toDateTime(value.kind == Kind::Text ? textOf(value) : QString());
    case VariableType::Blob:
    case VariableType::LongRaw:
        return bytesOf(value);
    case VariableType::Cursor:
        return QVariant();
    case VariableType::String:
    case VariableType::PlSqlString:
    case VariableType::Long:
    case VariableType::Rowid:
        break;
    }
    return textOf(value);
}

QVariant fieldValue(const engine::Value& value, engine::OraType type) {
    return fieldValue(engine::ValueRef::of(value), type);
}

QVariant fieldValue(const engine::ValueRef& value, engine::OraType type, JulianDayColumn* dates) {
    if (value.isNull())
        return QVariant();
    switch (type) {
    case engine::OraType::Number:
        return numberOf(value);
    case engine::OraType::Date:
        if (value.isNumeric())
            return dates ? dates->toDateTime(value.asReal()) : JulianDay::toDateTime(value.asReal());
        return textOf(value);
    case engine::OraType::Blob:
    case engine::OraType::Raw:
    case engine::OraType::LongRaw:
        return bytesOf(value);
    case engine::OraType::Unknown:
        // An untyped expression (a bind or NULL in the select list) shows what it holds.
        if (value.kind == Kind::Integer)
            return QVariant(static_cast<qlonglong>(value.integer));
        if (value.kind == Kind::Real)
            return QVariant(value.real);
        if (value.kind == Kind::Blob)
            return bytesOf(value);
        return textOf(value);
    default:
        return textOf(value);
    }
}

namespace {

// A value into a slot: written over where it lies when the slot holds one of the same type, else
// built by the type's own constructor (setValue() into an empty slot, as every slot of a freshly
// fetched row is, goes the slower way through the meta-type system).
template <class T>
void assignValue(QVariant& slot, const T& value) {
    if (slot.metaType() == QMetaType::fromType<T>())
        slot.setValue(value);
    else
        slot = QVariant(value);
}

// Text into a slot: most fetched text is ASCII and the slot holds the text of the same column
// of an earlier row, no longer shared; its buffer takes the new text without an allocation.
void assignText(QVariant& slot, std::string_view bytes) {
    const auto length = static_cast<qsizetype>(bytes.size());
    if (slot.isDetached() && slot.metaType() == QMetaType::fromType<QString>()) {
        auto& text = *static_cast<QString*>(const_cast<void*>(slot.constData()));
        if (text.isDetached() && text.capacity() >= length) {
            text.resize(length);
            char16_t* out = reinterpret_cast<char16_t*>(text.data());
            unsigned char seen = 0;
            for (qsizetype i = 0; i < length; ++i) {
                const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
                seen |= byte;
                out[i] = byte;
            }
            if (seen < 0x80)
                return;
        }
        text = QString::fromUtf8(bytes.data(), length);
        return;
    }
    slot = QVariant(QString::fromUtf8(bytes.data(), length));
}

// Longer texts (LONG columns, messages) seldom repeat, and comparing them costs more than it saves.
constexpr std::size_t kRememberedText = 128;

// A text the row before held too is shared, not converted again.
void assignColumnText(QVariant& slot, std::string_view bytes, ColumnMemory& memory) {
    if (memory.hasText && bytes == memory.textBytes) {
        assignValue(slot, memory.text);
        return;
    }
    assignText(slot, bytes);
    memory.hasText = bytes.size() <= kRememberedText;
    if (memory.hasText) {
        memory.textBytes.assign(bytes);
        memory.text = *static_cast<const QString*>(slot.constData());
    } else {
        memory.text = QString();
    }
}

} // namespace

void assignFieldValue(QVariant& slot, const engine::ValueRef& value, engine::OraType type, ColumnMemory& memory) {
    switch (type) {
    case engine::OraType::Number:
        if (value.kind == Kind::Integer)
            return assignValue(slot, static_cast<qlonglong>(value.integer));
        if (value.kind == Kind::Real)
            return assignValue(slot, value.real);
        break;
    case engine::OraType::Date:
        if (value.isNumeric())
            return assignValue(slot, memory.dates.toDateTime(value.asReal()));
        break;
    case engine::OraType::Varchar2:
    case engine::OraType::Char:
    case engine::OraType::Long:
    case engine::OraType::Clob:
    case engine::OraType::Rowid:
        if (value.kind == Kind::Text)
            return assignColumnText(slot, value.bytes, memory);
        break;
    default:
        break;
    }
    slot = fieldValue(value, type, &memory.dates);
}

FieldDef fieldDef(const engine::ColumnDescription& column) {
    FieldDef def;
    def.name = QString::fromStdString(column.name);
    def.dataType = QString::fromLatin1(engine::oraTypeName(column.type));
    def.size = column.size;
    def.precision = column.precision;
    def.scale = column.scale;
    def.required = !column.nullable;
    switch (column.type) {
    case engine::OraType::Number:
        def.type = numberFieldType(column.precision, column.scale);
        break;
    case engine::OraType::Date: def.type = FieldType::Date; break;
    case engine::OraType::Long:
    case engine::OraType::Clob: def.type = FieldType::Memo; break;
    case engine::OraType::Blob:
    case engine::OraType::Raw:
    case engine::OraType::LongRaw: def.type = FieldType::Blob; break;
    case engine::OraType::Rowid: def.type = FieldType::Rowid; break;
    default: def.type = FieldType::String; break;
    }
    return def;
}

StatementKind statementKind(engine::StatementKind kind) {
    switch (kind) {
    case engine::StatementKind::Query: return StatementKind::Query;
    case engine::StatementKind::Dml: return StatementKind::Dml;
    case engine::StatementKind::PlSql: return StatementKind::PlSql;
    case engine::StatementKind::Ddl: return StatementKind::Ddl;
    case engine::StatementKind::Other: return StatementKind::Other;
    }
    return StatementKind::Unknown;
}

OracleError oracleError(const engine::OraError& error, const QByteArray& utf8Text) {
    const ErrorLocation where = locateOffset(utf8Text, error.offset());
    return OracleError(error.code(), QString::fromStdString(error.message()), where.line, where.position);
}

} // namespace dbaccess::embedded

// Type codes, statement types and value bytes of the call interface.
#include "access/oci/OciTypes.h"

#include "access/oci/OracleNumber.h"

#include <cstring>

namespace dbaccess::oci {

namespace {

// NUMBER without a precision describes its scale as -127.
constexpr int kNoScale = -127;

// The SQL name of a column's type. Both ROWID codes and both DATE codes give the same name. An
// object column gives its own type name when one was read. Any code not listed gives "UNDEFINED".
QString typeName(const ColumnAttributes& column) {
    switch (column.typeCode) {
    case kTypeChr: return QStringLiteral("VARCHAR2");
    case kTypeNum: return QStringLiteral("NUMBER");
    case kTypeLng: return QStringLiteral("LONG");
    case kTypeDat: return QStringLiteral("DATE");
    case kTypeBin: return QStringLiteral("RAW");
    case kTypeLbi: return QStringLiteral("LONG RAW");
    case kTypeRid:
    case kTypeRdd: return QStringLiteral("ROWID");
    case kTypeUrowid: return QStringLiteral("UROWID");
    case kTypeAfc: return QStringLiteral("CHAR");
    case kTypeBinaryFloat: return QStringLiteral("BINARY_FLOAT");
    case kTypeBinaryDouble: return QStringLiteral("BINARY_DOUBLE");
    case kTypeClob: return QStringLiteral("CLOB");
    case kTypeBlob: return QStringLiteral("BLOB");
    case kTypeBfile: return QStringLiteral("BFILE");
    case kTypeAnsiDate: return QStringLiteral("DATE");
    case kTypeTimestamp: return QStringLiteral("TIMESTAMP");
    case kTypeTimestampTz: return QStringLiteral("TIMESTAMP WITH TIME ZONE");
    case kTypeTimestampLtz: return QStringLiteral("TIMESTAMP WITH LOCAL TIME ZONE");
    case kTypeIntervalYm: return QStringLiteral("INTERVAL YEAR TO MONTH");
    case kTypeIntervalDs: return QStringLiteral("INTERVAL DAY TO SECOND");
    case kTypeJson: return QStringLiteral("JSON");
    case kTypeBoolean: return QStringLiteral("BOOLEAN");
    case kTypeVector: return QStringLiteral("VECTOR");
    case kTypeRef: return QStringLiteral("REF");
    case kTypeRset: return QStringLiteral("CURSOR");
    case kTypeNty: return column.objectType.isEmpty() ? QStringLiteral("OBJECT") : column.objectType;
    default: return QStringLiteral("UNDEFINED");
    }
}

// The access layer's kind of field. NUMBER depends on precision and scale, through
// numberFieldType. BOOLEAN counts as Integer, long text and JSON count as Memo, and every unlisted
// code falls through to String.
FieldType kindOf(const ColumnAttributes& column) {
    switch (column.typeCode) {
    case kTypeNum: return numberFieldType(column.precision, column.scale);
    case kTypeBinaryFloat:
    case kTypeBinaryDouble: return FieldType::Float;
    case kTypeBoolean: return FieldType::Integer;
    case kTypeDat:
    case kTypeAnsiDate:
    case kTypeTimestamp:
    case kTypeTimestampTz:
    case kTypeTimestampLtz: return FieldType::Date;
    case kTypeLng:
    case kTypeClob:
    case kTypeJson: return FieldType::Memo;
    case kTypeBin:
    case kTypeLbi:
    case kTypeBlob:
    case kTypeBfile: return FieldType::Blob;
    case kTypeRid:
    case kTypeRdd:
    case kTypeUrowid: return FieldType::Rowid;
    default: return FieldType::String;
    }
}

} // namespace

// Sorts the client's statement type into the session's kinds. Any type not listed, such as an
// unknown code, becomes Other.
StatementKind statementKind(ub2 statementType) {
    switch (statementType) {
    case kStmtSelect: return StatementKind::Query;
    case kStmtUpdate:
    case kStmtDelete:
    case kStmtInsert:
    case kStmtMerge: return StatementKind::Dml;
    case kStmtCreate:
    case kStmtDrop:
    case kStmtAlter: return StatementKind::Ddl;
    case kStmtBegin:
    case kStmtDeclare:
    case kStmtCall: return StatementKind::PlSql;
    default: return StatementKind::Other;
    }
}

// For example, a VARCHAR2 column with byteSize 40 and charSize 10 gets size 10. NUMBER has no
// character size, so it keeps its byte size. A NUMBER with scale -127 gets scale 0.
FieldDef fieldDef(const ColumnAttributes& column) {
    FieldDef def;
    def.name = column.name;
    def.dataType = typeName(column);
    def.type = kindOf(column);
    def.size = column.charSize > 0 ? column.charSize : column.byteSize;
    def.precision = column.precision;
    def.scale = column.scale == kNoScale ? 0 : column.scale;
    def.required = !column.nullable;
    return def;
}

// An empty result means "fetchable". Only VECTOR, REF, nested cursors and objects give a name;
// objects use their type name when one was read.
QString unfetchableType(const ColumnAttributes& column) {
    switch (column.typeCode) {
    case kTypeVector:
    case kTypeRef: return typeName(column);
    case kTypeRset: return QStringLiteral("nested cursor");
    case kTypeNty: return column.objectType.isEmpty() ? QStringLiteral("object") : column.objectType;
    default: return QString();
    }
}

QDateTime dateFromBytes(const unsigned char* b) {
    // Years before Christ count down from 100 in both bytes.
    const int century = b[0] - 100;
    // Example: the bytes 100, 56 give century 0 and year 0*100 + (56-100) = -44. The bytes 99, 56
    // give century -1 and year -100 - (100-56) = -144. Both round-trip through dateToBytes.
    const int year = century >= 0 ? century * 100 + (b[1] - 100) : century * 100 - (100 - b[1]);
    // Hour, minute and second are stored plus 1. For example, the bytes 14, 6, 1 give 13:05:00.
    return QDateTime(QDate(year, b[2], b[3]), QTime(b[4] - 1, b[5] - 1, b[6] - 1));
}

void dateToBytes(const QDateTime& dateTime, unsigned char* b) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const int year = date.year();
    // Example: 2024 becomes 120, 124, and -144 becomes 99, 56.
    if (year >= 0) {
        b[0] = static_cast<unsigned char>(year / 100 + 100);
        b[1] = static_cast<unsigned char>(year % 100 + 100);
    } else {
        b[0] = static_cast<unsigned char>(100 - (-year) / 100);
        b[1] = static_cast<unsigned char>(100 - (-year) % 100);
    }
    b[2] = static_cast<unsigned char>(date.month());
    b[3] = static_cast<unsigned char>(date.day());
    b[4] = static_cast<unsigned char>(time.hour() + 1);
    b[5] = static_cast<unsigned char>(time.minute() + 1);
    b[6] = static_cast<unsigned char>(time.second() + 1);
}

namespace {
// Enough for the dates of a fetch to repeat; a column of ever new values is forgotten in a block.
constexpr qsizetype kMaxKeptDates = 4096;
}

// Packs the 7 bytes into the low 56 bits of a quint64, so each distinct DATE has its own key. When
// 4096 dates are kept, the whole cache is cleared rather than trimmed, and building starts again
// from the next date.
QDateTime DateColumn::dateTime(const unsigned char* bytes) {
    quint64 key = 0;
    for (int i = 0; i < kDateSize; ++i)
        key = key << 8 | bytes[i];
    const auto known = made_.constFind(key);
    if (known != made_.cend())
        return *known;
    if (made_.size() >= kMaxKeptDates)
        made_.clear();
    const QDateTime made = dateFromBytes(bytes);
    made_.insert(key, made);
    return made;
}

// A VARNUM's first byte is its length, so the digits start one byte later. Integers and doubles
// are copied as 8 raw bytes whatever `length` says. Any type not listed is read as UTF-8 text of
// `length` bytes.
QVariant valueFromBytes(ub2 dty, const char* bytes, int length, DateColumn* dates) {
    switch (dty) {
    case kTypeVnu:
        return OracleNumber::decode(reinterpret_cast<const unsigned char*>(bytes) + 1,
                                    static_cast<unsigned char>(bytes[0]));
    case kTypeInt: {
        qint64 v = 0;
        std::memcpy(&v, bytes, sizeof v);
        return QVariant(static_cast<qlonglong>(v));
    }
    case kTypeFlt: {
        double v = 0;
        std::memcpy(&v, bytes, sizeof v);
        return QVariant(v);
    }
    case kTypeDat: {
        const auto* date = reinterpret_cast<const unsigned char*>(bytes);
        return dates ? dates->dateTime(date) : dateFromBytes(date);
    }
    case kTypeBin:
    case kTypeLbi:
        return QByteArray(bytes, length);
    default:
        return QString::fromUtf8(bytes, length);
    }
}

} // namespace dbaccess::oci

// Conversions between the client library's type codes and values and the access layer's kinds.
#pragma once

#include "access/FieldDef.h"
#include "access/StatementKind.h"
#include "access/oci/OciApi.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>

namespace dbaccess::oci {

// What a description says of one select-list item.
struct ColumnAttributes {
    QString name;
    ub2 typeCode = 0;
    int byteSize = 0;    // OCI_ATTR_DATA_SIZE
    int charSize = 0;    // OCI_ATTR_CHAR_SIZE, 0 where characters do not apply
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    QString objectType;  // OCI_ATTR_TYPE_NAME of an object column ("XMLTYPE", "ADDRESS_T")
};

StatementKind statementKind(ub2 statementType);
// The field as the embedded back end describes the same column: DATA_LENGTH in characters for
// text, 22 for NUMBER, 7 for DATE, and NUMBER without precision with scale 0.
FieldDef fieldDef(const ColumnAttributes& column);
// What a column of a type the back end cannot fetch is called in "ORA-03001: unimplemented
// feature: <name> columns", or empty when its values can be fetched.
QString unfetchableType(const ColumnAttributes& column);

// DATE's seven bytes (century and year plus 100, month, day, hour, minute and second plus 1),
// taken as written: an Oracle DATE has no time zone.
constexpr int kDateSize = 7;
QDateTime dateFromBytes(const unsigned char* bytes);
void dateToBytes(const QDateTime& dateTime, unsigned char* bytes);

// The dates of one fetched column. A QDateTime in local time asks the C library for the zone's
// offset (mktime, tzset) each time one is made, which costs more than the rest of reading a
// row; a column's dates repeat, so each distinct value is made once and handed out again as a
// copy, the very value dateFromBytes gives, on either side of a change to summer time too.
class DateColumn {
public:
    QDateTime dateTime(const unsigned char* bytes);

private:
    QHash<quint64, QDateTime> made_;
};

// `length` bytes of external type `dty` as the access layer holds values: numbers as qlonglong or
// double, dates as QDateTime, binary data as QByteArray, anything else as text. `dates`, when
// given, keeps the dates of the column the bytes come from.
QVariant valueFromBytes(ub2 dty, const char* bytes, int length, DateColumn* dates = nullptr);

} // namespace dbaccess::oci

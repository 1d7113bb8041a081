// Mapping of call-interface codes to the access layer's kinds.
#include "access/oci/OciTypes.h"

namespace dbaccess::oci {

ExternalType bindType(VariableType type) {
    switch (type) {
    case VariableType::String:
    case VariableType::PlSqlString: return ExternalType::Str;
    case VariableType::Integer: return ExternalType::Int;
    case VariableType::Float: return ExternalType::Flt;
    case VariableType::Date: return ExternalType::Dat;
    case VariableType::Long: return ExternalType::Lng;
    case VariableType::Rowid: return ExternalType::Str;   // ROWIDs travel as their text form
    case VariableType::Blob: return ExternalType::Blob;
    case VariableType::LongRaw: return ExternalType::Lbi;
    case VariableType::Cursor: return ExternalType::Rset;
    }
    return ExternalType::Str;
}

FieldType fieldType(ExternalType columnType, int precision, int scale) {
    switch (columnType) {
    case ExternalType::Num:
        return numberFieldType(precision, scale);
    case ExternalType::Int: return FieldType::Integer;
    case ExternalType::Flt: return FieldType::Float;
    case ExternalType::Dat: return FieldType::Date;
    case ExternalType::Lng:
    case ExternalType::Clob: return FieldType::Memo;
    case ExternalType::Bin:
    case ExternalType::Lbi:
    case ExternalType::Blob: return FieldType::Blob;
    case ExternalType::Rid:
    case ExternalType::Rdd: return FieldType::Rowid;
    default: return FieldType::String;
    }
}

StatementKind statementKind(int statementType) {
    switch (static_cast<StatementType>(statementType)) {
    case StatementType::Select: return StatementKind::Query;
    case StatementType::Update:
    case StatementType::Delete:
    case StatementType::Insert:
    case StatementType::Merge: return StatementKind::Dml;
    case StatementType::Create:
    case StatementType::Drop:
    case StatementType::Alter: return StatementKind::Ddl;
    case StatementType::Begin:
    case StatementType::Declare:
    case StatementType::Call: return StatementKind::PlSql;
    }
    return StatementKind::Other;
}

} // namespace dbaccess::oci

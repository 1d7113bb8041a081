// The kind of bind variable that carries a value of a given result field back to the server.
#pragma once

#include "access/FieldDef.h"
#include "access/VariableType.h"

namespace dbaccess {

inline VariableType variableTypeFor(const FieldDef& field) {
    switch (field.type) {
    case FieldType::Integer: return VariableType::Integer;
    case FieldType::Float: return VariableType::Float;
    case FieldType::Date: return VariableType::Date;
    case FieldType::Memo: return VariableType::Long;
    case FieldType::Blob: return field.dataType == QLatin1StringView("BLOB") ? VariableType::Blob : VariableType::LongRaw;
    case FieldType::Rowid: return VariableType::Rowid;
    case FieldType::String: break;
    }
    return VariableType::String;
}

} // namespace dbaccess

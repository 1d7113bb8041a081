#include "engine/plsql/ObjectSql.h"

#include "engine/builtins/ObjectValue.h"

namespace engine::plsql {

bool isObjectType(const PlType& type) {
    return type.base == BaseType::Record && type.record && !type.record->objectType.empty();
}

Value objectToSql(const Datum& object) {
    bool allNull = object.value.isNull();
    for (const auto& f : object.fields) allNull = allNull && f.isNull();
    if (allNull) return Value();
    return builtins::encodeObject(object.fields);
}

Datum objectFromSql(const Value& value, const RecordType& type, const ConversionContext& conversion) {
    Datum d;
    d.fields.resize(type.fields.size());
    if (value.isNull()) return d;
    // the object knows its type, as a constructed one does
    d.value = Value::text(type.objectType);
    auto attributes = builtins::decodeObject(value);
    for (std::size_t i = 0; i < type.fields.size() && i < attributes.size(); ++i)
        d.fields[i] = convertForAssignment(attributes[i], PlType(), type.fields[i].type, conversion);
    return d;
}

} // namespace engine::plsql

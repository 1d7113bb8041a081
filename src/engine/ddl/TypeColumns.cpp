// Columns of object and collection types: a column of a type of the schema is a valid column
// that this database does not keep, a name that is no type is Oracle's "invalid datatype".
#include "engine/ddl/ColumnTypes.h"
#include "engine/ddl/DdlStatement.h"

#include "engine/OraError.h"

namespace engine::ddl {

void refuseTypeColumn(DdlStatement& st, const ColumnDef& column) {
    if (column.userTypeOffset < 0) return;
    // the object types Oracle supplies in every database
    static const char* const supplied[] = {"XMLTYPE", "ANYDATA", "ANYTYPE", "ANYDATASET", "URITYPE", "DBURITYPE",
                                           "XDBURITYPE", "HTTPURITYPE", "SDO_GEOMETRY"};
    if (column.userTypeOwner.empty() || column.userTypeOwner == "SYS" || column.userTypeOwner == "MDSYS")
        for (const char* type : supplied)
            if (column.userType == type) throw unimplemented(column.userType + " columns", column.userTypeOffset);
    QualifiedName name;
    name.owner = column.userTypeOwner;
    name.name = column.userType;
    std::optional<UserRow> owner;
    try {
        owner = st.schemaOf(name);
    } catch (const OraError&) {
        throw oraError(902, {}, column.userTypeOffset);
    }
    if (st.catalog.findObject(owner->id, name.name, {catalog::ObjectType::Type}))
        throw unimplemented("object and collection columns", column.userTypeOffset);
    throw oraError(902, {}, column.userTypeOffset);
}

} // namespace engine::ddl

// The description of one result column: name, kind, Oracle type, size and nullability.
#pragma once

#include "access/FieldType.h"

#include <QString>

namespace dbaccess {

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    QString dataType;        // the Oracle type name: "VARCHAR2", "NUMBER", "DATE", ...
    int size = 0;            // DATA_LENGTH: characters for text, 22 for NUMBER, 7 for DATE
    int precision = 0;
    int scale = 0;
    bool required = false;   // the base column is NOT NULL
};

} // namespace dbaccess

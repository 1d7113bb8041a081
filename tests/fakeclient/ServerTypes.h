// The column types a real server has and the embedded database does not (TIMESTAMP, BFILE, JSON,
// BOOLEAN, objects, ...): a test names a select-list column and the type the stand-in server is to
// describe it with; its values are the engine's (a DATE for a TIMESTAMP, text for JSON).
#pragma once

#include "DocumentedOci.h"

#include <optional>
#include <string>

namespace fakeclient {

struct ServerType {
    ub2 code = 0;
    ub2 size = 0;             // OCI_ATTR_DATA_SIZE
    int scale = 0;            // fractional seconds of a TIMESTAMP
    std::string objectType;   // OCI_ATTR_TYPE_NAME of an object column
};

// The type a test gave the column `name`, if any.
std::optional<ServerType> serverTypeOf(const std::string& name);

// Whether the server converts a column of type `code` to external type `dty` in a define, as
// Oracle's data type and LOB documentation lists the conversions.
bool convertsTo(ub2 code, ub2 dty);

} // namespace fakeclient

// Test seam, never reached by the program: every select-list column called `column` is described
// as `typeName` ("TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "TIMESTAMP WITH LOCAL TIME ZONE",
// "BFILE", "JSON", "BOOLEAN", "XMLTYPE", "REF", "VECTOR", "CURSOR", or an object type's name).
// A null `column` forgets every such column.
extern "C" __attribute__((visibility("default"))) void kalvendoFakeServerColumnType(const char* column,
                                                                                   const char* typeName);

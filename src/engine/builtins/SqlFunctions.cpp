// Registers every family of ORA_* functions on a connection.
#include "engine/builtins/SqlFunctions.h"

#include "engine/builtins/AggregateFunctions.h"
#include "engine/builtins/NullSkippingWindows.h"
#include "engine/builtins/SqlFunctionFamilies.h"

namespace engine::builtins {

void registerSqlFunctions(sqlite3* db, FunctionHost& host) {
    for (auto specs : {textFunctionSpecs(), numberFunctionSpecs(), comparisonFunctionSpecs(), dateFunctionSpecs(),
                       conversionFunctionSpecs(), sessionFunctionSpecs(), regexpFunctionSpecs(),
                       lobFunctionSpecs(), jsonFunctionSpecs(), dumpFunctionSpecs(), intervalNumberFunctionSpecs()})
        registerScalarFunctions(db, host, specs);
    registerAggregateFunctions(db);
    registerNullSkippingWindows(db);
}

} // namespace engine::builtins

// Oracle's aggregates that SQLite lacks, registered as ORA_* aggregate functions.
#pragma once

struct sqlite3;

namespace engine::builtins {

//   ORA_VARIANCE(x) ORA_STDDEV(x)                     sample variance and deviation (0 for one row)
//   ORA_PERCENTILE_CONT(p, descending, x)             PERCENTILE_CONT(p) WITHIN GROUP (ORDER BY x), MEDIAN
//   ORA_PERCENTILE_DISC(p, descending, x)             PERCENTILE_DISC(p) WITHIN GROUP (ORDER BY x)
//   ORA_LISTAGG(value, separator, 'AD...', key...)    LISTAGG ... WITHIN GROUP (ORDER BY key [DESC], ...)
void registerAggregateFunctions(sqlite3* db);

} // namespace engine::builtins

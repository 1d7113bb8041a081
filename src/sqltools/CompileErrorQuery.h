// The probe that lists the compilation errors a statement left on the session's own objects.
#pragma once

#include <QStringList>

namespace sqltools {

// Errors of procedures, functions, packages, package bodies, triggers and types of the session's
// schema changed at or after :trenCas, ordered by object and line. A server version of at most
// one character that is not above "7" (an empty one included) uses the old column names.
QStringList buildCompileErrorQuery(const QString& oracleVersion);

} // namespace sqltools

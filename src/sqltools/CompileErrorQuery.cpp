// The probe that lists the compilation errors a statement left on the session's own objects.
#include "sqltools/CompileErrorQuery.h"

namespace sqltools {

QStringList buildCompileErrorQuery(const QString& oracleVersion) {
    // The comparison is of text: "7" and "" give the old names, "8" is above "7" and gives the new
    // ones, and "10" is new by its length alone.
    const bool oldNames = oracleVersion.size() <= 1 && !(oracleVersion > QStringLiteral("7"));
    // The two forms differ only in the position and type column names; the rest of the query is
    // shared.
    return {oldNames ? QStringLiteral("select  o.name object, e.line line,e.position position,e.text text")
                     : QStringLiteral("select  o.name object, e.line line,e.position# position,e.text text"),
            QStringLiteral(" from sys.obj$ o, sys.error$ e"),
            QStringLiteral(" where o.obj#=e.obj#"),
            oldNames ? QStringLiteral(" and  o.type in (4,7,8,9,11,12)") : QStringLiteral(" and  o.type# in (4,7,8,9,11,12)"),
            QStringLiteral(" and o.owner#=userenv('SCHEMAID')"),
            QStringLiteral(" and o.mtime >= :trenCas"),
            QStringLiteral(" order by o.name,line")};
}

} // namespace sqltools

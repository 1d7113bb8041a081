// The statements of the project window and its script builder.
#pragma once

#include <QStringList>

namespace deployment::queries {

inline QStringList allProjects() {
    return {QStringLiteral("select project from orvi_util.orvi_pl"), QStringLiteral("group by project"),
            QStringLiteral("order by project  ")};
}

// A project's rows of one type, or of every type with "ALL"; :name filters by name.
inline QStringList projectRows() {
    return {QStringLiteral("select proj.*,proj.rowid"), QStringLiteral("from ORVI_UTIL.ORVI_PL  PROJ"),
            QStringLiteral("where PROJECT=:PROJECT and (:tip ='ALL'  or TYPE=:TIP) and "),
            QStringLiteral("          (name is null   or name like :name)"), QStringLiteral("order by position,name")};
}

// The builder's rows of exactly one type ("ALL" takes the rows typed ALL, not every row).
inline QStringList projectRowsOfType() {
    return {QStringLiteral("select proj.*"), QStringLiteral("from ORVI_UTIL.ORVI_PL  PROJ"),
            QStringLiteral("where PROJECT=:PROJECT and TYPE=:TIP and "),
            QStringLiteral("          (name is null   or name like :name)"), QStringLiteral("order by position,name")};
}

// The folder aliases.
inline QStringList directoryAliases() {
    return {QStringLiteral("select * from orvi_util.orvi_pl"),
            QStringLiteral("   where position=-1000 and project='DIRECTORY'")};
}

} // namespace deployment::queries

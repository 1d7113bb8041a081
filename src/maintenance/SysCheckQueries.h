// The statements of the system check window.
#pragma once

#include "access/OracleName.h"

#include <QString>

namespace maintenance::queries {

// A server parameter by name; the name is the check's own, never typed by a user.
inline QString serverParameter(const QString& name) {
    return QStringLiteral("select value from v$parameter where name='") + name + u'\'';
}

inline QString dataFiles() {
    return QStringLiteral("select file_name from dba_data_files order by file_name");
}

// Occupancy of the application's tablespaces. A full tablespace has no free-space rows: it is
// outer-joined so that it is listed, with 0 free.
inline QString tablespaces() {
    return QStringLiteral(
        "select a.tablespace_name  tablespace,  to_char(df.bytes,'999,999.99') velikost,  "
        "to_char(nvl(f.freeSpace,0),'999,999.99') prosto from dba_tablespaces a,"
        "(select tablespace_name,sum(bytes)/(1024*1024) freeSpace  from dba_free_space   group by tablespace_name) f,"
        "(select tablespace_name,sum(bytes)/(1024*1024) bytes from dba_data_files  group by tablespace_name) df  "
        "where a.tablespace_name like 'PLOM%' and a.tablespace_name=df.tablespace_name(+)  and  "
        "f.tablespace_name(+)=df.tablespace_name  order by prosto");
}

inline QString disabledReferences() {
    return QStringLiteral(
        "select table_name,constraint_name,r_constraint_name from dba_constraints where owner in ('PLOM','DIRERU') "
        "and status='DISABLED' and  constraint_type='R' order by table_name");
}

inline QString executedScripts() {
    return QStringLiteral("select script_name from orvi_util.orvi_exs  group by script_name order by script_name desc");
}

inline QString applicationTables() {
    return QStringLiteral("select owner,table_name from dba_tables where owner in ('PLOM','DIRERU')  order by table_name");
}

// The names are quoted as the dictionary holds them, so that a mixed-case table is counted too.
inline QString rowCount(const QString& owner, const QString& table) {
    return QStringLiteral("select count(*) stevec from ") + dbaccess::quotedName(owner, table);
}

} // namespace maintenance::queries

// The statements of the table-count window: an owner's tables, their row counts, their last DDL times, the total of the application's schemas.
#pragma once

#include "access/OracleName.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace deployment::queries {

// quTmp: the owner's tables (:owner), with a prefix (:prefix, a LIKE pattern) when one is given.
inline QString ownerTables(bool withPrefix) {
    return QStringLiteral("select table_name from all_tables where owner=:owner")
        + (withPrefix ? QStringLiteral(" and table_name like :prefix") : QString()) + QStringLiteral(" order by table_name");
}

// quTmp1: the rows of one table, named as quoted identifiers from the dictionary; none for a
// name that cannot be quoted (it holds a double quote).
inline std::optional<QString> countRows(const QString& owner, const QString& table) {
    if (owner.contains(u'"') || table.contains(u'"'))
        return std::nullopt;
    return QStringLiteral("select count(*) stevec from ") + dbaccess::quotedName(owner, table);
}

// quTmp: the owner's tables (:owner, :prefix as above), the most recent DDL first.
inline QString lastUpdates(bool withPrefix) {
    return QStringLiteral("select object_name,timestamp cas from all_OBJECTS where object_type='TABLE' and owner=:owner")
        + (withPrefix ? QStringLiteral(" and object_name like :prefix") : QString())
        + QStringLiteral("  order by timestamp desc");
}

// quVseh: every table of PLOM and DIRERU counted through DBMS_SQL; :retTabel is the number of
// tables, :retVseh the sum of their rows. A table whose count fails adds no rows.
inline QStringList allRows() {
    return {QStringLiteral("DECLARE"),
            QStringLiteral("  vCursor INTEGER;"),
            QStringLiteral("  vCount  NUMBER;"),
            QStringLiteral("  vTables NUMBER := 0;"),
            QStringLiteral("  vRows   NUMBER := 0;"),
            QStringLiteral("  vIgnore INTEGER;"),
            QStringLiteral("BEGIN"),
            QStringLiteral("  FOR t IN (SELECT owner, table_name FROM dba_tables WHERE owner IN ('PLOM','DIRERU')) LOOP"),
            QStringLiteral("    vTables := vTables + 1;"),
            QStringLiteral("    IF INSTR(t.owner || t.table_name, '\"') = 0 THEN"),
            QStringLiteral("      vCursor := DBMS_SQL.OPEN_CURSOR;"),
            QStringLiteral("      BEGIN"),
            QStringLiteral("        DBMS_SQL.PARSE(vCursor, 'select count(*) from \"' || t.owner || '\".\"' || t.table_name || '\"',"
                           " DBMS_SQL.NATIVE);"),
            QStringLiteral("        DBMS_SQL.DEFINE_COLUMN(vCursor, 1, vCount);"),
            QStringLiteral("        vIgnore := DBMS_SQL.EXECUTE(vCursor);"),
            QStringLiteral("        IF DBMS_SQL.FETCH_ROWS(vCursor) > 0 THEN"),
            QStringLiteral("          DBMS_SQL.COLUMN_VALUE(vCursor, 1, vCount);"),
            QStringLiteral("          vRows := vRows + vCount;"),
            QStringLiteral("        END IF;"),
            QStringLiteral("      EXCEPTION"),
            QStringLiteral("        WHEN OTHERS THEN"),
            QStringLiteral("          NULL;"),
            QStringLiteral("      END;"),
            QStringLiteral("      DBMS_SQL.CLOSE_CURSOR(vCursor);"),
            QStringLiteral("    END IF;"),
            QStringLiteral("  END LOOP;"),
            QStringLiteral("  :retTabel := vTables;"),
            QStringLiteral("  :retVseh := vRows;"),
            QStringLiteral("END;")};
}

} // namespace deployment::queries

// The statements of the disabled-references, table-repair and structure-validation windows.
#pragma once

#include "access/OracleName.h"

#include <QString>
#include <QStringList>

namespace maintenance::queries {

// --- Disabled references ------------------------------------------------------------------------

// The disabled foreign keys of an owner (of every owner when :upor is empty), with the owners of
// the key and of the key it references.
inline QStringList disabledKeys() {
    return {QStringLiteral("select table_name,constraint_name,r_constraint_name,owner,r_owner"),
            QStringLiteral(" from all_constraints"),
            QStringLiteral("where (:upor is null or owner=:upor) and status='DISABLED' and constraint_type='R'"),
            QStringLiteral("order by table_name")};
}

inline QStringList keyColumns() {
    return {QStringLiteral("select column_name,position  from ALL_CONS_COLUMNS"),
            QStringLiteral("where owner=:upor  and constraint_name=:cons_name"), QStringLiteral("order by position")};
}

// The referenced key's index columns, in key order: the n-th pairs with the key's n-th column.
inline QStringList referencedColumns() {
    return {QStringLiteral("select table_name,column_name from all_ind_columns "),
            QStringLiteral("  where index_owner=:upor and index_name=:idxName"),
            QStringLiteral("  order by column_position")};
}

// The names as the dictionary holds them.
inline QString enableKey(const QString& owner, const QString& table, const QString& key) {
    return QStringLiteral("alter table ") + dbaccess::quotedName(owner, table) + QStringLiteral(" ENABLE constraint ") +
           dbaccess::quotedName(key);
}

// --- Table repair -------------------------------------------------------------------------------

inline QStringList keyIndex() {
    return {QStringLiteral("select * from  all_INDEXES where owner=:lastnik and table_name=:tabela "),
            QStringLiteral(" and  (index_name like 'PK_%' or index_name like '%_PK')")};
}

inline QStringList keyIndexColumns() {
    return {QStringLiteral("select * from  ALL_IND_COLUMNS where index_owner=:lastnik and index_name=:konstraint"),
            QStringLiteral("order by column_position")};
}

// The repair and orphan-key tables of DBMS_REPAIR, created for SYS (in SYS's schema).
inline QString adminTables() {
    return QStringLiteral("BEGIN    Dbms_Repair.Admin_Tables (    table_name => 'REPAIR_TABLE',    table_type => "
                          "Dbms_Repair.Repair_Table,    action => Dbms_Repair.Create_Action,    tablespace => 'USERS');  "
                          "Dbms_Repair.Admin_Tables (    table_name => 'ORPHAN_KEY_TABLE',    table_type => "
                          "Dbms_Repair.Orphan_Table,    action => Dbms_Repair.Create_Action,    tablespace => 'USERS');END;");
}

// Marks the blocks CHECK_OBJECT recorded; the number marked goes to `countBind`.
inline QStringList fixCorruptBlocks(const QString& countBind) {
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  Dbms_Repair.Fix_Corrupt_Blocks ("),
            QStringLiteral("    schema_name => :upor,"),
            QStringLiteral("    object_name => :tabela,"),
            QStringLiteral("    object_type => Dbms_Repair.Table_Object,"),
            QStringLiteral("    repair_table_name => 'REPAIR_TABLE',"),
            QStringLiteral("    fix_count => :") + countBind + QStringLiteral(");"),
            QStringLiteral("END;")};
}

// Records the table's damaged blocks in REPAIR_TABLE; their number goes to :napak. (Marking them
// belongs to the FIX button alone.)
inline QStringList findErrorRepair() {
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  Dbms_Repair.Check_Object ("),
            QStringLiteral("    schema_name => :upor,"),
            QStringLiteral("    object_name => :tabela,"),
            QStringLiteral("    object_type => Dbms_Repair.Table_Object,"),
            QStringLiteral("    repair_table_name => 'REPAIR_TABLE',"),
            QStringLiteral("    corrupt_count => :napak);"),
            QStringLiteral("END;")};
}

inline QStringList freelists() {
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  Dbms_Repair.Rebuild_Freelists ("),
            QStringLiteral("    schema_name => :upor,"),
            QStringLiteral("    object_name => :tabela,"),
            QStringLiteral("    object_type => Dbms_Repair.Table_Object);"),
            QStringLiteral("END;")};
}

inline QStringList skipCorruptBlocks() {
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  Dbms_Repair.Skip_Corrupt_Blocks ("),
            QStringLiteral("    schema_name => :upor,"),
            QStringLiteral("    object_name => :tabela,"),
            QStringLiteral("    object_type => Dbms_Repair.Table_Object,"),
            QStringLiteral("    flags => Dbms_Repair.Skip_Flag);"),
            QStringLiteral("END;")};
}

// --- Structure validation -----------------------------------------------------------------------

inline QString truncateInvalidRows() { return QStringLiteral("truncate table invalid_rows"); }

inline QString createInvalidRows() {
    return QStringLiteral(" create table INVALID_ROWS (  owner_name         varchar2(30),  table_name         "
                          "varchar2(30),  partition_name     varchar2(30),  subpartition_name  varchar2(30),  "
                          "head_rowid         rowid,  analyze_timestamp  date )");
}

inline QStringList tables() {
    return {QStringLiteral("select table_name from all_tables"),
            QStringLiteral("where owner=:upor and table_name like :tabFilter")};
}

// An owner without tables and an owner that does not exist both give an empty list; only the
// second is a mistake.
inline QStringList ownerExists() {
    return {QStringLiteral("select count(*) NUM from all_users"), QStringLiteral("where username=:upor")};
}

inline QString invalidRows() { return QStringLiteral("select * from invalid_rows"); }

// The names as the dictionary holds them.
inline QString analyzeTable(const QString& owner, const QString& table, bool cascade) {
    return QStringLiteral("ANALYZE TABLE ") + dbaccess::quotedName(owner, table) + QStringLiteral(" VALIDATE STRUCTURE ") +
           (cascade ? QStringLiteral(" CASCADE") : QString());
}

} // namespace maintenance::queries

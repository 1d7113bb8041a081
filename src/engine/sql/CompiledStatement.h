// The result of compiling one Oracle SQL statement: SQLite SQL to run, and what the
// executor must know to run it the Oracle way.
#pragma once

#include "engine/Cursor.h"
#include "engine/Binds.h"
#include "engine/ExecResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sql {

enum class Verb {
    Select, Insert, Update, Delete, Merge,
    Ddl,            // executed by engine/ddl, not as SQLite text
    SessionControl, // ALTER SESSION, SET TRANSACTION
    SystemControl,  // ALTER SYSTEM
    Commit, Rollback, Savepoint,
    PlSqlBlock,     // anonymous block or CALL
};

// One SQLite parameter: which bind (by name) or which generated value fills it.
struct Parameter {
    std::string bindName;        // upper-cased bind name
    OraType expectedType = OraType::Unknown;  // the type the context wants (conversions applied)
};

// DML on a table or view with triggers, taken apart so that the server can fire the triggers
// around each row. Column values come in the target's column order.
struct RowPlan {
    // The rows the statement touches, read before any changes; its parameters are the
    // statement's own. INSERT: the new values. UPDATE: rowid, old values, new values.
    // DELETE: rowid, old values. (A view gives NULL for the rowid.)
    std::string rowsSql;
    // One row's change: INSERT binds the new values as ?1..?n; UPDATE the new values and the
    // rowid as ?n+1; DELETE the rowid as ?1. Empty for a view (INSTEAD OF triggers do the work).
    std::string applySql;
    // RETURNING ... INTO: the values for the row whose rowid is the parameter after the statement's.
    std::string returningSql;
    std::vector<std::string> columns;      // the target's columns
    std::vector<std::string> setColumns;   // UPDATE: the columns of its SET clause (UPDATE OF)
    bool view = false;
    bool singleRowInsert = false;          // INSERT ... VALUES: the table is not mutating
};

// LOG ERRORS: a row the statement cannot change is written to an error logging table instead,
// until more rows failed than the reject limit allows.
struct ErrorLog {
    // ?1 the error number, ?2 its message, ?3 the row's ROWID, ?4 I, U or D, ?5 the tag, then
    // ?6 ... the row plan's column values (the new ones; a DELETE's old ones)
    std::string insertSql;
    std::string tagSql;     // a query of the tag over the statement's parameters; empty: none
    std::string limitSql;   // a query of the reject limit likewise; empty: UNLIMITED
};

struct CompiledStatement {
    Verb verb = Verb::Select;
    StatementKind kind = StatementKind::Query;
    std::string sqliteSql;                 // uses ?1, ?2 ... in `parameters` order
    std::shared_ptr<const ErrorLog> errorLog;   // LOG ERRORS (with a rowPlan to run it by)
    std::vector<Parameter> parameters;
    std::vector<ColumnDescription> columns;    // queries: the described result
    std::vector<std::int64_t> referencedObjects; // OBJ# of every object the statement reads or writes

    // DML: the target table (undo, locks, triggers)
    std::optional<std::int64_t> targetObject;
    // DML on a table whose integer key is SQLite's rowid: the key's constraint (OWNER.NAME),
    // named by ORA-00001 when SQLite refuses a row for its key.
    std::string rowidKeyConstraint;
    // DML that touches one row it names (sql/ShortStatement.h) runs inside the group of all
    // sessions' work, uninterrupted; any other runs alone and may be interrupted.
    bool shortStatement = false;
    // Undoing a statement needs a savepoint, except a short one: the changes it recorded (the
    // one row it names, and what SQLite's own key checks did) say what to undo.
    bool needsSavepoint = true;
    // The statement changes no table but its target (no triggers, no cascading keys).
    bool onlyTarget = false;
    // SELECT ... FOR UPDATE: the tables whose rows are locked and the hidden result columns
    // (indexes into the SQLite result, after `columns`) that carry their row ids.
    bool forUpdate = false;
    bool nowait = false;
    std::vector<std::pair<std::int64_t, int>> lockRowidColumns;
    // INSERT/UPDATE/DELETE ... RETURNING expr INTO :b: the bind names, in order; the SQLite
    // statement then returns those values (SQLite RETURNING).
    std::vector<std::string> returningInto;
    // Database links the statement reaches (a query over a link opens a transaction).
    std::vector<std::string> links;
    // DML on a table or view with triggers.
    std::shared_ptr<const RowPlan> rowPlan;
    // MERGE: the statements it runs, in order, as one statement (its own SQLite text is empty).
    std::vector<std::shared_ptr<const CompiledStatement>> parts;
};

} // namespace engine::sql

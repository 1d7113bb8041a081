// DML on a table or view with triggers, run row by row: statement triggers around it, row
// triggers around each row's change, INSTEAD OF triggers in place of it.
#pragma once

#include "engine/Binds.h"
#include "engine/plsql/CompiledUnit.h"
#include "engine/plsql/Runtime.h"
#include "engine/sql/CompiledStatement.h"

#include <memory>
#include <vector>

namespace engine::server {
class RowRejects;
}

namespace engine::plsql {

class SessionEnvironment;

class TriggeredDml {
public:
    // With `rejects` (LOG ERRORS), each row is changed with its row triggers under a savepoint of
    // its own, and a row that fails there is undone and passed to `rejects`.
    TriggeredDml(SessionEnvironment& env, const sql::CompiledStatement& statement, server::RowRejects* rejects = nullptr)
        : env_(env), statement_(statement), plan_(*statement.rowPlan), rejects_(rejects) {}

    // False when no enabled trigger applies to the statement. Throws the first error (with
    // `rejects`, that of a statement trigger or of the row past the reject limit); what the
    // statement and its triggers changed is then undone by the caller's statement savepoint.
    bool run(BindSet& binds, long long& rows, std::vector<std::vector<Value>>& returned);

private:
    struct Trigger {
        std::shared_ptr<const CompiledUnit> unit;
        bool before = false, instead = false, row = false;
        // A compound trigger fires at all four points; its declarations live for this statement.
        bool compound = false;
        std::shared_ptr<Frame> state;
    };
    void collect();
    // `rowid`: the row's SQLite rowid (NULL before an INSERT has written it), for :NEW.ROWID and :OLD.ROWID
    void fire(bool before, bool row, bool instead, std::vector<Value>* newRow, std::vector<Value>* oldRow,
              const Value& rowid = Value());
    void applyRows(const std::vector<std::vector<Value>>& rows, BindSet& binds, long long& count,
                   std::vector<std::vector<Value>>& returned);

    SessionEnvironment& env_;
    const sql::CompiledStatement& statement_;
    const sql::RowPlan& plan_;
    server::RowRejects* rejects_;
    char event_ = 'I';
    std::vector<Trigger> triggers_;
};

} // namespace engine::plsql

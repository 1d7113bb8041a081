// One logged-on session of the embedded database: statements, transaction, break, server output.
#pragma once

#include "engine/Binds.h"
#include "engine/Cursor.h"
#include "engine/ExecResult.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Database;
namespace server { class SessionState; class DatabaseState; }

class Session {
public:
    ~Session();   // logs off: rolls back what is not committed and releases locks

    const std::string& user() const;       // the logon user, upper-cased
    int sessionId() const;                 // SID
    Database& database();

    // Runs one SQL statement or PL/SQL block. Binds are matched by name; OUT values come back
    // in `binds`. Throws OraError with the offset of the failing token where there is one.
    ExecResult execute(std::string_view text, BindSet& binds);

    // What kind of statement the text is, from its first words.
    static StatementKind classify(std::string_view text);

    // The columns a query would return, without running it.
    std::vector<ColumnDescription> describe(std::string_view text, BindSet& binds);

    void commit();
    void rollback();
    bool inTransaction() const;

    // Interrupts the running call of this session, which then fails with ORA-01013.
    // Safe from any thread; a no-op when nothing runs.
    void requestBreak();

    // DBMS_OUTPUT as the client sees it.
    void enableOutput(int bufferSize);
    void disableOutput();
    bool getOutputLine(std::string& line);   // false when no line is left

    server::SessionState& state();

private:
    friend class Database;
    friend class server::DatabaseState;   // creates the sessions it keeps
    explicit Session(std::unique_ptr<server::SessionState> state);
    std::unique_ptr<server::SessionState> state_;
};

} // namespace engine

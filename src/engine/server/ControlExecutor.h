// Carries out the statements the server answers itself (see ControlStatement).
#pragma once

#include "engine/server/ControlStatement.h"

namespace engine::server {

class DatabaseState;
class SessionState;

class ControlExecutor {
public:
    ControlExecutor(DatabaseState& db, SessionState& session) : db_(db), session_(session) {}
    // The caller holds the session's call, not the statement lock.
    void run(const ControlStatement& statement);

private:
    void lockTable(const ControlStatement& statement);
    void alterSession(const Setting& setting);
    void alterSystemSet(const Setting& setting);
    void setRestricted(bool on);
    void requireAlterSystem();

    DatabaseState& db_;
    SessionState& session_;
};

} // namespace engine::server

// A session's public face: each call is serialized, runs through the server's executor, and
// reports every failure as an OraError.
#include "engine/Session.h"

#include "engine/OraError.h"
#include "engine/server/CallScope.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/QueryCursor.h"
#include "engine/server/SessionState.h"
#include "engine/server/StatementExecutor.h"
#include "engine/server/Transaction.h"
#include "engine/sql/StatementClassifier.h"

namespace engine {

using server::CallScope;

namespace {

// Errors that are not Oracle errors are the engine's own faults; they still reach the
// client as one, never as a crash or a silent failure.
template <class Work>
auto guarded(Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const OraError&) {
        throw;
    } catch (const std::exception& e) {
        throw OraError(600, std::string("ORA-00600: internal error code, arguments: [engine], [") + e.what() + "]");
    }
}

} // namespace

Session::Session(std::unique_ptr<server::SessionState> state) : state_(std::move(state)) {}

Session::~Session() {
    auto& s = *state_;
    {
        std::lock_guard lock(s.callMutex);
        for (auto* cursor : std::vector<server::QueryCursor*>(s.openCursors.begin(), s.openCursors.end())) cursor->detach();
        s.openCursors.clear();
        try {
            server::Transaction::rollback(s.db, s);
        } catch (const std::exception&) {
            // The undo rows stay in the file; the next open of the database applies them.
        }
    }
    s.db.sessionEnded(s);
    // Last: this may close the database.
    auto database = std::move(s.keepOpen);
    state_.reset();
}

const std::string& Session::user() const { return state_->user; }
int Session::sessionId() const { return state_->sid; }
Database& Session::database() { return state_->database; }
server::SessionState& Session::state() { return *state_; }

ExecResult Session::execute(std::string_view text, BindSet& binds) {
    CallScope call(*state_);
    return guarded([&] { return server::StatementExecutor(state_->db, *state_).execute(text, binds); });
}

std::vector<ColumnDescription> Session::describe(std::string_view text, BindSet& binds) {
    CallScope call(*state_);
    return guarded([&] { return server::StatementExecutor(state_->db, *state_).describe(text, binds); });
}

StatementKind Session::classify(std::string_view text) { return sql::classifyStatement(text); }

void Session::commit() {
    CallScope call(*state_);
    guarded([&] { server::Transaction::commit(state_->db, *state_); });
}

void Session::rollback() {
    CallScope call(*state_);
    guarded([&] { server::Transaction::rollback(state_->db, *state_); });
}

bool Session::inTransaction() const { return state_->inTransaction; }

void Session::requestBreak() {
    if (!state_->callActive.load()) return;
    state_->breakRequested = true;
    state_->db.locks().wake();
}

void Session::enableOutput(int bufferSize) {
    std::lock_guard lock(state_->callMutex);
    state_->output.enable(bufferSize);
}

void Session::disableOutput() {
    std::lock_guard lock(state_->callMutex);
    state_->output.disable();
}

bool Session::getOutputLine(std::string& line) {
    std::lock_guard lock(state_->callMutex);
    return state_->output.getLine(line);
}

} // namespace engine

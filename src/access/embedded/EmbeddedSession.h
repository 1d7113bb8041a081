// The embedded back end of a session: one engine session on a database file of this process.
#pragma once

#include "access/OpenCursors.h"
#include "access/SessionBackend.h"
#include "access/embedded/ResultShapeCache.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <vector>

namespace engine {
class Cursor;
class Server;
class Database;
class Session;
}

namespace dbaccess {

class EmbeddedCursor;

class EmbeddedSession : public SessionBackend {
public:
    // `path` is the database file; it is created and seeded at logon when missing.
    EmbeddedSession(engine::Server& server, const QString& path);
    ~EmbeddedSession() override;

    void logon(const QString& user, const QString& password, LogonMode mode,
               const ClientIdentity& client) override;
    void logoff() override;

    ExecOutcome execute(const QString& text, VariableList& variables, StatementShape& shape) override;
    QList<FieldDef> describe(const QString& text, VariableList& variables) override;
    StatementKind classify(const QString& text) const override;

    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void requestBreak() override;

    void enableOutput(int bufferSize) override;
    void disableOutput() override;
    bool getOutputLine(QString& line) override;

private:
    engine::Session& session() const;
    // A client cursor over `cursor`, closed by logoff if the caller still holds it then.
    std::shared_ptr<EmbeddedCursor> track(std::shared_ptr<engine::Cursor> cursor);

    engine::Server& server_;
    QString path_;
    std::shared_ptr<engine::Database> database_;
    // Written only at logon and logoff (under the session's call lock); the mutex lets a break
    // from another thread read it safely.
    mutable std::mutex sessionMutex_;
    std::unique_ptr<engine::Session> session_;
    // Cursors handed out, so that logoff can close them before the engine session goes.
    OpenCursors<EmbeddedCursor> cursors_;
    embedded::ResultShapeCache shapes_;
};

} // namespace dbaccess

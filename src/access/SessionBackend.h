// What a back end (embedded database or Oracle client library) provides for one session.
#pragma once

#include "access/ClientIdentity.h"
#include "access/CursorBackend.h"
#include "access/LogonMode.h"
#include "access/StatementKind.h"
#include "access/StatementShape.h"
#include "access/VariableList.h"

#include <QString>

#include <memory>

namespace dbaccess {

struct ExecOutcome {
    StatementKind kind = StatementKind::Unknown;
    qint64 rowsProcessed = 0;
    std::shared_ptr<CursorBackend> cursor;   // the rows of a query; null for other statements
};

// Every call throws OracleError. The Session in front of it serializes the calls, except
// requestBreak(), which any thread may call at any moment.
class SessionBackend {
public:
    virtual ~SessionBackend() = default;

    virtual void logon(const QString& user, const QString& password, LogonMode mode,
                       const ClientIdentity& client) = 0;
    // Rolls back, ends the session and closes every cursor it handed out.
    virtual void logoff() = 0;

    // Runs one statement or block. OUT values (and opened REF CURSORs) come back in `variables`.
    // What `shape` already holds of the text is taken as known; what it lacks and the back end
    // learns is written into it.
    virtual ExecOutcome execute(const QString& text, VariableList& variables, StatementShape& shape) = 0;
    virtual QList<FieldDef> describe(const QString& text, VariableList& variables) = 0;
    virtual StatementKind classify(const QString& text) const = 0;

    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    virtual void requestBreak() = 0;

    virtual void enableOutput(int bufferSize) = 0;
    virtual void disableOutput() = 0;
    virtual bool getOutputLine(QString& line) = 0;   // false when no line is left
};

} // namespace dbaccess

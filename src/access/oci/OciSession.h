// The Oracle client library back end of a session; until the library is loaded, every logon fails.
#pragma once

#include "access/SessionBackend.h"

namespace dbaccess {

// Answers what a client without a resolvable service name answers: the connect identifier is
// unknown. Loading the client library and talking to a server come later behind the same
// interface; nothing outside this folder changes then.
class OciSession : public SessionBackend {
public:
    explicit OciSession(const QString& connectString);

    void logon(const QString& user, const QString& password, LogonMode mode,
               const ClientIdentity& client) override;
    void logoff() override {}

    ExecOutcome execute(const QString& text, VariableList& variables) override;
    QList<FieldDef> describe(const QString& text, VariableList& variables) override;
    StatementKind classify(const QString& text) const override;

    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return false; }
    void requestBreak() override {}

    void enableOutput(int bufferSize) override;
    void disableOutput() override;
    bool getOutputLine(QString& line) override;

private:
    [[noreturn]] static void notConnected();

    QString connectString_;
};

} // namespace dbaccess

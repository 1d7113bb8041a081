// Oracle client library back end, before the library is loaded.
#include "access/oci/OciSession.h"

#include "access/OracleError.h"

namespace dbaccess {

OciSession::OciSession(const QString& connectString) : connectString_(connectString) {}

void OciSession::logon(const QString&, const QString&, LogonMode, const ClientIdentity&) {
    throw OracleError::fromCode(12154, QStringLiteral("TNS:could not resolve the connect identifier specified"));
}

void OciSession::notConnected() {
    throw OracleError::fromCode(3114, QStringLiteral("not connected to ORACLE"));
}

ExecOutcome OciSession::execute(const QString&, VariableList&) {
    notConnected();
}

QList<FieldDef> OciSession::describe(const QString&, VariableList&) {
    notConnected();
}

StatementKind OciSession::classify(const QString&) const {
    // The kind comes from the server's parse (OCI_ATTR_STMT_TYPE), so it needs a connection.
    notConnected();
}

void OciSession::commit() {
    notConnected();
}

void OciSession::rollback() {
    notConnected();
}

void OciSession::enableOutput(int) {
    notConnected();
}

void OciSession::disableOutput() {
    notConnected();
}

bool OciSession::getOutputLine(QString&) {
    notConnected();
}

} // namespace dbaccess

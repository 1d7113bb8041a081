// Oracle client library back end: statements with binds, cursors, transactions and server output.
#include "access/oci/OciSession.h"

#include "access/Environment.h"
#include "access/OracleError.h"
#include "access/oci/OciBindings.h"
#include "access/oci/OciConnection.h"
#include "access/oci/OciStatement.h"

namespace dbaccess {

namespace {

// Rows the server sends ahead with the execution of a query and with each fetch.
constexpr ub4 kPrefetchRows = 256;
// DBMS_OUTPUT lines are at most this long.
constexpr int kOutputLineBytes = 32767;

// The bind name buffer_size matches the variable enableOutput declares.
const QString kEnableOutput = QStringLiteral("begin dbms_output.enable(:buffer_size); end;");
const QString kDisableOutput = QStringLiteral("begin dbms_output.disable; end;");
// The :line and :status binds match the variables of the single-line path in fetchOutputLines.
const QString kGetLine = QStringLiteral("begin dbms_output.get_line(:line, :status); end;");
// Lines one GET_LINES call takes; each comes back through a bind of its own, so that a batch
// costs one round trip and no array binds.
constexpr int kOutputBatch = 16;
// Together with kUnimplemented, these are the errors that mean the server refused the GET_LINES
// block.
constexpr int kPlSqlCompileError = 6550;
constexpr int kUnimplemented = 3001;

// Names are one-based: i = 0 gives "line1", matching lines(1) in the block.
QString lineName(int i) {
    return QStringLiteral("line%1").arg(i + 1);
}

// n goes in as the number of lines wanted and comes back as the number got. Each "if n > i"
// assigns bind line(i+1) only when that line came; for i = 0 the text reads "if n > 0 then :line1
// := lines(1); end if;".
QString getLinesBlock() {
    QString block = QStringLiteral("declare lines dbms_output.chararr; n integer := :wanted; "
                                   "begin dbms_output.get_lines(lines, n); :got := n;");
    for (int i = 0; i < kOutputBatch; ++i)
        block += QStringLiteral(" if n > %1 then :%2 := lines(%3); end if;").arg(i).arg(lineName(i)).arg(i + 1);
    return block + QStringLiteral(" end;");
}

} // namespace

// Only stores its arguments; nothing reaches the server until logon.
OciSession::OciSession(Environment& environment, const QString& connectString)
    : environment_(environment), connectString_(connectString) {}

OciSession::~OciSession() {
    // The same path as an explicit logoff, so cursors and the connection go in the same order.
    logoff();
}

void OciSession::logon(const QString& user, const QString& password, LogonMode mode, const ClientIdentity&) {
    // The connection is built before the lock is taken, so a slow or failing logon never holds
    // connectionMutex_. A throw leaves the previous connection_ in place.
    auto connection = std::make_shared<oci::OciConnection>(environment_.oracleClient(), connectString_, user,
                                                           password, mode);
    std::lock_guard guard(connectionMutex_);
    connection_ = std::move(connection);
    // Per-session state starts over; GET_LINES is tried again, since the new server may accept it.
    changedSinceCommit_ = false;
    outputLines_.clear();
    getLinesRefused_ = false;
}

void OciSession::logoff() {
    // Cursors close first, because their statements belong to the connection released below.
    cursors_.closeAll();
    std::shared_ptr<oci::OciConnection> connection;
    {
        std::lock_guard guard(connectionMutex_);
        // Moved out under the lock, so requestBreak sees no connection from here on, while the
        // rollback and logoff then run outside the lock.
        connection = std::move(connection_);
    }
    // Rolls back and ends the session as the last reference goes.
    connection.reset();
}

oci::OciConnection& OciSession::connection() const {
    if (!connection_)
        throw OracleError::fromCode(3114, QStringLiteral("not connected to ORACLE"));
    return *connection_;
}

std::shared_ptr<OciCursor> OciSession::track(std::unique_ptr<oci::OciStatement> statement,
                                             std::unique_ptr<oci::OciBindings> binds) {
    // The OciCursor constructor throws for unfetchable column types; then nothing is added to
    // cursors_.
    auto cursor = std::make_shared<OciCursor>(std::move(statement), std::move(binds));
    cursors_.add(cursor);
    return cursor;
}

ExecOutcome OciSession::execute(const QString& text, VariableList& variables, StatementShape& shape) {
    // changedSinceCommit_ is only the fallback for inTransaction when the client cannot report the
    // transaction state. Queries leave the flag as it was.
    ExecOutcome outcome = run(text, variables, shape);
    // DDL commits what went before; DML and blocks may leave changes open.
    if (outcome.kind == StatementKind::Ddl)
        changedSinceCommit_ = false;
    else if (outcome.kind == StatementKind::Dml || outcome.kind == StatementKind::PlSql)
        changedSinceCommit_ = true;
    return outcome;
}

ExecOutcome OciSession::run(const QString& text, VariableList& variables) {
    // A fresh shape, so the kind comes from the statement type; it serves the output helpers,
    // which go through run and not execute.
    StatementShape shape;
    return run(text, variables, shape);
}

ExecOutcome OciSession::run(const QString& text, VariableList& variables, StatementShape& shape) {
    auto statement = oci::OciStatement::prepare(connection(), text);
    // A kind the caller already knows wins over the one taken from the statement type.
    if (shape.kind == StatementKind::Unknown)
        shape.kind = oci::statementKind(statement->type());
    ExecOutcome outcome;
    outcome.kind = shape.kind;
    auto binds = std::make_unique<oci::OciBindings>(*statement, variables, shape);
    // A query runs with 0 iterations, so no rows come back here. The statement and its binds move
    // into the cursor together, so the binds live as long as the fetches.
    if (outcome.kind == StatementKind::Query) {
        statement->setPrefetchRows(kPrefetchRows);
        statement->execute(0);
        outcome.cursor = track(std::move(statement), std::move(binds));
        return outcome;
    }
    // Other statements run exactly once, and only DML reports a row count.
    statement->execute(1);
    if (outcome.kind == StatementKind::Dml)
        outcome.rowsProcessed = statement->rowCount();
    // readBack turns each REF CURSOR a block opened into a tracked cursor, through the factory
    // given here.
    binds->readBack(variables, [this](std::unique_ptr<oci::OciStatement> opened) -> std::shared_ptr<CursorBackend> {
        try {
            return track(std::move(opened), nullptr);
        } catch (const OracleError&) {
            return nullptr;   // the block left the cursor closed: there is nothing to describe
        }
    });
    return outcome;
}

QList<FieldDef> OciSession::describe(const QString& text, VariableList&) {
    auto statement = oci::OciStatement::prepare(connection(), text);
    if (oci::statementKind(statement->type()) != StatementKind::Query)
        return {};
    // A describe-only execution gives the columns without running the query. The variables are
    // never bound, and non-queries get an empty list.
    statement->execute(0, oci::kDescribeOnly);
    QList<FieldDef> fields;
    for (const oci::ColumnAttributes& column : statement->columns())
        fields << oci::fieldDef(column);
    return fields;
}

StatementKind OciSession::classify(const QString& text) const {
    // Prepares only; the statement is dropped as soon as its type is read.
    return oci::statementKind(oci::OciStatement::prepare(connection(), text)->type());
}

void OciSession::commit() {
    // The flag is cleared only after the server call succeeds; a throw leaves it set.
    connection().commit();
    changedSinceCommit_ = false;
}

void OciSession::rollback() {
    connection().rollback();
    changedSinceCommit_ = false;
}

bool OciSession::inTransaction() const {
    if (!connection_)
        return false;
    // The server's own answer comes first; changedSinceCommit_ counts only when that answer is
    // nullopt.
    return connection_->transactionInProgress().value_or(changedSinceCommit_);
}

void OciSession::requestBreak() {
    std::shared_ptr<oci::OciConnection> connection;
    {
        std::lock_guard guard(connectionMutex_);
        // A copy taken under the lock keeps the connection alive through the break even if logoff
        // runs meanwhile, and the break is sent without holding connectionMutex_.
        connection = connection_;
    }
    if (connection)
        connection->requestBreak();
}

void OciSession::enableOutput(int bufferSize) {
    VariableList variables;
    variables.declare(QStringLiteral("buffer_size"), VariableType::Integer).value = bufferSize;
    run(kEnableOutput, variables);
}

void OciSession::disableOutput() {
    VariableList variables;
    run(kDisableOutput, variables);
    // Lines already queued on the client side are dropped as well.
    outputLines_.clear();
}

bool OciSession::getOutputLine(QString& line) {
    // The server is asked again only when the queue is empty; with nothing left, the line is
    // cleared and false returned.
    if (outputLines_.empty() && !fetchOutputLines()) {
        line.clear();
        return false;
    }
    line = outputLines_.front();
    outputLines_.pop_front();
    return true;
}

bool OciSession::fetchOutputLines() {
    if (!getLinesRefused_) {
        VariableList variables;
        variables.declare(QStringLiteral("wanted"), VariableType::Integer).value = kOutputBatch;
        variables.declare(QStringLiteral("got"), VariableType::Integer);
        for (int i = 0; i < kOutputBatch; ++i)
            variables.declare(lineName(i), VariableType::PlSqlString, kOutputLineBytes);
        try {
            run(getLinesBlock(), variables);
            // The count is also capped at kOutputBatch, so an unexpected count never reads an
            // undeclared bind name.
            const int got = static_cast<int>(variables.get(QStringLiteral("got")).value.toLongLong());
            for (int i = 0; i < got && i < kOutputBatch; ++i)
                outputLines_.push_back(variables.get(lineName(i)).value.toString());
            // False when the server had no lines at all.
            return !outputLines_.empty();
        } catch (const OracleError& error) {
            // A server without GET_LINES (or its CHARARR type) refuses the block before it runs,
            // so no line is lost: from then on the session reads a line a call.
            if (error.code() != kPlSqlCompileError && error.code() != kUnimplemented)
                throw;
            // Remembered until the next logon, so later calls go straight to the single-line path.
            getLinesRefused_ = true;
        }
    }
    VariableList variables;
    variables.declare(QStringLiteral("line"), VariableType::PlSqlString, kOutputLineBytes);
    variables.declare(QStringLiteral("status"), VariableType::Integer);
    run(kGetLine, variables);
    // A non-zero status means the buffer holds no more lines; the line bind is then not read.
    if (variables.get(QStringLiteral("status")).value.toLongLong() != 0)
        return false;
    outputLines_.push_back(variables.get(QStringLiteral("line")).value.toString());
    return true;
}

} // namespace dbaccess

// Embedded back end: statements, binds and session calls against the engine.
#include "access/embedded/EmbeddedSession.h"

#include "access/embedded/EmbeddedCursor.h"
#include "access/embedded/EmbeddedTypes.h"
#include "engine/Database.h"
#include "engine/Session.h"


namespace dbaccess {

namespace {

// Copies the declared variables into the engine's bind set; `positions` receives the position of
// each variable's bind, so that OUT values are read back without looking names up again.
engine::BindSet toBinds(const VariableList& variables, std::vector<std::size_t>& positions) {
    engine::BindSet binds;
    binds.all().reserve(variables.all().size());
    positions.clear();
    positions.reserve(variables.all().size());
    for (const Variable& v : variables.all()) {
        engine::BindVariable& b = binds.declare(v.name.toStdString(), embedded::engineType(v.type), v.size);
        b.value = embedded::engineValue(v);
        positions.push_back(static_cast<std::size_t>(&b - binds.all().data()));
    }
    return binds;
}

// Runs a session call whose engine error names no place in a statement.
template <class Call>
auto translated(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const engine::OraError& error) {
        throw embedded::oracleError(error);
    }
}

} // namespace

EmbeddedSession::EmbeddedSession(engine::Server& server, const QString& path) : server_(server), path_(path) {}

EmbeddedSession::~EmbeddedSession() {
    logoff();
}

void EmbeddedSession::logon(const QString& user, const QString& password, LogonMode mode,
                            const ClientIdentity& client) {
    try {
        std::shared_ptr<engine::Database> database = server_.open(path_.toStdString());
        engine::ClientInfo info{client.osUser.toStdString(), client.terminal.toStdString(),
                                client.program.toStdString()};
        std::unique_ptr<engine::Session> session = database->logon(
            user.toStdString(), password.toStdString(),
            mode == LogonMode::SysDba ? engine::LogonMode::SysDba : engine::LogonMode::Normal, info);
        std::lock_guard guard(sessionMutex_);
        database_ = std::move(database);
        session_ = std::move(session);
    } catch (const engine::OraError& error) {
        throw embedded::oracleError(error);
    }
}

void EmbeddedSession::logoff() {
    cursors_.closeAll();
    std::unique_ptr<engine::Session> session;
    {
        std::lock_guard guard(sessionMutex_);
        session = std::move(session_);
    }
    session.reset();
    database_.reset();
}

engine::Session& EmbeddedSession::session() const {
    if (!session_)
        throw OracleError::fromCode(3114, QStringLiteral("not connected to ORACLE"));
    return *session_;
}

std::shared_ptr<EmbeddedCursor> EmbeddedSession::track(std::shared_ptr<engine::Cursor> engineCursor) {
    auto shape = shapes_.shapeOf(engineCursor->columns());
    auto cursor = std::make_shared<EmbeddedCursor>(std::move(engineCursor), std::move(shape));
    cursors_.add(cursor);
    return cursor;
}

ExecOutcome EmbeddedSession::execute(const QString& text, VariableList& variables, StatementShape& shape) {
    if (shape.utf8.isEmpty())
        shape.utf8 = text.toUtf8();
    const QByteArray utf8 = shape.utf8;
    std::vector<std::size_t> positions;
    engine::BindSet binds = toBinds(variables, positions);
    ExecOutcome outcome;
    try {
        engine::ExecResult result = session().execute(std::string_view(utf8.constData(), utf8.size()), binds);
        outcome.kind = embedded::statementKind(result.kind);
        // The engine binds by name itself; only the kind is worth keeping.
        shape.kind = outcome.kind;
        outcome.rowsProcessed = result.rowsProcessed;
        if (result.cursor)
            outcome.cursor = track(std::shared_ptr<engine::Cursor>(std::move(result.cursor)));
    } catch (const engine::OraError& error) {
        throw embedded::oracleError(error, utf8);
    }
    // A query leaves its binds as they were; everything else may have written OUT values.
    if (outcome.kind != StatementKind::Query) {
        auto& all = variables.all();
        for (std::size_t i = 0; i < all.size() && i < positions.size(); ++i) {
            Variable& v = all[i];
            const engine::BindVariable* b = &binds.all()[positions[i]];
            if (v.type == VariableType::Cursor) {
                v.cursor = b->cursor ? track(b->cursor) : nullptr;
                v.value = QVariant();
            } else {
                v.value = embedded::variableValue(b->value, v.type);
            }
        }
    }
    return outcome;
}

QList<FieldDef> EmbeddedSession::describe(const QString& text, VariableList& variables) {
    const QByteArray utf8 = text.toUtf8();
    std::vector<std::size_t> positions;
    engine::BindSet binds = toBinds(variables, positions);
    QList<FieldDef> fields;
    try {
        for (const engine::ColumnDescription& column :
             session().describe(std::string_view(utf8.constData(), utf8.size()), binds))
            fields << embedded::fieldDef(column);
    } catch (const engine::OraError& error) {
        throw embedded::oracleError(error, utf8);
    }
    return fields;
}

StatementKind EmbeddedSession::classify(const QString& text) const {
    const QByteArray utf8 = text.toUtf8();
    return embedded::statementKind(engine::Session::classify(std::string_view(utf8.constData(), utf8.size())));
}

void EmbeddedSession::commit() {
    translated([this] { session().commit(); });
}

void EmbeddedSession::rollback() {
    translated([this] { session().rollback(); });
}

bool EmbeddedSession::inTransaction() const {
    return session_ && session_->inTransaction();
}

void EmbeddedSession::requestBreak() {
    std::lock_guard guard(sessionMutex_);
    if (session_)
        session_->requestBreak();
}

void EmbeddedSession::enableOutput(int bufferSize) {
    translated([this, bufferSize] { session().enableOutput(bufferSize); });
}

void EmbeddedSession::disableOutput() {
    translated([this] { session().disableOutput(); });
}

bool EmbeddedSession::getOutputLine(QString& line) {
    std::string text;
    const bool got = translated([this, &text] { return session().getOutputLine(text); });
    line = got ? QString::fromStdString(text) : QString();
    return got;
}

} // namespace dbaccess

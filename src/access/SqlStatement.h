// What Query and DataSet share: the session, the SQL as lines, the bind variables declared at run time
// and the fields of the result.
#pragma once

#include "access/Field.h"
#include "access/FieldDef.h"
#include "access/SessionBackend.h"
#include "access/StatementKind.h"
#include "access/StatementShape.h"
#include "access/VariableList.h"

#include <QStringList>
#include <QVariant>

namespace dbaccess {

class Session;

class SqlStatement {
public:
    explicit SqlStatement(Session& session);
    virtual ~SqlStatement() = default;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    Session& session() const { return session_; }

    // The statement as lines (as the windows build it) or as one text; sent with LF line ends,
    // so the server's error line is the index of the line plus one.
    void setSql(const QStringList& lines);
    void setSqlText(const QString& text);
    void addSql(const QString& line);   // appends one line, as the windows build statements
    void clearSql();
    const QStringList& sql() const { return lines_; }
    QString sqlText() const;

    // Binds by name, declared at run time. An empty text is NULL; setting or reading an
    // undeclared name throws ORA-01036. `size` is the buffer of PL/SQL string OUT binds.
    void declareVariable(const QString& name, VariableType type, int size = 0);
    void deleteVariable(const QString& name);
    void deleteVariables();
    void setVariable(const QString& name, const QVariant& value);
    QVariant getVariable(const QString& name) const;
    QStringList variableNames() const { return variables_.names(); }

    // Query, DML, PL/SQL or DDL once described or executed; Unknown before.
    StatementKind statementKind() const { return kind_; }

    // The fields of a query's result once described or opened; none otherwise.
    const QList<FieldDef>& fieldDefs() const { return fields_; }
    int fieldCount() const { return fields_.size(); }
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const;   // -1 when there is none

protected:
    // The field at `index` holding its value in the `count` values at `values`, NULL when there
    // is none (no row, or a short row); an index out of range throws OracleError (code 0).
    Field fieldOf(int index, const QVariant* values, int count) const;
    // The same without a copy of the value: valid while `values` holds it.
    FieldView fieldViewOf(int index, const QVariant* values, int count) const;
    // The index of a named field; an unknown name throws OracleError (code 0).
    int existingFieldIndex(const QString& name) const;

    // Runs the text with the variables; OUT values land in the variables. Throws OracleError.
    ExecOutcome run();
    // The same without a statement object, for work handed to another thread; `shape` (when
    // given) is what the back end learnt from the text before, and learns now.
    static ExecOutcome runOn(Session& session, const QString& text, VariableList& variables, StatementShape* shape = nullptr);
    StatementShape& shape() { return shape_; }
    QList<FieldDef> describeText();
    // The cursor a Cursor variable received from the last run, or null.
    std::shared_ptr<CursorBackend> cursorOf(const QString& name) const;
    // Called when the text changes, so a derived class drops what it read from the old one.
    virtual void sqlChanged() {}

    VariableList variables_;
    StatementKind kind_ = StatementKind::Unknown;
    QList<FieldDef> fields_;

private:
    friend class RecordRead;

    Session& session_;
    QStringList lines_;
    QString text_;   // the lines joined, as sent
    // Learnt by the back end from the text at the first execution or description.
    StatementShape shape_;
};

} // namespace dbaccess

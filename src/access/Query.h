// A statement object: runs SQL or PL/SQL with binds and reads a query's rows forward only.
#pragma once

#include "access/DataSet.h"
#include "access/Field.h"
#include "access/ResultCursor.h"
#include "access/SqlStatement.h"

#include <memory>
#include <optional>

namespace dbaccess {

class Query : public SqlStatement {
public:
    explicit Query(Session& session);
    ~Query() override;

    // Runs the statement. For a query the first row is current afterwards (eof() when none).
    void execute();
    qint64 rowsProcessed() const { return rowsProcessed_; }
    // Learns the statement kind, and for a query its fields, without running it.
    void describe();

    // The rows of a query, read forward.
    bool eof() const { return !hasRow_; }
    void next();
    void close();

    // A field of the current row; an unknown field throws OracleError (code 0).
    Field field(int index) const;
    Field field(const QString& name) const;
    // The same without a copy of the value, valid until the next row is read (next(), execute(),
    // close()): for reading many values, as grids and exports do.
    FieldView fieldView(int index) const;
    FieldView fieldView(const QString& name) const;

    // The REF CURSOR a block opened into a Cursor variable, as a data set ready to read.
    std::unique_ptr<DataSet> openCursor(const QString& variableName);

protected:
    void sqlChanged() override { close(); }

private:
    std::optional<ResultCursor> cursor_;
    QVariantList row_;
    bool hasRow_ = false;
    qint64 rowsProcessed_ = 0;
};

} // namespace dbaccess

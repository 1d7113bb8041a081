// One statement handle of a session: prepared from text, or filled by a block as a REF CURSOR.
#pragma once

#include "access/oci/OciConnection.h"
#include "access/oci/OciTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace dbaccess::oci {

class OciStatement {
public:
    // Parses nothing yet: the client learns the statement type, the server sees the text at
    // execution. Throws OracleError.
    static std::unique_ptr<OciStatement> prepare(OciConnection& connection, const QString& text);
    // An empty handle for a REF CURSOR bind; the block that opens the cursor executes it.
    static std::unique_ptr<OciStatement> allocate(OciConnection& connection);
    ~OciStatement();
    OciStatement(const OciStatement&) = delete;
    OciStatement& operator=(const OciStatement&) = delete;

    OciConnection& connection() const { return connection_; }
    OCIStmt* handle() const { return handle_; }
    OCIStmt** handleAddress() { return &handle_; }
    const QByteArray& text() const { return text_; }

    ub2 type() const;
    // Runs the statement `iterations` times (0 for a query, whose rows are fetched afterwards).
    void execute(ub4 iterations, ub4 mode = kDefault);
    qint64 rowCount() const;
    void setPrefetchRows(ub4 rows);
    // The select list, after execution or a describe-only execution.
    QList<ColumnAttributes> columns() const;

    // Throws the error of a failed call on this statement, with its place in the text.
    void check(sword status) const { connection_.check(status, handle_, text_); }

private:
    enum class Origin { Prepared, Allocated };
    OciStatement(OciConnection& connection, OCIStmt* handle, QByteArray text, Origin origin);

    OciConnection& connection_;
    OCIStmt* handle_;
    QByteArray text_;
    Origin origin_;
};

} // namespace dbaccess::oci

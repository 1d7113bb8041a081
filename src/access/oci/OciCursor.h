// The rows of a query or REF CURSOR through the Oracle client library, fetched in arrays.
#pragma once

#include "access/CursorBackend.h"
#include "access/oci/OciBindings.h"
#include "access/oci/OciColumnBuffers.h"
#include "access/oci/OciStatement.h"

#include <memory>

namespace dbaccess {

class OciCursor : public CursorBackend {
public:
    // `statement` has run (a query, or a REF CURSOR a block opened); its binds stay with it.
    // Throws OracleError when the statement has no rows to describe.
    explicit OciCursor(std::unique_ptr<oci::OciStatement> statement, std::unique_ptr<oci::OciBindings> binds = {});
    ~OciCursor() override;

    const QList<FieldDef>& fields() const override { return fields_; }
    bool fetch(QVariantList& row) override;

    // The session logs off: the statement goes before the session it belongs to; a later fetch
    // fails with ORA-01012.
    void invalidate();

private:
    std::unique_ptr<oci::OciBindings> binds_;
    std::unique_ptr<oci::OciStatement> statement_;
    std::unique_ptr<oci::OciColumnBuffers> buffers_;
    QList<FieldDef> fields_;
    int rowsInBatch_ = 0;
    int nextRow_ = 0;
};

} // namespace dbaccess

// The bind variables of one execution: buffers the client library reads and writes, and the values they give back.
#pragma once

#include "access/StatementKind.h"
#include "access/StatementShape.h"
#include "access/VariableList.h"
#include "access/oci/OciStatement.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

namespace dbaccess {
class CursorBackend;
}

namespace dbaccess::oci {

class OciBindings {
public:
    // Turns a REF CURSOR handle a block filled into the rows a variable holds (null when the
    // block left it closed).
    using CursorOpener = std::function<std::shared_ptr<CursorBackend>(std::unique_ptr<OciStatement>)>;

    // Binds the declared variables that the statement names; variables it does not name are
    // left out, as the server would refuse them. DML binds go through callbacks, because that is
    // the only way a RETURNING ... INTO value comes back; DDL takes no binds. The kind comes
    // from `shape`; the placeholder names too once known, else they are asked for and kept there.
    OciBindings(OciStatement& statement, const VariableList& variables, StatementShape& shape);
    ~OciBindings();
    OciBindings(const OciBindings&) = delete;
    OciBindings& operator=(const OciBindings&) = delete;

    // After a successful execution: OUT values of a block, RETURNING values of DML and the REF
    // CURSORs a block opened, into `variables`.
    void readBack(VariableList& variables, const CursorOpener& openCursor);

    struct Slot;

private:
    void bindStatic(Slot& slot, const QByteArray& name, bool plsql);
    void bindDynamic(Slot& slot, const QByteArray& name);
    void bindCursor(Slot& slot, const QByteArray& name);

    OciStatement& statement_;
    StatementKind kind_;
    std::vector<std::unique_ptr<Slot>> slots_;
};

} // namespace dbaccess::oci

// Preparing, executing and describing statement handles.
#include "access/oci/OciStatement.h"

namespace dbaccess::oci {

namespace {

template <class Value>
Value attribute(const Functions& api, const void* handle, ub4 type, ub4 attr, OCIError* err) {
    Value value{};
    api.attrGet(handle, type, &value, nullptr, attr, err);
    return value;
}

} // namespace

// Converts the text to UTF-8 once. The same bytes go to stmtPrepare2 and to check, so a failed
// prepare is reported with its place in the text. No statement exists yet, so check gets a null
// statement handle.
std::unique_ptr<OciStatement> OciStatement::prepare(OciConnection& connection, const QString& text) {
    QByteArray utf8 = text.toUtf8();
    OCIStmt* handle = nullptr;
    connection.check(connection.api().stmtPrepare2(connection.serviceContext(), &handle, connection.errorHandle(),
                                                   reinterpret_cast<const OraText*>(utf8.constData()),
                                                   static_cast<ub4>(utf8.size()), nullptr, 0, kNativeSyntax,
                                                   kDefault),
                     nullptr, utf8);
    // The UTF-8 bytes move into the statement as text_, and later errors from check still point
    // into them. Origin::Prepared makes the destructor give the handle back with stmtRelease.
    return std::unique_ptr<OciStatement>(new OciStatement(connection, handle, std::move(utf8), Origin::Prepared));
}

// Takes a bare statement handle from the environment, with no text. Origin::Allocated makes the
// destructor free it with handleFree, not stmtRelease.
std::unique_ptr<OciStatement> OciStatement::allocate(OciConnection& connection) {
    void* handle = nullptr;
    connection.check(connection.api().handleAlloc(connection.env(), &handle, kHandleStmt, 0, nullptr));
    return std::unique_ptr<OciStatement>(
        new OciStatement(connection, static_cast<OCIStmt*>(handle), QByteArray(), Origin::Allocated));
}

OciStatement::OciStatement(OciConnection& connection, OCIStmt* handle, QByteArray text, Origin origin)
    : connection_(connection), handle_(handle), text_(std::move(text)), origin_(origin) {}

// handle_ can be null, since handleAddress lets a caller overwrite it. Each handle is given back
// the way it was obtained: a prepared handle through stmtRelease, an allocated one through
// handleFree.
OciStatement::~OciStatement() {
    if (!handle_)
        return;
    if (origin_ == Origin::Prepared)
        connection_.api().stmtRelease(handle_, connection_.errorHandle(), nullptr, 0, kDefault);
    else
        connection_.api().handleFree(handle_, kHandleStmt);
}

// Unlike the attribute helper, this read is checked, so a failure throws instead of returning type
// 0.
ub2 OciStatement::type() const {
    ub2 type = 0;
    check(connection_.api().attrGet(handle_, kHandleStmt, &type, nullptr, kAttrStmtType, connection_.errorHandle()));
    return type;
}

// An OciConnection::Call is held for as long as stmtExecute runs. The row offset is 0 and no
// snapshots are passed.
void OciStatement::execute(ub4 iterations, ub4 mode) {
    OciConnection::Call call(connection_);
    check(connection_.api().stmtExecute(connection_.serviceContext(), handle_, connection_.errorHandle(), iterations, 0,
                                        nullptr, nullptr, mode));
}

// The row count is read as ub4 and widened to qint64. The read is not checked, so a failed read
// gives 0.
qint64 OciStatement::rowCount() const {
    return attribute<ub4>(connection_.api(), handle_, kHandleStmt, kAttrRowCount, connection_.errorHandle());
}

void OciStatement::setPrefetchRows(ub4 rows) {
    check(connection_.api().attrSet(handle_, kHandleStmt, &rows, 0, kAttrPrefetchRows, connection_.errorHandle()));
}

// Reads the parameter count, then one descriptor for each position, counting from 1. Each
// descriptor is freed once its attributes are copied, so nothing stays open after the loop.
QList<ColumnAttributes> OciStatement::columns() const {
    const Functions& api = connection_.api();
    OCIError* err = connection_.errorHandle();
    ub4 count = 0;
    check(api.attrGet(handle_, kHandleStmt, &count, nullptr, kAttrParamCount, err));
    QList<ColumnAttributes> columns;
    columns.reserve(static_cast<qsizetype>(count));
    for (ub4 position = 1; position <= count; ++position) {
        void* param = nullptr;
        check(api.paramGet(handle_, kHandleStmt, err, &param, position));
        ColumnAttributes c;
        OraText* name = nullptr;
        ub4 nameLength = 0;
        // The name comes back without a terminating null. Its length comes from nameLength, which
        // is why fromUtf8 takes an explicit size.
        api.attrGet(param, kDescriptorParam, &name, &nameLength, kAttrName, err);
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(name), static_cast<qsizetype>(nameLength));
        c.typeCode = attribute<ub2>(api, param, kDescriptorParam, kAttrDataType, err);
        c.byteSize = attribute<ub2>(api, param, kDescriptorParam, kAttrDataSize, err);
        c.charSize = attribute<ub2>(api, param, kDescriptorParam, kAttrCharSize, err);
        c.precision = attribute<sb2>(api, param, kDescriptorParam, kAttrPrecision, err);
        c.scale = attribute<sb1>(api, param, kDescriptorParam, kAttrScale, err);
        c.nullable = attribute<ub1>(api, param, kDescriptorParam, kAttrIsNull, err) != 0;
        // Only object columns read OCI_ATTR_TYPE_NAME. The name is kept only when the read
        // succeeds and yields a pointer; otherwise objectType stays empty, and typeName falls back
        // to "OBJECT".
        if (c.typeCode == kTypeNty) {
            OraText* type = nullptr;
            ub4 typeLength = 0;
            if (api.attrGet(param, kDescriptorParam, &type, &typeLength, kAttrTypeName, err) == kSuccess && type)
                c.objectType = QString::fromUtf8(reinterpret_cast<const char*>(type), static_cast<qsizetype>(typeLength));
        }
        api.descriptorFree(param, kDescriptorParam);
        columns << c;
    }
    return columns;
}

} // namespace dbaccess::oci

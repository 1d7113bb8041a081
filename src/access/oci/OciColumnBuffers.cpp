// Define plans per column type, array fetch and piecewise reading of long values.
#include "access/oci/OciColumnBuffers.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace dbaccess::oci {

namespace {

// A batch aims at about this many bytes of buffer, and never more rows than this; a query
// with long columns fetches fewer rows a call, because each row of those holds a whole value.
constexpr int kBatchBytes = 1 << 20;
constexpr int kMaxRows = 256;
constexpr int kMaxRowsWithLongValues = 64;
constexpr int kVarnumSize = 22;
constexpr int kDoubleSize = 8;
constexpr int kIntegerSize = 8;
constexpr int kRowidWidth = 4000;
// Text of types the library converts (intervals and the like) needs room beyond their storage.
constexpr int kConvertedTextWidth = 128;
constexpr int kMaxFixedWidth = 32767;
constexpr int kFirstPieceBytes = 4096;
constexpr int kMaxBytesPerChar = 4;
constexpr int kFilePieceBytes = 1 << 16;

// One piecewise value: the pieces land one after another in `bytes`.
struct Piecewise {
    QByteArray bytes;
    ub4 used = 0;
    ub4 piece = 0;        // the library writes the length of the current piece here
    bool open = false;
    sb2 indicator = -1;
    ub2 code = 0;
};

} // namespace

struct OciColumnBuffers::Column {
    ub2 dty = kTypeChr;
    sb4 width = 0;
    bool piecewise = false;
    std::vector<char> data;
    std::vector<sb2> indicators;
    std::vector<ub2> lengths;
    std::vector<ub2> codes;
    std::vector<Piecewise> cells;
    std::vector<OCILobLocator*> locators;   // of a BFILE column, one a row
    std::vector<QByteArray> files;          // what each row's BFILE holds, read after the fetch
    DateColumn dates;
    OCIDefine* handle = nullptr;
};

namespace {

void plan(OciColumnBuffers::Column& c, const ColumnAttributes& a) {
    switch (a.typeCode) {
    case kTypeNum:
        c.dty = kTypeVnu;
        c.width = kVarnumSize;
        return;
    case kTypeBinaryFloat:
    case kTypeBinaryDouble:
        c.dty = kTypeFlt;
        c.width = kDoubleSize;
        return;
    // The client converts every datetime to DATE's seven bytes: the access layer holds dates to
    // the second, and a TIMESTAMP's time zone stays with the server.
    case kTypeDat:
    case kTypeAnsiDate:
    case kTypeTimestamp:
    case kTypeTimestampTz:
    case kTypeTimestampLtz:
        c.dty = kTypeDat;
        c.width = kDateSize;
        return;
    // BOOLEAN converts to 1 and 0, as the server's own TO_NUMBER would give it.
    case kTypeBoolean:
        c.dty = kTypeInt;
        c.width = kIntegerSize;
        return;
    // JSON converts to its text, as a CLOB does.
    case kTypeLng:
    case kTypeClob:
    case kTypeJson:
        c.dty = kTypeLng;
        c.piecewise = true;
        return;
    // A BFILE arrives as a locator; the file behind it is read through the locator after the fetch.
    case kTypeBfile:
        c.dty = kTypeBfile;
        c.width = static_cast<sb4>(sizeof(OCILobLocator*));
        return;
    case kTypeLbi:
    case kTypeBlob:
        c.dty = kTypeLbi;
        c.piecewise = true;
        return;
    case kTypeBin:
        c.dty = kTypeBin;
        c.width = std::max(a.byteSize, 1);
        break;
    case kTypeRid:
    case kTypeRdd:
    case kTypeUrowid:
        c.dty = kTypeChr;
        c.width = kRowidWidth;
        return;
    case kTypeChr:
    case kTypeAfc:
        c.dty = kTypeChr;
        c.width = std::max({a.charSize * kMaxBytesPerChar, a.byteSize, 1});
        break;
    default:
        c.dty = kTypeChr;
        c.width = std::max({a.charSize * kMaxBytesPerChar, a.byteSize, kConvertedTextWidth});
        break;
    }
    if (c.width > kMaxFixedWidth) {
        c.dty = c.dty == kTypeBin ? kTypeLbi : kTypeLng;
        c.width = 0;
        c.piecewise = true;
    }
}

sb4 nextPiece(void* context, OCIDefine*, ub4 iteration, void** bufpp, ub4** alenpp, ub1*, void** indpp,
              ub2** rcodepp) {
    auto* column = static_cast<OciColumnBuffers::Column*>(context);
    if (iteration >= column->cells.size())
        return kContinue;
    Piecewise& cell = column->cells[iteration];
    if (cell.open)
        cell.used += cell.piece;
    // Each piece is as large as all before it, so a long value takes few calls.
    const ub4 room = std::max<ub4>(kFirstPieceBytes, cell.used);
    if (static_cast<ub4>(cell.bytes.size()) < cell.used + room)
        cell.bytes.resize(static_cast<qsizetype>(cell.used + room));
    cell.piece = room;
    cell.open = true;
    *bufpp = cell.bytes.data() + cell.used;
    *alenpp = &cell.piece;
    *indpp = &cell.indicator;
    *rcodepp = &cell.code;
    return kContinue;
}

} // namespace

OciColumnBuffers::OciColumnBuffers(OciStatement& statement, const QList<ColumnAttributes>& columns)
    : statement_(statement) {
    int rowWidth = 0;
    bool longValues = false;
    for (const ColumnAttributes& attributes : columns) {
        auto column = std::make_unique<Column>();
        plan(*column, attributes);
        rowWidth += column->piecewise ? kFirstPieceBytes : column->width;
        longValues = longValues || column->piecewise;
        columns_.push_back(std::move(column));
    }
    rows_ = std::clamp(kBatchBytes / std::max(rowWidth, 1), 1, longValues ? kMaxRowsWithLongValues : kMaxRows);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        define(*columns_[i], static_cast<int>(i) + 1);
}

OciColumnBuffers::~OciColumnBuffers() {
    const Functions& api = statement_.connection().api();
    for (const auto& column : columns_)
        for (OCILobLocator* locator : column->locators)
            if (locator)
                api.descriptorFree(locator, kDescriptorFile);
}

QByteArray OciColumnBuffers::readFile(OCILobLocator* locator) {
    OciConnection& connection = statement_.connection();
    const Functions& api = connection.api();
    OCISvcCtx* svc = connection.serviceContext();
    OCIError* err = connection.errorHandle();
    statement_.check(api.lobFileOpen(svc, err, locator, kFileReadOnly));
    QByteArray bytes;
    QByteArray piece(kFilePieceBytes, Qt::Uninitialized);
    ub1 which = kFirstPiece;
    for (;;) {
        std::uint64_t amount = 0;   // 0: to the end of the file, a piece a call
        const sword status = api.lobRead2(svc, err, locator, &amount, nullptr, 1, piece.data(),
                                          static_cast<std::uint64_t>(piece.size()), which, nullptr, nullptr, 0,
                                          kCharsetFormImplicit);
        if (status != kSuccess && status != kNeedData) {
            const OracleError error = connection.error(status);
            api.lobFileClose(svc, err, locator);
            throw error;
        }
        bytes.append(piece.constData(), static_cast<qsizetype>(std::min<std::uint64_t>(amount, piece.size())));
        if (status == kSuccess)
            break;
        which = kNextPiece;
    }
    statement_.check(api.lobFileClose(svc, err, locator));
    return bytes;
}

void OciColumnBuffers::define(Column& c, int position) {
    OciConnection& connection = statement_.connection();
    const Functions& api = connection.api();
    OCIError* err = connection.errorHandle();
    if (c.piecewise) {
        c.cells.resize(static_cast<std::size_t>(rows_));
        statement_.check(api.defineByPos(statement_.handle(), &c.handle, err, static_cast<ub4>(position), nullptr,
                                         std::numeric_limits<sb4>::max(), c.dty, nullptr, nullptr, nullptr,
                                         kDynamicFetch));
        statement_.check(api.defineDynamic(c.handle, err, &c, nextPiece));
        return;
    }
    if (c.dty == kTypeBfile) {
        c.locators.assign(static_cast<std::size_t>(rows_), nullptr);
        c.files.resize(static_cast<std::size_t>(rows_));
        for (OCILobLocator*& locator : c.locators) {
            void* descriptor = nullptr;
            statement_.check(api.descriptorAlloc(connection.env(), &descriptor, kDescriptorFile, 0, nullptr));
            locator = static_cast<OCILobLocator*>(descriptor);
        }
    }
    c.data.resize(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(rows_));
    if (c.dty == kTypeBfile)
        std::memcpy(c.data.data(), c.locators.data(), c.data.size());
    c.indicators.resize(static_cast<std::size_t>(rows_));
    c.lengths.resize(static_cast<std::size_t>(rows_));
    c.codes.resize(static_cast<std::size_t>(rows_));
    statement_.check(api.defineByPos(statement_.handle(), &c.handle, err, static_cast<ub4>(position), c.data.data(),
                                     c.width, c.dty, c.indicators.data(), c.lengths.data(), c.codes.data(), kDefault));
}

int OciColumnBuffers::fetch() {
    if (finished_)
        return 0;
    for (const auto& column : columns_)
        for (Piecewise& cell : column->cells) {
            cell.used = 0;
            cell.open = false;
            cell.indicator = -1;
            cell.code = 0;
        }
    OciConnection& connection = statement_.connection();
    const Functions& api = connection.api();
    sword status = kSuccess;
    {
        OciConnection::Call call(connection);
        status = api.stmtFetch2(statement_.handle(), connection.errorHandle(), static_cast<ub4>(rows_), kFetchNext, 0,
                                kDefault);
    }
    if (status == kNoData)
        finished_ = true;
    else
        statement_.check(status);
    ub4 fetched = 0;
    api.attrGet(statement_.handle(), kHandleStmt, &fetched, nullptr, kAttrRowsFetched, connection.errorHandle());
    for (const auto& column : columns_) {
        if (column->dty != kTypeBfile)
            continue;
        OciConnection::Call call(connection);
        for (ub4 row = 0; row < fetched && row < column->locators.size(); ++row)
            column->files[row] = column->indicators[row] == -1 ? QByteArray() : readFile(column->locators[row]);
    }
    for (const auto& column : columns_)
        for (Piecewise& cell : column->cells)
            if (cell.open) {
                cell.used += cell.piece;
                cell.open = false;
            }
    return static_cast<int>(fetched);
}

QVariant OciColumnBuffers::value(int row, int column) const {
    Column& c = *columns_[static_cast<std::size_t>(column)];
    if (c.piecewise) {
        const Piecewise& cell = c.cells[static_cast<std::size_t>(row)];
        if (cell.indicator == -1)
            return QVariant();
        const QByteArray bytes = cell.bytes.left(static_cast<qsizetype>(cell.used));
        return c.dty == kTypeLbi ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes));
    }
    const std::size_t r = static_cast<std::size_t>(row);
    if (c.indicators[r] == -1)
        return QVariant();
    if (c.dty == kTypeBfile)
        return c.files[r];
    return valueFromBytes(c.dty, c.data.data() + r * static_cast<std::size_t>(c.width), c.lengths[r], &c.dates);
}

} // namespace dbaccess::oci

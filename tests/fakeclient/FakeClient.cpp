// A stand-in Oracle client library for tests: it exports the call interface's entry points under
// their own names and answers them from embedded databases. The connect string is the path of a
// database file; anything else is a service name no one can resolve (ORA-12154). It is as strict
// as the real library where a client can go wrong: it wants a threaded UTF-8 environment, binds
// only to placeholders the statement has, callbacks for RETURNING binds, defines for every column
// before a fetch, and buffers large enough for what it writes.
#include "FakeHandles.h"
#include "FakeValues.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <errno.h>
#include <unistd.h>

// FAKE_EXPORT gives each entry point default visibility, so the symbols can be found by name from
// the shared object even when the build hides the rest.
#define FAKE_EXPORT __attribute__((visibility("default")))

using namespace fakeclient::oci;
using namespace fakeclient;

namespace {

// Turns an opaque handle back into its internal type, but only when the type tag stored in the
// object matches; a null or differently tagged handle gives nullptr, which the entry points report
// as kInvalidHandle. The const_cast lets entry points that receive a const void* still reach the
// object.
template <class T>
T* as(const void* handle, ub4 type) {
    auto* h = static_cast<Handle*>(const_cast<void*>(handle));
    return h && h->type == type ? static_cast<T*>(h) : nullptr;
}

// A handle the caller declared as `declared`, when that is the type asked for.
template <class T>
T* as(const void* handle, ub4 declared, ub4 type) {
    // The type the caller passed must match before the tag is checked. This is what lets
    // OCIAttrSet and OCIAttrGet try one handle type after another and skip the branches that do
    // not apply.
    return declared == type ? as<T>(handle, type) : nullptr;
}

// Gives nullptr when the caller passed no error handle or something else, so every error path has
// to tolerate a missing one.
Error* errorOf(OCIError* err) {
    return as<Error>(err, kHandleError);
}

// Stores the code and message only when a real error handle was given, and always returns kError
// so that callers can write `return fail(...)`. Without an error handle the call still fails, but
// OCIErrorGet has nothing to report.
sword fail(OCIError* errhp, int code, const std::string& message) {
    if (Error* e = errorOf(errhp)) {
        e->code = code;
        e->message = message;
    }
    return kError;
}

// Passes on the engine error's own code and its complete message text.
sword fail(OCIError* errhp, const engine::OraError& error) {
    return fail(errhp, error.code(), error.message());
}

// Used for every attribute a handle type does not support.
sword illegalAttribute(OCIError* errhp) {
    return fail(errhp, 24315, "ORA-24315: illegal attribute type");
}

// Each character goes through unsigned char, because passing a negative char value to std::toupper
// is undefined.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Writes the raw bytes of `value` at the width of the Value type, so the caller picks the template
// argument to match the width the client expects. For example, put<ub2> writes 2 bytes and reports
// 2 through sizep.
template <class Value>
void put(void* target, ub4* sizep, Value value) {
    std::memcpy(target, &value, sizeof value);
    if (sizep)
        *sizep = sizeof value;
}

// BEGIN, DECLARE and CALL statements count as blocks: after they run, their binds are written back
// as OUT values.
bool isBlock(const Stmt& stmt) {
    const ub2 type = stmt.sql.statementType();
    return type == kStmtBegin || type == kStmtDeclare || type == kStmtCall;
}

// INSERT, UPDATE, DELETE and MERGE are the statements that can return values through a RETURNING
// clause.
bool isDml(const Stmt& stmt) {
    const ub2 type = stmt.sql.statementType();
    return type == kStmtInsert || type == kStmtUpdate || type == kStmtDelete || type == kStmtMerge;
}

// For these external types, a block's bind size also caps how long a value may be.
bool isTextType(ub2 dty) {
    return dty == kTypeChr || dty == kTypeStr || dty == kTypeAfc || dty == kTypeLng;
}

// The value a bind sends: from its buffer, or from its callback when it is DATA_AT_EXEC.
engine::Value valueSent(Bind& bind) {
    // A cursor bind sends nothing; its cursor comes back only after the block has run.
    if (bind.dty == kTypeRset)
        return engine::Value::null();
    // The callback is asked once, for iteration 0 and index 0, because only single executions are
    // accepted.
    if (bind.dynamic) {
        // OCIBindByName marked the bind dynamic, but no in callback was set through
        // OCIBindDynamic.
        if (!bind.in)
            throw engine::oraError(24369, "required callbacks not registered for one or more bind handles");
        void* buffer = nullptr;
        ub4 length = 0;
        ub1 piece = kOnePiece;
        void* indicator = nullptr;
        bind.in(bind.inContext, reinterpret_cast<OCIBind*>(&bind), 0, 0, &buffer, &length, &piece, &indicator);
        // The callback may only answer with a single piece; asking for more than one is reported
        // as unimplemented.
        if (piece != kOnePiece)
            throw engine::unimplemented("piecewise binds");
        // An indicator of -1 or a missing buffer sends NULL.
        if ((indicator && *static_cast<sb2*>(indicator) == -1) || !buffer)
            return engine::Value::null();
        return readExternal(bind.dty, buffer, length);
    }
    if (bind.indicator && *bind.indicator == -1)
        return engine::Value::null();
    // The actual length, when the client gave one, wins over the buffer size. For example, a
    // 20-byte buffer bound without a length pointer sends all 20 bytes.
    const std::size_t length = bind.length ? *bind.length : static_cast<std::size_t>(bind.size);
    return readExternal(bind.dty, bind.value, length);
}

// Copies `bytes` into a buffer of `capacity` bytes, or fails as the library does when they do not fit.
void deliver(const std::string& bytes, void* buffer, std::size_t capacity, ub2 dty) {
    // A null-terminated STR buffer keeps one byte for the terminator, so a capacity of 10 holds at
    // most 9 bytes. The capacity == 0 test runs first in the condition below, so a zero-size
    // buffer fails before the unsigned room is used.
    const std::size_t room = dty == kTypeStr ? capacity - 1 : capacity;
    // An oversized value is never partly copied; the whole operation fails with ORA-01406.
    if (capacity == 0 || bytes.size() > room)
        throw engine::oraError(1406, "fetched column value was truncated");
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (dty == kTypeStr)
        static_cast<char*>(buffer)[bytes.size()] = '\0';
}

// A block's binds after it ran: OUT values into their buffers, opened cursors into their handles.
void returnBlockValues(Stmt& stmt, engine::BindSet& binds) {
    // The client's binds are matched by name against the variables the engine filled.
    for (const auto& bind : stmt.binds) {
        const engine::BindVariable* b = binds.find(bind->name);
        // Dynamic binds are skipped here: their values only ever went in through the in callback.
        if (!b || bind->dynamic)
            continue;
        // For a cursor bind, the buffer holds an OCIStmt* the client allocated. The engine's
        // cursor is moved into that statement handle so the client can define and fetch it like an
        // executed query.
        if (bind->dty == kTypeRset) {
            Stmt* child = as<Stmt>(*static_cast<OCIStmt**>(bind->value), kHandleStmt);
            if (!child)
                throw engine::oraError(1001, "invalid cursor");
            child->cursor = b->cursor;
            // A NULL cursor leaves no columns and no cursor, so a later fetch on the child fails
            // with ORA-24338.
            child->columns = b->cursor ? b->cursor->columns() : std::vector<engine::ColumnDescription>{};
            // The child may be a reused handle, so its end-of-data flag and row count start over.
            child->finished = false;
            child->rowCount = 0;
            continue;
        }
        // A NULL OUT value needs an indicator to land in; without one the call fails with
        // ORA-01405, just as a fetch does.
        if (b->value.isNull()) {
            if (!bind->indicator)
                throw engine::oraError(1405, "fetched column value is NULL");
            *bind->indicator = -1;
            if (bind->length)
                *bind->length = 0;
            continue;
        }
        std::string bytes;
        // Converts the engine value into the client's external type, dty.
        writeExternal(b->value, b->type, bind->dty, bytes);
        // The limit is the size the client bound with, so an OUT value longer than the buffer
        // raises ORA-01406.
        deliver(bytes, bind->value, static_cast<std::size_t>(bind->size), bind->dty);
        if (bind->indicator)
            *bind->indicator = 0;
        if (bind->length)
            *bind->length = static_cast<ub2>(bytes.size());
        if (bind->code)
            *bind->code = 0;
    }
}

// The values a RETURNING clause gave, handed to the binds' out callbacks as the library does.
void returnDmlValues(Stmt& stmt, engine::BindSet& binds) {
    // When no row was affected there is nothing returned, and no out callback is called.
    if (stmt.rowCount == 0)
        return;
    for (const auto& bind : stmt.binds) {
        const engine::BindVariable* b = binds.find(bind->name);
        // Only placeholders that appear in the RETURNING clause are handed back.
        if (!b || !stmt.sql.isReturning(bind->name))
            continue;
        void* buffer = nullptr;
        ub4* length = nullptr;
        ub1 piece = kOnePiece;
        void* indicator = nullptr;
        ub2* code = nullptr;
        // OCIStmtExecute has already rejected RETURNING binds that lack an out callback, so `out`
        // is set here. The call covers iteration 0 and index 0 only.
        bind->out(bind->outContext, reinterpret_cast<OCIBind*>(bind.get()), 0, 0, &buffer, &length, &piece, &indicator,
                  &code);
        // The callback must supply a buffer, a length pointer and an indicator, or the values have
        // nowhere to go.
        if (!buffer || !length || !indicator)
            throw engine::oraError(24369, "required callbacks not registered for one or more bind handles");
        if (b->value.isNull()) {
            *static_cast<sb2*>(indicator) = -1;
            *length = 0;
            continue;
        }
        std::string bytes;
        writeExternal(b->value, b->type, bind->dty, bytes);
        // On entry *length is the room the callback gave; it is then replaced by the number of
        // bytes written.
        deliver(bytes, buffer, *length, bind->dty);
        *length = static_cast<ub4>(bytes.size());
        *static_cast<sb2*>(indicator) = 0;
        if (code)
            *code = 0;
    }
}

// A stored unit created with compilation errors: the server's "success with information".
bool createdWithErrors(const Stmt& stmt, engine::Session& session) {
    // Only statements that create a stored unit name one; every other statement skips the check.
    const auto unit = stmt.sql.createdUnit();
    if (!unit)
        return false;
    engine::BindSet binds;
    // An unqualified name belongs to the session's user. The bind names are given in upper case,
    // the form OCIBindByName also stores.
    binds.declare("O", engine::OraType::Varchar2).value = engine::Value::text(unit->owner.empty() ? session.user() : unit->owner);
    binds.declare("N", engine::OraType::Varchar2).value = engine::Value::text(unit->name);
    binds.declare("T", engine::OraType::Varchar2).value = engine::Value::text(unit->type);
    engine::ExecResult result =
        session.execute("select count(*) from all_errors where owner = :o and name = :n and type = :t", binds);
    std::vector<engine::Value> row;
    // The result is true only when the query yields a row whose count is above 0; a missing
    // cursor, missing row or empty row all give false.
    return result.cursor && result.cursor->fetch(row) && !row.empty() && row[0].asInteger() > 0;
}

// `bytes` is room the caller keeps, so that a fetch does not allocate for every value.
void writeColumn(Define& define, ub4 row, const engine::Value& value, engine::OraType type, std::string& bytes) {
    // The shared buffer is cleared for each value, so a NULL leaves it empty.
    bytes.clear();
    if (!value.isNull())
        writeExternal(value, type, define.dty, bytes);
    // A dynamic define takes its buffers from the callback, one piece at a time: the first call
    // passes kFirstPiece, and every later call passes kNextPiece.
    if (define.dynamic) {
        std::size_t offset = 0;
        ub1 piece = kFirstPiece;
        do {
            void* buffer = nullptr;
            ub4* length = nullptr;
            void* indicator = nullptr;
            ub2* code = nullptr;
            // The callback has to return kContinue and supply both a buffer and a length, or the
            // fetch fails with ORA-01406.
            if (define.callback(define.context, reinterpret_cast<OCIDefine*>(&define), row, &buffer, &length, &piece,
                                &indicator, &code) != kContinue ||
                !buffer || !length)
                throw engine::oraError(1406, "fetched column value was truncated");
            // *length arrives as the room in the buffer and leaves as the bytes copied. For
            // example, a 10-byte value with 4-byte buffers is delivered in pieces of 4, 4 and 2,
            // and the loop ends when offset reaches 10.
            const std::size_t n = std::min<std::size_t>(*length, bytes.size() - offset);
            std::memcpy(buffer, bytes.data() + offset, n);
            *length = static_cast<ub4>(n);
            if (indicator)
                *static_cast<sb2*>(indicator) = value.isNull() ? -1 : 0;
            if (code)
                *code = 0;
            offset += n;
            piece = kNextPiece;
            // An empty or NULL value still gets one callback, with zero bytes. A zero-size buffer
            // also ends the loop here instead of spinning.
            if (n == 0)
                break;
        } while (offset < bytes.size());
        return;
    }
    // Static defines hold one slot per row, each slot define.size bytes apart. For example, with
    // size 30, row 2 starts at byte 60; the indicator and length arrays are indexed by the same
    // row.
    char* buffer = static_cast<char*>(define.value) + static_cast<std::size_t>(row) * static_cast<std::size_t>(define.size);
    sb2* indicator = define.indicators ? define.indicators + row : nullptr;
    ub2* length = define.lengths ? define.lengths + row : nullptr;
    if (value.isNull()) {
        if (!indicator)
            throw engine::oraError(1405, "fetched column value is NULL");
        *indicator = -1;
        if (length)
            *length = 0;
        return;
    }
    // For BFILE, each slot holds a pointer to a locator allocated with OCIDescriptorAlloc. The
    // fetched value is the file's path, and the locator is left closed, so OCILobFileOpen must
    // come before OCILobRead2.
    if (define.dty == kTypeBfile) {
        // The buffer holds the caller's locators; the value names the file.
        FileLocator* locator = as<FileLocator>(*reinterpret_cast<void**>(buffer), kDescriptorFile);
        if (!locator)
            throw engine::oraError(22275, "invalid LOB locator specified");
        locator->path = bytes;
        locator->open = false;
        locator->offset = 0;
    } else {
        // Other types copy into the slot, which is bounded by the define's size.
        deliver(bytes, buffer, static_cast<std::size_t>(define.size), define.dty);
    }
    if (indicator)
        *indicator = 0;
    if (length)
        *length = static_cast<ub2>(bytes.size());
    // The return-code array is optional, like the indicator and length arrays.
    if (define.codes)
        define.codes[row] = 0;
}

// Runs a call on the session of a service context, its failure into the error handle.
template <class Call>
sword onSession(OCISvcCtx* svchp, OCIError* errhp, Call call) {
    // The call needs a service context with a logged-on session; otherwise the result is
    // kInvalidHandle and the error handle is left alone.
    SvcCtx* svc = as<SvcCtx>(svchp, kHandleSvcCtx);
    if (!svc || !svc->session || !svc->session->engine)
        return kInvalidHandle;
    try {
        call(*svc->session->engine);
    } catch (const engine::OraError& e) {
        return fail(errhp, e);
    }
    return kSuccess;
}

// The password the seeded databases give SYS, which stands in for the operating system's word.
const char* const kSeededSysPassword = "CHANGE_ON_INSTALL";

// The client identity passed to logon consists of the USER environment variable (empty when
// unset), the host name and the program's short name.
engine::ClientInfo thisClient() {
    // The buffer is zero-filled and gethostname gets one byte less than its size, so the name
    // stays terminated even when it is truncated.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const char* user = std::getenv("USER");
    return {user ? user : "", host, program_invocation_short_name};
}

} // namespace

extern "C" {

// The allocator callbacks and user-memory arguments are accepted but not used. On rejection,
// *envhpp is left unchanged.
FAKE_EXPORT sword OCIEnvNlsCreate(OCIEnv** envhpp, ub4 mode, void*, void* (*)(void*, std::size_t),
                                  void* (*)(void*, void*, std::size_t), void (*)(void*, void*), std::size_t, void**,
                                  ub2 charset, ub2 ncharset) {
    // This library talks UTF-8 to threaded clients only.
    if (!envhpp || !(mode & kThreaded) || charset != kCharsetAl32Utf8 || ncharset != kCharsetAl32Utf8)
        return kError;
    *envhpp = reinterpret_cast<OCIEnv*>(new Env);
    return kSuccess;
}

// Handles other than an environment must have an environment as parent, and only five types can be
// allocated here. Bind and define handles come from OCIBindByName and OCIDefineByPos, and their
// statement owns them.
FAKE_EXPORT sword OCIHandleAlloc(const void* parenth, void** hndlpp, ub4 type, std::size_t, void**) {
    Env* env = as<Env>(parenth, kHandleEnv);
    if (!env || !hndlpp)
        return kInvalidHandle;
    Handle* h = nullptr;
    switch (type) {
    case kHandleError: h = new Error; break;
    case kHandleServer: h = new Server(*env); break;
    case kHandleSvcCtx: h = new SvcCtx; break;
    case kHandleSession: h = new SessionHandle; break;
    case kHandleStmt: h = new Stmt(*env, std::string()); break;
    default: return kInvalidHandle;
    }
    *hndlpp = h;
    return kSuccess;
}

// A handle is deleted only when the type given matches its tag; on a mismatch nothing is freed.
FAKE_EXPORT sword OCIHandleFree(void* hndlp, ub4 type) {
    auto* h = static_cast<Handle*>(hndlp);
    if (!h || h->type != type)
        return kInvalidHandle;
    delete h;
    return kSuccess;
}

// Only file (BFILE) locators can be allocated as descriptors.
FAKE_EXPORT sword OCIDescriptorAlloc(const void* parenth, void** descpp, ub4 type, std::size_t, void**) {
    if (!as<Env>(parenth, kHandleEnv) || !descpp || type != kDescriptorFile)
        return kInvalidHandle;
    *descpp = new FileLocator;
    return kSuccess;
}

// Descriptors carry the same type tag as handles, so freeing them follows the same check.
FAKE_EXPORT sword OCIDescriptorFree(void* descp, ub4 type) {
    return OCIHandleFree(descp, type);
}

// Only read-only opens are accepted. Readability is checked with access(), and on failure the
// system's reason follows on a second line. Opening only sets a flag; no file stays open.
FAKE_EXPORT sword OCILobFileOpen(OCISvcCtx*, OCIError* errhp, OCILobLocator* filep, ub1 mode) {
    FileLocator* locator = as<FileLocator>(filep, kDescriptorFile);
    if (!locator || mode != kFileReadOnly)
        return kInvalidHandle;
    if (access(locator->path.c_str(), R_OK) != 0)
        return fail(errhp, 22288, "ORA-22288: file or LOB operation FILEOPEN failed\n" + std::string(strerror(errno)));
    locator->open = true;
    locator->offset = 0;
    return kSuccess;
}

// Closing just clears the flag, because no file descriptor is held between calls.
FAKE_EXPORT sword OCILobFileClose(OCISvcCtx*, OCIError*, OCILobLocator* filep) {
    FileLocator* locator = as<FileLocator>(filep, kDescriptorFile);
    if (!locator)
        return kInvalidHandle;
    locator->open = false;
    return kSuccess;
}

// Polling mode only: an amount of 0 reads to the end, a piece a call, OCI_NEED_DATA while more is left.
FAKE_EXPORT sword OCILobRead2(OCISvcCtx*, OCIError* errhp, OCILobLocator* locp, std::uint64_t* byte_amtp,
                              std::uint64_t*, std::uint64_t offset, void* bufp, std::uint64_t bufl, ub1 piece, void*,
                              void*, ub2, ub1) {
    // The locator must come from OCIDescriptorAlloc, be filled by a fetch and then be opened.
    FileLocator* locator = as<FileLocator>(locp, kDescriptorFile);
    if (!locator || !byte_amtp || !bufp)
        return kInvalidHandle;
    if (!locator->open)
        return fail(errhp, 22289, "ORA-22289: cannot perform FILEREAD operation on an unopened file or LOB");
    // The offset is 1-based, so 1 starts at the first byte, and 0 is taken as the start too. Later
    // pieces carry on from the saved position and ignore the argument.
    if (piece == kFirstPiece || piece == kOnePiece)
        locator->offset = offset > 0 ? offset - 1 : 0;
    // The file is reopened on every call, so a read sees whatever the file holds at that moment.
    FILE* file = std::fopen(locator->path.c_str(), "rb");
    if (!file)
        return fail(errhp, 22288, "ORA-22288: file or LOB operation FILEREAD failed");
    std::fseek(file, static_cast<long>(locator->offset), SEEK_SET);
    const std::size_t n = std::fread(bufp, 1, static_cast<std::size_t>(bufl), file);
    // More is left only when the buffer filled up and at least one further byte exists. For
    // example, a 10-byte file read 4 bytes at a time gives 4 and 4 with OCI_NEED_DATA, then 2 with
    // success. An 8-byte file ends with success on its second piece.
    const bool more = n == bufl && std::fgetc(file) != EOF;
    std::fclose(file);
    locator->offset += n;
    *byte_amtp = n;
    return more ? kNeedData : kSuccess;
}

FAKE_EXPORT sword OCIAttrSet(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype,
                             OCIError* errhp) {
    // Setting an attribute of the wrong handle type stores nullptr, because as<> rejects it; such
    // a context then fails later calls that need a server or session.
    if (auto* svc = as<SvcCtx>(trgthndlp, trghndltyp, kHandleSvcCtx)) {
        if (attrtype == kAttrServer)
            svc->server = as<Server>(attributep, kHandleServer);
        else if (attrtype == kAttrSession)
            svc->session = as<SessionHandle>(attributep, kHandleSession);
        else
            return illegalAttribute(errhp);
        return kSuccess;
    }
    if (auto* session = as<SessionHandle>(trgthndlp, trghndltyp, kHandleSession)) {
        // The username and password are counted byte strings and need no terminator.
        const std::string value(static_cast<const char*>(attributep), size);
        if (attrtype == kAttrUsername)
            session->user = value;
        else if (attrtype == kAttrPassword)
            session->password = value;
        else
            return illegalAttribute(errhp);
        return kSuccess;
    }
    if (auto* stmt = as<Stmt>(trgthndlp, trghndltyp, kHandleStmt)) {
        if (attrtype != kAttrPrefetchRows)
            return illegalAttribute(errhp);
        // Copies exactly as many bytes as the prefetchRows field holds.
        std::memcpy(&stmt->prefetchRows, attributep, sizeof stmt->prefetchRows);
        return kSuccess;
    }
    return kInvalidHandle;
}

FAKE_EXPORT sword OCIAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype,
                             OCIError* errhp) {
    // Statement attributes reflect the latest execute or fetch.
    if (auto* stmt = as<Stmt>(trgthndlp, trghndltyp, kHandleStmt)) {
        switch (attrtype) {
        case kAttrStmtType: put<ub2>(attributep, sizep, stmt->sql.statementType()); return kSuccess;
        case kAttrRowCount: put<ub4>(attributep, sizep, stmt->rowCount); return kSuccess;
        case kAttrParamCount: put<ub4>(attributep, sizep, static_cast<ub4>(stmt->columns.size())); return kSuccess;
        case kAttrRowsFetched: put<ub4>(attributep, sizep, stmt->rowsFetched); return kSuccess;
        case kAttrParseErrorOffset: put<ub2>(attributep, sizep, stmt->parseErrorOffset); return kSuccess;
        default: return illegalAttribute(errhp);
        }
    }
    if (auto* param = as<Param>(trgthndlp, trghndltyp, kDescriptorParam)) {
        const engine::ColumnDescription& c = param->column;
        const ServerType& t = param->type;
        // A character size is reported only for character columns described as CHR or AFC; every
        // other column reports 0.
        const bool text = (t.code == kTypeChr || t.code == kTypeAfc) && engine::isCharacterType(c.type);
        switch (attrtype) {
        case kAttrDataType: put<ub2>(attributep, sizep, t.code); return kSuccess;
        case kAttrDataSize: put<ub2>(attributep, sizep, t.size); return kSuccess;
        case kAttrCharSize: put<ub2>(attributep, sizep, static_cast<ub2>(text ? c.size : 0)); return kSuccess;
        // Precision is reported only for NUMBER columns and is 0 otherwise.
        case kAttrPrecision: put<sb2>(attributep, sizep, static_cast<sb2>(t.code == kTypeNum ? c.precision : 0)); return kSuccess;
        case kAttrScale: put<sb1>(attributep, sizep, static_cast<sb1>(t.scale)); return kSuccess;
        case kAttrIsNull: put<ub1>(attributep, sizep, static_cast<ub1>(c.nullable ? 1 : 0)); return kSuccess;
        case kAttrName:
        case kAttrTypeName: {
            // The pointer returned points into the Param's own strings, so it stays valid only
            // while the descriptor lives.
            const std::string& value = attrtype == kAttrName ? c.name : t.objectType;
            *static_cast<const OraText**>(attributep) = reinterpret_cast<const OraText*>(value.c_str());
            if (sizep)
                *sizep = static_cast<ub4>(value.size());
            return kSuccess;
        }
        default: return illegalAttribute(errhp);
        }
    }
    if (auto* session = as<SessionHandle>(trgthndlp, trghndltyp, kHandleSession)) {
        // This attribute needs a session that has logged on.
        if (attrtype != kAttrTransactionInProgress || !session->engine)
            return illegalAttribute(errhp);
        put<sb4>(attributep, sizep, session->engine->inTransaction() ? 1 : 0);
        return kSuccess;
    }
    return kInvalidHandle;
}

FAKE_EXPORT sword OCIParamGet(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos) {
    // Each call allocates a new Param; the client frees it with OCIDescriptorFree and the param
    // type.
    Stmt* stmt = as<Stmt>(hndlp, htype, kHandleStmt);
    if (!stmt || !parmdpp)
        return kInvalidHandle;
    // Positions are 1-based, and columns exist only after an execute, including one in
    // describe-only mode.
    if (pos < 1 || pos > stmt->columns.size())
        return fail(errhp, 24334, "ORA-24334: no descriptor for this position");
    *parmdpp = new Param(stmt->columns[pos - 1], describedType(stmt->columns[pos - 1]));
    return kSuccess;
}

FAKE_EXPORT sword OCIErrorGet(void* hndlp, ub4 recordno, OraText*, sb4* errcodep, OraText* bufp, ub4 bufsiz,
                              ub4 type) {
    Error* e = as<Error>(hndlp, type, kHandleError);
    // Only record 1 exists, and a code of 0 means nothing is recorded.
    if (!e || e->code == 0 || recordno != 1)
        return kNoData;
    // The library ends every message with a line break.
    const std::string text = e->message + "\n";
    if (bufp && bufsiz > 0) {
        // The text is cut to bufsiz - 1 bytes plus a terminator. For example, with bufsiz 8 the
        // client receives 7 bytes.
        const std::size_t n = std::min<std::size_t>(text.size(), bufsiz - 1);
        std::memcpy(bufp, text.data(), n);
        bufp[n] = '\0';
    }
    if (errcodep)
        *errcodep = e->code;
    return kSuccess;
}

FAKE_EXPORT sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OraText* dblink, sb4 dblinkLen, ub4) {
    Server* server = as<Server>(srvhp, kHandleServer);
    if (!server)
        return kInvalidHandle;
    // A negative length counts as 0, which gives an empty target and ORA-12154.
    const std::string target(reinterpret_cast<const char*>(dblink), static_cast<std::size_t>(std::max(dblinkLen, 0)));
    // Only absolute paths are treated as database files; a relative path such as "dbs/x.db" fails
    // to resolve.
    if (target.empty() || target.front() != '/')
        return fail(errhp, 12154, "ORA-12154: TNS:could not resolve the connect identifier specified");
    try {
        // The environment's shared server object opens the file, and its errors pass through
        // unchanged.
        server->database = server->env.server.open(target);
    } catch (const engine::OraError& e) {
        return fail(errhp, e);
    }
    return kSuccess;
}

FAKE_EXPORT sword OCIServerDetach(OCIServer* srvhp, OCIError*, ub4) {
    Server* server = as<Server>(srvhp, kHandleServer);
    if (!server)
        return kInvalidHandle;
    server->database.reset();
    return kSuccess;
}

FAKE_EXPORT sword OCISessionBegin(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt, ub4 mode) {
    SvcCtx* svc = as<SvcCtx>(svchp, kHandleSvcCtx);
    SessionHandle* session = as<SessionHandle>(usrhp, kHandleSession);
    // The service context must already have its server set through OCIAttrSet, and only RDBMS or
    // external credentials are accepted.
    if (!svc || !session || !svc->server || (credt != kCredRdbms && credt != kCredExt))
        return kInvalidHandle;
    if (!svc->server->database)
        return fail(errhp, 3114, "ORA-03114: not connected to ORACLE");
    const bool sysdba = (mode & kSysDba) != 0;
    std::string user = session->user;
    std::string password = session->password;
    if (credt == kCredExt) {
        // The server trusts the operating system: its account belongs to the dba group, so a
        // SYSDBA logon is SYS; no OPS$ account exists for an ordinary one.
        if (!user.empty() || !password.empty())
            return fail(errhp, 1017, "ORA-01017: invalid username/password; logon denied");
        if (!sysdba)
            return fail(errhp, 1017, "ORA-01017: invalid username/password; logon denied");
        // The seeded SYS password lets the engine's ordinary password check accept an external
        // SYSDBA logon.
        user = "SYS";
        password = kSeededSysPassword;
    } else if (password.empty()) {
        return fail(errhp, 1005, "ORA-01005: null password given; logon denied");
    }
    try {
        session->engine = svc->server->database->logon(
            user, password, sysdba ? engine::LogonMode::SysDba : engine::LogonMode::Normal, thisClient());
    } catch (const engine::OraError& e) {
        return fail(errhp, e);
    }
    // The service context points at this session for later calls, and the server does too, so
    // OCIBreak on the server handle can reach it.
    svc->session = session;
    svc->server->session = session;
    return kSuccess;
}

FAKE_EXPORT sword OCISessionEnd(OCISvcCtx* svchp, OCIError*, OCISession* usrhp, ub4) {
    SvcCtx* svc = as<SvcCtx>(svchp, kHandleSvcCtx);
    SessionHandle* session = as<SessionHandle>(usrhp, kHandleSession);
    if (!svc || !session)
        return kInvalidHandle;
    // The server's link is cleared only when it points at this session.
    if (svc->server && svc->server->session == session)
        svc->server->session = nullptr;
    session->engine.reset();
    return kSuccess;
}

FAKE_EXPORT sword OCIStmtPrepare2(OCISvcCtx* svchp, OCIStmt** stmthp, OCIError*, const OraText* stmttext, ub4 stmtLen,
                                  const OraText*, ub4, ub4 language, ub4) {
    SvcCtx* svc = as<SvcCtx>(svchp, kHandleSvcCtx);
    // Only native syntax is accepted. The statement text is copied, so the client's buffer may be
    // freed afterwards; the cache key and its mode are ignored.
    if (!svc || !svc->server || !stmthp || language != kNativeSyntax)
        return kInvalidHandle;
    *stmthp = reinterpret_cast<OCIStmt*>(
        new Stmt(svc->server->env, std::string(reinterpret_cast<const char*>(stmttext), stmtLen)));
    return kSuccess;
}

FAKE_EXPORT sword OCIStmtRelease(OCIStmt* stmthp, OCIError*, const OraText*, ub4, ub4) {
    // Releasing a statement frees it outright, together with the binds and defines it owns.
    return OCIHandleFree(stmthp, kHandleStmt);
}

FAKE_EXPORT sword OCIStmtGetBindInfo(OCIStmt* stmtp, OCIError*, ub4 size, ub4 startloc, sb4* found, OraText* bvnp[],
                                     ub1 bvnl[], OraText* invp[], ub1 inpl[], ub1 dupl[], OCIBind** hndl) {
    Stmt* stmt = as<Stmt>(stmtp, kHandleStmt);
    // startloc is 1-based.
    if (!stmt || !found || startloc < 1)
        return kInvalidHandle;
    const ub2 type = stmt->sql.statementType();
    // DDL takes no binds; its text may still hold colons, such as a trigger's :NEW.
    if (type == kStmtCreate || type == kStmtDrop || type == kStmtAlter || type == 0)
        return kNoData;
    // When there are no placeholders the result is OCI_NO_DATA, and *found is not written.
    const auto& all = stmt->sql.placeholders();
    if (all.empty())
        return kNoData;
    const std::size_t total = all.size();
    *found = static_cast<sb4>(total - (startloc - 1) > size ? -static_cast<sb4>(total) : static_cast<sb4>(total));
    for (ub4 i = 0; i < size && startloc - 1 + i < total; ++i) {
        const auto& p = all[startloc - 1 + i];
        bvnp[i] = reinterpret_cast<OraText*>(const_cast<char*>(p.name.c_str()));
        bvnl[i] = static_cast<ub1>(p.name.size());
        // Indicator names and existing bind handles are never reported.
        invp[i] = nullptr;
        inpl[i] = 0;
        dupl[i] = p.duplicate ? 1 : 0;
        hndl[i] = nullptr;
    }
    return kSuccess;
}

FAKE_EXPORT sword OCIBindByName(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, const OraText* placeholder,
                                sb4 placehLen, void* valuep, sb4 valueSz, ub2 dty, void* indp, ub2* alenp,
                                ub2* rcodep, ub4 maxarrLen, ub4*, ub4 mode) {
    Stmt* stmt = as<Stmt>(stmtp, kHandleStmt);
    if (!stmt || !bindpp || !placeholder)
        return kInvalidHandle;
    // Only scalar binds are supported.
    if (maxarrLen != 0)
        return fail(errhp, engine::unimplemented("array binds"));
    std::string name(reinterpret_cast<const char*>(placeholder), static_cast<std::size_t>(placehLen));
    // The leading colon is optional and names compare in upper case, so ":id" and "ID" bind the
    // same placeholder.
    if (!name.empty() && name.front() == ':')
        name.erase(name.begin());
    name = upper(name);
    const auto& all = stmt->sql.placeholders();
    if (std::none_of(all.begin(), all.end(), [&](const SqlText::Placeholder& p) { return p.name == name; }))
        return fail(errhp, 1036, "ORA-01036: illegal variable name/number");
    // A static bind needs a buffer and a positive size. DATA_AT_EXEC and cursor binds are exempt,
    // because their data comes later.
    if (!(mode & kDataAtExec) && dty != kTypeRset && (!valuep || valueSz <= 0))
        return fail(errhp, 1459, "ORA-01459: invalid length for variable character string");
    // Binding a name again replaces the earlier Bind; the handle handed out for the earlier one
    // then no longer refers to a live bind.
    stmt->binds.erase(std::remove_if(stmt->binds.begin(), stmt->binds.end(),
                                     [&](const std::unique_ptr<Bind>& b) { return b->name == name; }),
                      stmt->binds.end());
    auto bind = std::make_unique<Bind>();
    bind->name = name;
    bind->value = valuep;
    bind->size = valueSz;
    bind->dty = dty;
    bind->indicator = static_cast<sb2*>(indp);
    bind->length = alenp;
    bind->code = rcodep;
    bind->dynamic = (mode & kDataAtExec) != 0;
    *bindpp = reinterpret_cast<OCIBind*>(bind.get());
    stmt->binds.push_back(std::move(bind));
    return kSuccess;
}

FAKE_EXPORT sword OCIBindDynamic(OCIBind* bindp, OCIError* errhp, void* ictxp, OCICallbackInBind icbfp, void* octxp,
                                 OCICallbackOutBind ocbfp) {
    Bind* bind = as<Bind>(bindp, kHandleBind);
    if (!bind)
        return kInvalidHandle;
    // Callbacks are accepted only on binds made in DATA_AT_EXEC mode.
    if (!bind->dynamic)
        return fail(errhp, 24369, "ORA-24369: required callbacks not registered for one or more bind handles");
    bind->in = icbfp;
    bind->inContext = ictxp;
    bind->out = ocbfp;
    bind->outContext = octxp;
    return kSuccess;
}

FAKE_EXPORT sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position, void* valuep,
                                 sb4 valueSz, ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4 mode) {
    Stmt* stmt = as<Stmt>(stmtp, kHandleStmt);
    if (!stmt || !defnpp)
        return kInvalidHandle;
    // Positions are checked against the described columns, so defines can only be made after an
    // execute.
    if (position < 1 || position > stmt->columns.size())
        return fail(errhp, 1007, "ORA-01007: variable not in select list");
    const bool dynamic = (mode & kDynamicFetch) != 0;
    if (!dynamic && (!valuep || valueSz <= 0))
        return fail(errhp, 1459, "ORA-01459: invalid length for variable character string");
    // Every column gets a slot, left empty until defined; defining a position again replaces its
    // earlier define.
    stmt->defines.resize(stmt->columns.size());
    auto define = std::make_unique<Define>();
    define->value = valuep;
    define->size = valueSz;
    define->dty = dty;
    define->indicators = static_cast<sb2*>(indp);
    define->lengths = rlenp;
    define->codes = rcodep;
    define->dynamic = dynamic;
    *defnpp = reinterpret_cast<OCIDefine*>(define.get());
    stmt->defines[position - 1] = std::move(define);
    return kSuccess;
}

FAKE_EXPORT sword OCIDefineDynamic(OCIDefine* defnp, OCIError* errhp, void* octxp, OCICallbackDefine ocbfp) {
    Define* define = as<Define>(defnp, kHandleDefine);
    if (!define)
        return kInvalidHandle;
    // Callbacks are accepted only on defines made in dynamic-fetch mode.
    if (!define->dynamic)
        return fail(errhp, 24302, "ORA-24302: dynamic fetch callback on a static define");
    define->callback = ocbfp;
    define->context = octxp;
    return kSuccess;
}

FAKE_EXPORT sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4, const OCISnapshot*,
                                 OCISnapshot*, ub4 mode) {
    SvcCtx* svc = as<SvcCtx>(svchp, kHandleSvcCtx);
    Stmt* stmt = as<Stmt>(stmtp, kHandleStmt);
    if (!svc || !stmt)
        return kInvalidHandle;
    engine::Session* session = svc->session ? svc->session->engine.get() : nullptr;
    if (!session)
        return fail(errhp, 3114, "ORA-03114: not connected to ORACLE");
    const bool query = stmt->sql.statementType() == kStmtSelect;
    // A query must pass 0 iterations and any other statement 1; describe-only mode skips this
    // check.
    if (!(mode & kDescribeOnly) && (query ? iters != 0 : iters != 1))
        return fail(errhp, engine::unimplemented("execution with an iteration count of " + std::to_string(iters)));
    // The previous cursor, columns and defines are discarded, so defines must be made again after
    // every execute.
    stmt->parseErrorOffset = 0;
    stmt->cursor.reset();
    stmt->columns.clear();
    stmt->defines.clear();
    stmt->finished = false;
    stmt->rowCount = 0;
    try {
        engine::BindSet binds;
        for (const auto& bind : stmt->binds) {
            // A RETURNING bind must be dynamic and have an out callback. The check runs before
            // anything executes, so a failing statement changes nothing.
            if (isDml(*stmt) && stmt->sql.isReturning(bind->name) && (!bind->dynamic || !bind->out))
                throw engine::oraError(24369, "required callbacks not registered for one or more bind handles");
            // A block's text binds are buffers of the bind's size: a longer value does not fit.
            const int maxSize = isBlock(*stmt) && isTextType(bind->dty) ? bind->size : 0;
            engine::BindVariable& b = binds.declare(bind->name, bindType(bind->dty), maxSize);
            b.value = valueSent(*bind);
        }
        // In describe-only mode, bind values, callbacks included, are still gathered, but nothing
        // runs. Only a query gets columns.
        if (mode & kDescribeOnly) {
            if (query)
                stmt->columns = session->describe(stmt->text, binds);
            return kSuccess;
        }
        engine::ExecResult result = session->execute(stmt->text, binds);
        // A query keeps its cursor for fetching; its row count starts at 0 and no binds are
        // written back.
        if (result.cursor) {
            stmt->cursor = std::move(result.cursor);
            stmt->columns = stmt->cursor->columns();
            return kSuccess;
        }
        stmt->rowCount = static_cast<ub4>(result.rowsProcessed);
        if (isBlock(*stmt))
            returnBlockValues(*stmt, binds);
        else if (isDml(*stmt))
            returnDmlValues(*stmt, binds);
        // When a CREATE succeeded but left compilation errors, the error handle records ORA-24344
        // and the call returns success with information; the unit still exists.
        if (createdWithErrors(*stmt, *session)) {
            fail(errhp, 24344, "ORA-24344: success with compilation error");
            return kSuccessWithInfo;
        }
    } catch (const engine::OraError& e) {
        // The engine's offset is kept for kAttrParseErrorOffset, with a negative offset clamped to
        // 0.
        stmt->parseErrorOffset = static_cast<ub2>(std::max(e.offset(), 0));
        return fail(errhp, e);
    }
    return kSuccess;
}

FAKE_EXPORT sword OCIStmtFetch2(OCIStmt* stmthp, OCIError* errhp, ub4 nrows, ub2 orientation, sb4, ub4) {
    Stmt* stmt = as<Stmt>(stmthp, kHandleStmt);
    if (!stmt)
        return kInvalidHandle;
    // Only forward fetches are supported.
    if (orientation != kFetchNext && orientation != kDefault)
        return fail(errhp, engine::unimplemented("scrollable fetch"));
    if (!stmt->cursor)
        return fail(errhp, 24338, "ORA-24338: statement handle not executed");
    // Resizing turns any undefined column into an empty slot, which the next check rejects.
    stmt->defines.resize(stmt->columns.size());
    if (std::any_of(stmt->defines.begin(), stmt->defines.end(), [](const auto& d) { return !d; }))
        return fail(errhp, 24374, "ORA-24374: define not done before fetch or execute and fetch");
    // Types are checked before any row is read, so a mismatch consumes no rows.
    for (std::size_t c = 0; c < stmt->columns.size(); ++c)
        if (!convertsTo(describedType(stmt->columns[c]).code, stmt->defines[c]->dty))
            return fail(errhp, 932, "ORA-00932: inconsistent datatypes");
    // rowsFetched counts only this call. Once the cursor is exhausted, every further fetch returns
    // OCI_NO_DATA with 0 rows.
    stmt->rowsFetched = 0;
    if (stmt->finished)
        return kNoData;
    std::vector<engine::Value> row;
    std::string bytes;
    try {
        for (ub4 i = 0; i < nrows; ++i) {
            // Running out of rows ends the call with OCI_NO_DATA even when rows were delivered, so
            // the client reads rowsFetched. For example, 3 remaining rows with nrows 10 give
            // rowsFetched 3 and OCI_NO_DATA.
            if (!stmt->cursor->fetch(row)) {
                stmt->finished = true;
                break;
            }
            for (std::size_t c = 0; c < stmt->columns.size(); ++c)
                writeColumn(*stmt->defines[c], i, c < row.size() ? row[c] : engine::Value::null(),
                            stmt->columns[c].type, bytes);
            ++stmt->rowsFetched;
        }
    } catch (const engine::OraError& e) {
        // Rows written before the error stay in the buffers, but rowCount does not include them.
        return fail(errhp, e);
    }
    // rowCount adds up across fetches, giving the total number of rows delivered since the
    // execute.
    stmt->rowCount += stmt->rowsFetched;
    return stmt->finished ? kNoData : kSuccess;
}

FAKE_EXPORT sword OCITransCommit(OCISvcCtx* svchp, OCIError* errhp, ub4) {
    // The commit runs on the session of the service context, and an engine error lands in errhp.
    return onSession(svchp, errhp, [](engine::Session& session) { session.commit(); });
}

FAKE_EXPORT sword OCITransRollback(OCISvcCtx* svchp, OCIError* errhp, ub4) {
    // The rollback runs through the same path as the commit.
    return onSession(svchp, errhp, [](engine::Session& session) { session.rollback(); });
}

FAKE_EXPORT sword OCIBreak(void* hndlp, OCIError*) {
    auto* h = static_cast<Handle*>(hndlp);
    if (!h)
        return kInvalidHandle;
    // A server handle reaches its session through the service context that joined them.
    if (auto* server = as<Server>(h, kHandleServer)) {
        // Without a logged-on session the break does nothing but still succeeds.
        if (server->session && server->session->engine)
            server->session->engine->requestBreak();
        return kSuccess;
    }
    if (auto* svc = as<SvcCtx>(h, kHandleSvcCtx)) {
        if (svc->session && svc->session->engine)
            svc->session->engine->requestBreak();
        return kSuccess;
    }
    return kInvalidHandle;
}

// OCIReset is not offered: it belongs to non-blocking mode, and a blocking client never needs it.

} // extern "C"

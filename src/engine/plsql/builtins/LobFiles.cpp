/*
 * Keeps, per session, the set of directory and file pairs that FILEOPEN or OPEN has marked open,
 * and serves DBMS_LOB's BFILE members from it. Each content read goes through fileOf, which checks
 * that the directory object exists and that the caller can read it before looking up the file;
 * contentOf then loads the whole file into memory. Members that read content require the pair to
 * be open first, while GETLENGTH, FILEEXISTS and FILEGETNAME do not. Offsets arrive 1-based, are
 * turned 0-based by offsetOf, and are written back 1-based where the member has IN OUT offsets.
 * callLobFile dispatches by name and hands anything else to onBfile, which answers only for a
 * BFILE locator.
 */
#include "engine/plsql/builtins/LobFiles.h"

#include "engine/OraError.h"
#include "engine/builtins/BfileLocator.h"
#include "engine/builtins/LobFunctions.h"
#include "engine/builtins/Utf8.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/DirectoryFiles.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <set>

namespace engine::plsql {

namespace {

using builtins::BfileName;
using Bytes = std::vector<unsigned char>;

// Oracle's default SESSION_MAX_OPEN_FILES.
constexpr std::size_t kMaxOpenFiles = 10;

using OpenFiles = std::set<std::pair<std::string, std::string>>;

OpenFiles& openFiles(BuiltinContext& context) {
    auto& slot = context.sessionSlot("DBMS_LOB");
    // The set is created on first use and lives in the session slot, so it persists across calls
    // within the session.
    if (!slot) slot = std::make_shared<OpenFiles>();
    return *std::static_pointer_cast<OpenFiles>(slot);
}

BfileName locatorOf(const Value& value) {
    // Any value that bfileOf does not recognise as a BFILE locator raises ORA-22275.
    if (auto name = builtins::bfileOf(value)) return *name;
    throw oraError(22275, "invalid LOB locator specified");
}

bool isOpen(const BfileName& name, BuiltinContext& context) {
    // Open state is keyed by directory and file name only, so two locators naming the same file
    // share it.
    return openFiles(context).count({name.directory, name.file}) != 0;
}

// The file a locator names, as the caller's rights reach it; empty when the directory is there
// and readable but holds no such file.
std::filesystem::path fileOf(const BfileName& name, BuiltinContext& context, const std::string& operation) {
    const catalog::DirectoryAccess directory = context.directory(name.directory);
    // A missing directory object raises ORA-22285 before its readability is looked at.
    if (!directory.exists) throw oraError(22285, "non-existent directory or file for " + operation + " operation");
    if (!directory.readable)
        throw oraError(22286, "insufficient privileges on file or directory to perform " + operation + " operation");
    // A name that plainFileName rejects is treated like an absent file, giving an empty path
    // rather than an error of its own.
    if (!plainFileName(name.file)) return {};
    return findFile(std::filesystem::path(directory.path), name.file);
}

Bytes contentOf(const BfileName& name, BuiltinContext& context, const std::string& operation) {
    const std::filesystem::path path = fileOf(name, context, operation);
    std::ifstream in;
    // An empty path leaves the stream unopened, so a missing file and an unopenable one both end
    // in ORA-22288 below.
    if (!path.empty()) in.open(path, std::ios::binary);
    if (!in.is_open()) throw oraError(22288, "file or LOB operation " + operation + " failed\nNo such file or directory");
    // The whole file is read into memory on each call that needs its content, and nothing is kept
    // between calls.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What an opened file gives to read; ORA-22289 for one the session has not opened.
Bytes openedContent(const Value& locator, BuiltinContext& context) {
    const BfileName name = locatorOf(locator);
    if (!isOpen(name, context)) throw oraError(22289, "cannot perform FILEREAD operation on an unopened file or LOB");
    return contentOf(name, context, "FILEREAD");
}

// An amount or offset as a count; LOBMAXSIZE and anything past 64 bits is "all of it".
std::size_t countOf(const Value& value, const char* what) {
    const auto n = numberArgument(value);
    // NULL and negative values raise ORA-21560, and the message names the argument by the position
    // passed in `what`.
    if (!n || *n < 0) throw oraError(21560, std::string("argument ") + what + " is null, invalid, or out of range");
    // The size_t maximum is the sentinel that piece turns into the rest of the file.
    return *n >= 9.2e18 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(*n);
}

std::size_t offsetOf(const Value& value, const char* what) {
    const std::size_t n = countOf(value, what);
    if (n < 1) throw oraError(21560, std::string("argument ") + what + " is null, invalid, or out of range");
    // Offsets are 1-based, so 0 is rejected and 1 becomes 0.
    return n - 1;
}

// The bytes of the file from `srcOffset` (0-based), `amount` of them; all of the rest for
// LOBMAXSIZE, ORA-22993 for more than there are.
Bytes piece(const Bytes& file, std::size_t srcOffset, std::size_t amount) {
    // An offset past the end is clamped to the end, so rest below becomes 0 instead of wrapping
    // around.
    if (srcOffset > file.size()) srcOffset = file.size();
    const std::size_t rest = file.size() - srcOffset;
    if (amount == std::numeric_limits<std::size_t>::max()) amount = rest;
    // For a 10-byte file with srcOffset 8 and amount 5, rest is 2 and ORA-22993 is raised; with
    // LOBMAXSIZE the same call returns those 2 bytes.
    if (amount > rest) throw oraError(22993, "specified input amount is greater than actual source amount");
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(srcOffset),
                 file.begin() + static_cast<std::ptrdiff_t>(srcOffset + amount));
}

// `bytes` written into a BLOB at byte `at` (0-based), a gap filled with zero bytes.
Value intoBlob(const Value& dest, std::size_t at, const Bytes& bytes) {
    // A destination that is not a BLOB starts from nothing.
    Bytes out = dest.isBlob() ? dest.asBlob().bytes : Bytes();
    // Writing at byte 3 of a 2-byte BLOB first pads one zero byte and then appends.
    if (out.size() < at) out.resize(at, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (at + i < out.size()) out[at + i] = bytes[i];
        else out.push_back(bytes[i]);
    }
    // An empty result is NULL rather than an empty BLOB.
    return out.empty() ? Value() : Value::blob(std::move(out));
}

// `chars` written into a CLOB at character `at` (0-based), a gap filled with blanks.
Value intoClob(const Value& dest, std::size_t at, const std::u32string& chars) {
    std::u32string out = dest.isNull() ? std::u32string() : builtins::decodeUtf8(textArgument(dest));
    if (out.size() < at) out.resize(at, U' ');
    // replace overwrites up to chars.size() characters in place and inserts whatever runs past the
    // end: XY written at 2 into abcdef gives abXYef, and at 4 into ab gives 'ab  XY'.
    out.replace(at, std::min(chars.size(), out.size() - at), chars);
    return Value::text(builtins::encodeUtf8(out));
}

Value fileOpen(std::vector<Value>& args, BuiltinContext& context) {
    const BfileName name = locatorOf(args[0]);
    // Only mode 0 is accepted, and NULL or any other value raises ORA-22287.
    if (auto mode = integerArgument(args[1]); !mode || *mode != 0)
        throw oraError(22287, "invalid or modified directory occurred during FILEOPEN operation");
    // The content is read and dropped so that a missing or unreadable file fails before the pair
    // is recorded.
    contentOf(name, context, "FILEOPEN");   // there and readable
    OpenFiles& open = openFiles(context);
    // A file that is already open does not count against the limit of 10, so reopening it never
    // raises ORA-22290.
    if (!open.count({name.directory, name.file}) && open.size() >= kMaxOpenFiles)
        throw oraError(22290, "operation would exceed the maximum number of opened files or LOBs");
    // The set ignores duplicates, so a file opened twice needs only one close.
    open.insert({name.directory, name.file});
    return Value();
}

Value fileExists(const Value& locator, BuiltinContext& context) {
    const BfileName name = locatorOf(locator);
    // A missing directory or missing READ access still raises its error; only a missing file gives
    // 0.
    return Value::integer(fileOf(name, context, "FILEEXISTS").empty() ? 0 : 1);
}

Value load(const std::string& m, std::vector<Value>& args, BuiltinContext& context) {
    // The open check and the file read come before the amount and offsets are validated, so an
    // unopened file raises ORA-22289 even when the other arguments are bad.
    const Bytes file = openedContent(args[1], context);
    const std::size_t amount = countOf(args[2], "3");
    const std::size_t destOffset = offsetOf(args[3], "4");
    const std::size_t srcOffset = offsetOf(args[4], "5");
    const Bytes bytes = piece(file, srcOffset, amount);
    // LOADFROMFILE decides by its destination: text goes the CLOB way, and anything else, NULL
    // included, becomes a BLOB.
    if (m == "LOADCLOBFROMFILE" || (m == "LOADFROMFILE" && args[0].isText())) {
        // The bytes are decoded as UTF-8, and BFILE_CSID and LANG_CONTEXT are never read.
        const std::u32string chars = builtins::decodeUtf8(std::string(bytes.begin(), bytes.end()));
        args[0] = intoClob(args[0], destOffset, chars);
        // Only LOADCLOBFROMFILE writes offsets back, because LOADFROMFILE declares them IN.
        if (m == "LOADCLOBFROMFILE") {
            // Offsets return 1-based: the destination moves past the characters written and the
            // source past the bytes read, so loading the 6 bytes of héllo at offsets 1 and 1 gives
            // 6 and 7.
            args[3] = Value::integer(static_cast<std::int64_t>(destOffset + chars.size() + 1));
            args[4] = Value::integer(static_cast<std::int64_t>(srcOffset + bytes.size() + 1));
            args[7] = Value::integer(0);   // no character was inconvertible
        }
        return Value();
    }
    args[0] = intoBlob(args[0], destOffset, bytes);
    if (m == "LOADBLOBFROMFILE") {
        // Both offsets advance by bytes, since a BLOB counts bytes.
        args[3] = Value::integer(static_cast<std::int64_t>(destOffset + bytes.size() + 1));
        args[4] = Value::integer(static_cast<std::int64_t>(srcOffset + bytes.size() + 1));
    }
    return Value();
}

// The members that also take other LOBs, given a BFILE.
std::optional<Value> onBfile(const std::string& m, std::vector<Value>& args, BuiltinContext& context) {
    // Nothing is returned for a first argument that is not a BFILE locator, so callLobFile then
    // answers nothing.
    if (args.empty() || !builtins::bfileOf(args[0])) return std::nullopt;
    if (m == "OPEN") {
        // OPEN is replayed as FILEOPEN with mode 0, and any OPEN_MODE given is ignored.
        std::vector<Value> open{args[0], Value::integer(0)};
        return fileOpen(open, context);
    }
    if (m == "CLOSE") {
        // Closing a file that is not open does nothing.
        openFiles(context).erase({locatorOf(args[0]).directory, locatorOf(args[0]).file});
        return Value();
    }
    if (m == "ISOPEN") return Value::integer(isOpen(locatorOf(args[0]), context) ? 1 : 0);
    // GETLENGTH reads the file without requiring it to be open.
    if (m == "GETLENGTH") {
        const BfileName name = locatorOf(args[0]);
        return Value::integer(static_cast<std::int64_t>(contentOf(name, context, "GETLENGTH").size()));
    }
    const Bytes file = openedContent(args[0], context);
    // The content goes to the generic LOB functions as a BLOB, or as NULL when the file is empty.
    const Value content = file.empty() ? Value() : Value::blob(file);
    if (m == "SUBSTR") return builtins::lobSubstr(content, integerArgument(args[1]), integerArgument(args[2]));
    if (m == "INSTR") return builtins::lobInstr(content, args[1], integerArgument(args[2]), integerArgument(args[3]));
    if (m == "READ") {
        const std::size_t amount = countOf(args[1], "2");
        const std::size_t offset = offsetOf(args[2], "3");
        // An offset at or past the end raises NO_DATA_FOUND before the amount matters.
        if (offset >= file.size()) throw oraError(1403, "no data found");
        // The amount is capped at what remains, so unlike the loads a large amount never raises
        // ORA-22993; args[1] receives the count actually read.
        const Bytes bytes = piece(file, offset, std::min(amount, file.size() - offset));
        args[1] = Value::integer(static_cast<std::int64_t>(bytes.size()));
        args[3] = Value::blob(bytes);
        return Value();
    }
    // Any other member given a BFILE is reported as unimplemented.
    throw unimplemented("DBMS_LOB." + m + " on a BFILE");
}

} // namespace

std::vector<BuiltinMember> lobFileMembers() {
    // BFILE locator parameters are declared with the Blob type.
    const auto file = [](const char* name) { return inParam(name, OraType::Blob); };
    const auto number = [](const char* name, std::optional<Value> def = std::nullopt) {
        return inParam(name, OraType::Number, std::move(def));
    };
    // OPEN_MODE defaults to 0, the only mode fileOpen accepts. LOADFROMFILE's offsets default to 1
    // and are IN, while the other two loads take theirs IN OUT.
    return {
        {"FILEOPEN", {inOutParam("FILE_LOC", OraType::Blob), number("OPEN_MODE", Value::integer(0))}, {}},
        {"FILECLOSE", {inOutParam("FILE_LOC", OraType::Blob)}, {}},
        {"FILECLOSEALL", {}, {}},
        {"FILEEXISTS", {file("FILE_LOC")}, OraType::Number},
        {"FILEISOPEN", {file("FILE_LOC")}, OraType::Number},
        {"FILEGETNAME", {file("FILE_LOC"), outParam("DIR_ALIAS", OraType::Varchar2), outParam("FILENAME", OraType::Varchar2)}, {}},
        {"LOADFROMFILE", {inOutParam("DEST_LOB", OraType::Blob), file("SRC_LOB"), number("AMOUNT"),
                          number("DEST_OFFSET", Value::integer(1)), number("SRC_OFFSET", Value::integer(1))}, {}},
        {"LOADBLOBFROMFILE", {inOutParam("DEST_LOB", OraType::Blob), file("SRC_BFILE"), number("AMOUNT"),
                              inOutParam("DEST_OFFSET", OraType::Number), inOutParam("SRC_OFFSET", OraType::Number)}, {}},
        {"LOADCLOBFROMFILE", {inOutParam("DEST_LOB", OraType::Blob), file("SRC_BFILE"), number("AMOUNT"),
                              inOutParam("DEST_OFFSET", OraType::Number), inOutParam("SRC_OFFSET", OraType::Number),
                              number("BFILE_CSID"), inOutParam("LANG_CONTEXT", OraType::Number),
                              outParam("WARNING", OraType::Number)}, {}},
    };
}

std::optional<Value> callLobFile(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    const std::string& m = member.name;
    if (m == "FILEOPEN") return fileOpen(args, context);
    // FILECLOSE, like CLOSE, ignores a file that was not open.
    if (m == "FILECLOSE") {
        const BfileName name = locatorOf(args[0]);
        openFiles(context).erase({name.directory, name.file});
        return Value();
    }
    if (m == "FILECLOSEALL") {
        // Forgets every file this session opened.
        openFiles(context).clear();
        return Value();
    }
    if (m == "FILEEXISTS") return fileExists(args[0], context);
    if (m == "FILEISOPEN") return Value::integer(isOpen(locatorOf(args[0]), context) ? 1 : 0);
    // Only the locator is read, so neither the directory nor the file needs to exist.
    if (m == "FILEGETNAME") {
        const BfileName name = locatorOf(args[0]);
        args[1] = Value::text(name.directory);
        args[2] = Value::text(name.file);
        return Value();
    }
    if (m == "LOADFROMFILE" || m == "LOADBLOBFROMFILE" || m == "LOADCLOBFROMFILE") return load(m, args, context);
    // Anything else is tried as a BFILE call, which may still return nothing.
    return onBfile(m, args, context);
}

} // namespace engine::plsql

// Files open for reading only: writing through UTL_FILE is not covered and says so.
#include "engine/plsql/builtins/UtlFile.h"

#include "engine/OraError.h"
#include "engine/builtins/Windows1250.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/DirectoryFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine::plsql {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kDefaultLineSize = 1024;
// FOPEN refuses any MAX_LINESIZE outside 1 to this value with ORA-29287.
constexpr std::int64_t kLargestLineSize = 32767;

// The stream is opened in binary, so CR bytes reach GET_LINE, which strips them itself; utf8
// decides whether GET_LINE converts a line from Windows-1250.
struct OpenFile {
    std::ifstream stream;
    bool utf8 = false;   // the file began with a UTF-8 byte-order mark
    std::int64_t maxLineSize = kDefaultLineSize;
};

// The session's open files by the number their FILE_TYPE holds.
struct SessionFiles {
    std::map<std::int64_t, OpenFile> open;
    // Handles count up from 1 and are not reused within a session, so a closed handle keeps
    // failing with ORA-29282 rather than reaching a newer file.
    std::int64_t lastHandle = 0;
};

// The first call of any member in a session creates the slot empty; later calls share it until the
// session ends.
SessionFiles& filesOf(BuiltinContext& context) {
    auto& slot = context.sessionSlot("UTL_FILE");
    if (!slot) slot = std::make_shared<SessionFiles>();
    return *std::static_pointer_cast<SessionFiles>(slot);
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

Value fopen(std::vector<Value>& args, BuiltinContext& context) {
    const std::string location = textArgument(args.at(0));
    const std::string fileName = textArgument(args.at(1));
    const std::string mode = upper(textArgument(args.at(2)));
    const std::int64_t maxLineSize = integerArgument(args.at(3)).value_or(kDefaultLineSize);
    // Write modes are turned away before the line size, file name and directory are checked. Any
    // mode other than R or RB then raises ORA-29281.
    if (mode == "W" || mode == "A" || mode == "WB" || mode == "AB") throw unimplemented("UTL_FILE write modes");
    if (mode != "R" && mode != "RB") throw oraError(29281, {});
    if (maxLineSize < 1 || maxLineSize > kLargestLineSize) throw oraError(29287, {});
    if (!plainFileName(fileName)) throw oraError(29288, {});
    const catalog::DirectoryAccess directory = context.directory(location);
    if (!directory.exists) throw oraError(29280, {});
    if (!directory.readable) throw oraError(29289, {});
    // An empty path from findFile leaves the stream closed, which ends in ORA-29283 like a file
    // that cannot be opened.
    const fs::path path = findFile(fs::path(directory.path), fileName);
    OpenFile file;
    if (!path.empty()) file.stream.open(path, std::ios::binary);
    if (!file.stream.is_open()) throw oraError(29283, {});
    // The first three bytes are read to look for a UTF-8 byte-order mark; with one the stream
    // stays past it, so the mark never appears in the first line. Otherwise clear() resets the
    // fail state a file shorter than three bytes leaves, and seekg(0) returns to the start.
    char mark[3] = {};
    file.stream.read(mark, 3);
    file.utf8 = file.stream.gcount() == 3 && mark[0] == '\xEF' && mark[1] == '\xBB' && mark[2] == '\xBF';
    if (!file.utf8) {
        file.stream.clear();
        file.stream.seekg(0);
    }
    file.maxLineSize = maxLineSize;
    SessionFiles& files = filesOf(context);
    // Example: a session's first FOPEN returns 1 and the next returns 2, even if 1 was closed
    // meanwhile.
    const std::int64_t handle = ++files.lastHandle;
    files.open.emplace(handle, std::move(file));
    return Value::integer(handle);
}

OpenFile& openFile(const Value& handle, BuiltinContext& context) {
    SessionFiles& files = filesOf(context);
    // A NULL handle, or one that is closed or was never opened, raises ORA-29282.
    auto it = handle.isNull() ? files.open.end() : files.open.find(handle.asInteger());
    if (it == files.open.end()) throw oraError(29282, {});
    return it->second;
}

// One line without its LF and the CR before it; NO_DATA_FOUND after the last.
Value getLine(std::vector<Value>& args, BuiltinContext& context) {
    OpenFile& file = openFile(args.at(0), context);
    std::string line;
    // getline fails only when nothing is left to read, so a last line without an LF is still
    // returned.
    if (!std::getline(file.stream, line)) throw oraError(1403, {});
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // LEN can only lower the limit: the line must fit both LEN and the MAX_LINESIZE given at
    // FOPEN, counted in the file's bytes before conversion. Example: opened with 1024 and called
    // with LEN 80, a 100-byte line raises ORA-29284, and that line is consumed all the same.
    const std::int64_t wanted = integerArgument(args.at(2)).value_or(file.maxLineSize);
    if (static_cast<std::int64_t>(line.size()) > std::min(wanted, file.maxLineSize)) throw oraError(29284, {});
    // A file without the byte-order mark is read as Windows-1250 and converted to UTF-8.
    args.at(1) = Value::text(file.utf8 ? line : builtins::windows1250ToUtf8(line));
    return Value::null();
}

} // namespace

// Only FOPEN, GET_LINE, IS_OPEN, FCLOSE and FCLOSE_ALL run; every other member declared here
// reaches the last line of call and fails through unimplemented.
UtlFile::UtlFile() {
    const BuiltinParam file = inParam("FILE", OraType::Number);
    members_ = {
        {"FOPEN",
         {inParam("LOCATION", OraType::Varchar2), inParam("FILENAME", OraType::Varchar2), inParam("OPEN_MODE", OraType::Varchar2),
          inParam("MAX_LINESIZE", OraType::Number, Value::null())},
         OraType::Number},
        {"GET_LINE", {file, outParam("BUFFER", OraType::Varchar2), inParam("LEN", OraType::Number, Value::null())}, std::nullopt},
        {"IS_OPEN", {file}, OraType::Boolean},
        {"FCLOSE", {inOutParam("FILE", OraType::Number)}, std::nullopt},
        {"FCLOSE_ALL", {}, std::nullopt},
        {"PUT_LINE", {file, inParam("BUFFER", OraType::Varchar2), inParam("AUTOFLUSH", OraType::Boolean, booleanValue(false))}, std::nullopt},
        {"PUT", {file, inParam("BUFFER", OraType::Varchar2)}, std::nullopt},
        {"NEW_LINE", {file, inParam("LINES", OraType::Number, Value::integer(1))}, std::nullopt},
        {"FFLUSH", {file}, std::nullopt},
        {"PUT_RAW", {file, inParam("BUFFER", OraType::Raw), inParam("AUTOFLUSH", OraType::Boolean, booleanValue(false))}, std::nullopt},
        {"GET_RAW", {file, outParam("BUFFER", OraType::Raw), inParam("LEN", OraType::Number, Value::null())}, std::nullopt},
    };
    // The rest of the package is there to be named: calls fail with ORA-03001.
    for (const char* procedure : {"PUTF", "FCOPY", "FREMOVE", "FRENAME", "FGETATTR", "FSEEK", "PUT_NCHAR",
                                  "PUT_LINE_NCHAR", "GET_LINE_NCHAR", "PUTF_NCHAR"})
        members_.push_back({procedure, anyArguments(), std::nullopt});
    for (const char* function : {"FOPEN_NCHAR", "FGETPOS"}) members_.push_back({function, anyArguments(), OraType::Number});
}

Value UtlFile::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    const std::string& name = member.name;
    if (name == "FOPEN") return fopen(args, context);
    if (name == "GET_LINE") return getLine(args, context);
    if (name == "IS_OPEN") {
        const SessionFiles& files = filesOf(context);
        // A NULL handle counts as not open, with no error.
        return booleanValue(!args.at(0).isNull() && files.open.count(args.at(0).asInteger()) > 0);
    }
    if (name == "FCLOSE") {
        // A handle that was never opened (or is closed already) closes quietly.
        if (!args.at(0).isNull()) filesOf(context).open.erase(args.at(0).asInteger());
        // FILE is IN OUT, so the caller's FILE_TYPE is set to NULL and a later IS_OPEN on it
        // returns false.
        args.at(0) = Value::null();
        return Value::null();
    }
    if (name == "FCLOSE_ALL") {
        // Erasing the entries destroys their ifstreams, which closes the files.
        filesOf(context).open.clear();
        return Value::null();
    }
    throw unimplemented("UTL_FILE." + name);
}

} // namespace engine::plsql

// Server column types the embedded database lacks, as a real server describes them.
#include "ServerTypes.h"

#include <map>
#include <mutex>

namespace fakeclient {

using namespace oci;

namespace {

struct Declared {
    std::mutex mutex;
    std::map<std::string, ServerType> columns;
};

Declared& declared() {
    static Declared table;
    return table;
}

ServerType typeNamed(const std::string& name) {
    // Sizes as a description gives them: a TIMESTAMP's internal form takes 11 bytes, with a
    // time zone 13; a BFILE locator 530.
    static const std::map<std::string, ServerType> known = {
        {"TIMESTAMP", {kTypeTimestamp, 11, 6, {}}},
        {"TIMESTAMP WITH TIME ZONE", {kTypeTimestampTz, 13, 6, {}}},
        {"TIMESTAMP WITH LOCAL TIME ZONE", {kTypeTimestampLtz, 11, 6, {}}},
        {"ANSI DATE", {kTypeAnsiDate, 7, 0, {}}},
        {"BFILE", {kTypeBfile, 530, 0, {}}},
        {"JSON", {kTypeJson, 8200, 0, {}}},
        {"BOOLEAN", {kTypeBoolean, 1, 0, {}}},
        {"XMLTYPE", {kTypeNty, 2000, 0, "XMLTYPE"}},
        {"REF", {kTypeRef, 36, 0, {}}},
        {"VECTOR", {kTypeVector, 0, 0, {}}},
        {"CURSOR", {kTypeRset, 8, 0, {}}},
    };
    const auto found = known.find(name);
    return found != known.end() ? found->second : ServerType{kTypeNty, 2000, 0, name};
}

} // namespace

std::optional<ServerType> serverTypeOf(const std::string& name) {
    Declared& table = declared();
    std::lock_guard guard(table.mutex);
    if (table.columns.empty())
        return std::nullopt;
    const auto found = table.columns.find(name);
    if (found == table.columns.end())
        return std::nullopt;
    return found->second;
}

bool convertsTo(ub2 code, ub2 dty) {
    const bool text = dty == kTypeChr || dty == kTypeStr || dty == kTypeAfc || dty == kTypeLng;
    switch (code) {
    case kTypeTimestamp:
    case kTypeTimestampTz:
    case kTypeTimestampLtz:
    case kTypeAnsiDate: return dty == kTypeDat || text;
    case kTypeBoolean: return dty == kTypeInt || dty == kTypeVnu || dty == kTypeNum || dty == kTypeFlt || text;
    case kTypeJson: return text;
    // A BFILE is fetched as a locator only; objects, REFs, vectors and cursors into their own
    // descriptors and handles.
    case kTypeBfile: return dty == kTypeBfile;
    case kTypeNty:
    case kTypeRef:
    case kTypeVector:
    case kTypeRset: return false;
    default: return true;
    }
}

} // namespace fakeclient

void kalvendoFakeServerColumnType(const char* column, const char* typeName) {
    fakeclient::Declared& table = fakeclient::declared();
    std::lock_guard guard(table.mutex);
    if (!column) {
        table.columns.clear();
        return;
    }
    table.columns[column] = fakeclient::typeNamed(typeName ? typeName : "");
}

// DBMS_DB_VERSION's constants: VERSION and RELEASE, and VER_LE_v[_r] true for every release
// from this one on.
#include "engine/plsql/builtins/DbmsDbVersion.h"

#include "engine/OraError.h"

namespace engine::plsql {

namespace {

struct Release {
    const char* name;
    // The fields name a constant, the version it tests, and the release within that version.
    int version, release;   // release -1: the whole version
};

// The server answers as version 19, release 0. Every VER_LE result is derived from these two
// constants.
constexpr int kVersion = 19;
constexpr int kRelease = 0;

const Release kReleases[] = {{"VER_LE_9", 9, -1},    {"VER_LE_9_1", 9, 1},   {"VER_LE_9_2", 9, 2},
                             {"VER_LE_10", 10, -1},  {"VER_LE_10_1", 10, 1}, {"VER_LE_10_2", 10, 2},
                             {"VER_LE_11", 11, -1},  {"VER_LE_11_1", 11, 1}, {"VER_LE_11_2", 11, 2},
                             {"VER_LE_12", 12, -1},  {"VER_LE_12_1", 12, 1}, {"VER_LE_12_2", 12, 2},
                             {"VER_LE_18", 18, -1},  {"VER_LE_19", 19, -1}};

// A linear scan over the fourteen entries, matching names exactly.
const Release* releaseNamed(const std::string& name) {
    for (const auto& r : kReleases)
        if (name == r.name) return &r;
    return nullptr;
}

} // namespace

// The package has no callable members, so any call raises the unimplemented error.
Value DbmsDbVersion::call(const BuiltinMember& member, std::vector<Value>&, BuiltinContext&) {
    throw unimplemented("DBMS_DB_VERSION." + member.name);
}

std::optional<Value> DbmsDbVersion::constant(const std::string& name) const {
    if (name == "VERSION") return Value::integer(kVersion);
    if (name == "RELEASE") return Value::integer(kRelease);
    if (const Release* r = releaseNamed(name)) {
        // When the versions differ, only the versions are compared. When they match, a
        // whole-version entry is true, and otherwise kRelease must not exceed its release.
        // VER_LE_12_2 gives 19 < 12, so 0. VER_LE_19 has release -1, so 1.
        const bool atMost = kVersion != r->version ? kVersion < r->version : r->release < 0 || kRelease <= r->release;
        return Value::integer(atMost ? 1 : 0);
    }
    return std::nullopt;
}

// Exactly the VER_LE names are BOOLEAN. VERSION and RELEASE are numeric constants.
bool DbmsDbVersion::booleanConstant(const std::string& name) const { return releaseNamed(name) != nullptr; }

} // namespace engine::plsql

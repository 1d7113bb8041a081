// Lookup of binds by name as Oracle matches them: without regard to case.
#include "engine/Binds.h"

#include <algorithm>
#include <string_view>

namespace engine {

static std::string normalise(const std::string& name) {
    std::string n = !name.empty() && name[0] == ':' ? name.substr(1) : name;
    std::transform(n.begin(), n.end(), n.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return n;
}

BindVariable& BindSet::declare(const std::string& name, OraType type, int maxSize) {
    std::string n = normalise(name);
    if (auto* existing = find(n)) {
        existing->type = type;
        existing->maxSize = maxSize;
        return *existing;
    }
    binds_.push_back(BindVariable{n, type, Value(), maxSize, nullptr});
    return binds_.back();
}

namespace {

// `stored` is upper-cased already; `wanted` may have a colon and any case. Compared in place:
// a statement looks its binds up on every run.
bool sameName(const std::string& stored, std::string_view wanted) {
    if (!wanted.empty() && wanted.front() == ':') wanted.remove_prefix(1);
    if (stored.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        char c = wanted[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (stored[i] != c) return false;
    }
    return true;
}

} // namespace

BindVariable* BindSet::find(const std::string& name) {
    for (auto& b : binds_)
        if (sameName(b.name, name)) return &b;
    return nullptr;
}

const BindVariable* BindSet::find(const std::string& name) const {
    return const_cast<BindSet*>(this)->find(name);
}

} // namespace engine

// Lookup of binds by name as Oracle matches them: without regard to case.
#include "engine/Binds.h"

#include <algorithm>
#include <cctype>

namespace engine {

static std::string normalise(const std::string& name) {
    std::string n = !name.empty() && name[0] == ':' ? name.substr(1) : name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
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

BindVariable* BindSet::find(const std::string& name) {
    std::string n = normalise(name);
    for (auto& b : binds_)
        if (b.name == n) return &b;
    return nullptr;
}

const BindVariable* BindSet::find(const std::string& name) const {
    return const_cast<BindSet*>(this)->find(name);
}

} // namespace engine

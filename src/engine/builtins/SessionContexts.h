// What DBMS_SESSION sets in a session for SYS_CONTEXT to read back: the client identifier and
// the attributes of application contexts.
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine::builtins {

struct SessionContexts {
    // The client identifier is read by other sessions too (V$SESSION), hence behind a lock.
    void setClientIdentifier(std::string id) {
        std::lock_guard lock(identifierMutex_);
        clientIdentifier_ = std::move(id);
    }
    std::string clientIdentifier() const {
        std::lock_guard lock(identifierMutex_);
        return clientIdentifier_;
    }

    // namespace -> attribute -> value; names upper-cased, values as set
    std::map<std::string, std::map<std::string, std::string>> namespaces;

    // The value of an attribute, or empty (SYS_CONTEXT's NULL) when it is not set.
    std::string value(const std::string& space, const std::string& attribute) const {
        auto found = namespaces.find(space);
        if (found == namespaces.end()) return {};
        auto item = found->second.find(attribute);
        return item == found->second.end() ? std::string() : item->second;
    }

private:
    mutable std::mutex identifierMutex_;
    std::string clientIdentifier_;
};

} // namespace engine::builtins

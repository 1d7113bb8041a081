// Compiled statements by text, bind types, user and schema, so repeated statements skip the compiler.
#pragma once

#include "engine/Binds.h"
#include "engine/sql/CompiledStatement.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::server {

class StatementCache {
public:
    static std::string key(std::string_view text, const BindSet& binds, const std::string& user,
                           const std::string& schema, const std::string& nlsDateFormat);

    std::shared_ptr<const sql::CompiledStatement> find(const std::string& key);
    void store(const std::string& key, std::shared_ptr<const sql::CompiledStatement> statement);
    void clear();   // after DDL: names may now mean other objects

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const sql::CompiledStatement>> entries_;
};

} // namespace engine::server

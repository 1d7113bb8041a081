// A bare SQLite database with the catalog, the dictionary and the system seed, and stand-ins
// for the ORA_ session functions, for reading the dictionary views without a server.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::testing {

class DictionaryDatabase {
public:
    DictionaryDatabase();   // catalog, dictionary and system seed, logged on as SYS
    ~DictionaryDatabase();
    DictionaryDatabase(const DictionaryDatabase&) = delete;
    DictionaryDatabase& operator=(const DictionaryDatabase&) = delete;

    sqlite3* db() { return db_; }
    void actAs(const std::string& user);   // what ORA_UID() and ORA_USER() answer from now on
    void exec(const std::string& sql);
    // Rows of a query, each value as text ("" for NULL).
    std::vector<std::vector<std::string>> rows(const std::string& sql);
    std::string scalar(const std::string& sql);
    std::vector<std::string> columnNames(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
    struct Identity {
        std::int64_t uid = 0;
        std::string user = "SYS";
    } identity_;
};

} // namespace engine::testing

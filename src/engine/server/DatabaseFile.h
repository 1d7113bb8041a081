// The database file on disk: what lies at the path, and this process's claim on it. One program
// owns a database file at a time, as one Oracle instance mounts its database.
#pragma once

#include <string>

namespace engine::server {

class DatabaseFile {
public:
    // Looks at `path` and claims it for this process, creating an empty file when nothing is
    // there. Throws, leaving whatever lies at the path untouched:
    //   ORA-01102 when another program (or another server of this one) holds the file;
    //   ORA-27041 when it cannot be opened (a missing folder, no access, a directory);
    //   ORA-01565 when it is no database of this program's kind (a device, not SQLite);
    //   ORA-01200 when it is shorter than its own header says (truncated);
    //   ORA-01114 when it may not be written (read-only).
    explicit DatabaseFile(std::string path);
    ~DatabaseFile();   // gives the claim up
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    const std::string& path() const { return path_; }
    // Nothing was there (or an empty file was): a new database is to be built in it.
    bool isNew() const { return new_; }

    // The errors about this file, worded with its path.
    [[noreturn]] void refuse(int code, const std::string& what) const;
    // "<path> is an SQLite database of another program" and the like: not a database of this program.
    [[noreturn]] void refuseForeign(const std::string& what) const;

private:
    void claim();
    void inspectHeader();
    std::string holderText() const;

    std::string path_;
    int fd_ = -1;
    bool new_ = false;
};

} // namespace engine::server

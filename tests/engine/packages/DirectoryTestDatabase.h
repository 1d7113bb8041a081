// A database with one directory object over a folder of the test's own, which JANEZ may READ:
// the fixture of the tests that read server files (UTL_FILE, BFILEs).
#pragma once

#include "../EngineTestDatabase.h"

#include <fstream>

namespace engine::testing {

class DirectoryTestDatabase : public EngineTestDatabase {
protected:
    // `directory` names the directory object and, in lower case, its folder.
    DirectoryTestDatabase(std::string prefix, std::string directory, std::string folder)
        : EngineTestDatabase(std::move(prefix)), directory_(std::move(directory)), folderName_(std::move(folder)) {}

    void SetUp() override {
        EngineTestDatabase::SetUp();
        std::filesystem::create_directories(folder_ / folderName_);
        sys_ = logon("SYS", "CHANGE_ON_INSTALL");
        exec(*sys_, "CREATE DIRECTORY " + directory_ + " AS '" + (folder_ / folderName_).string() + "'");
        exec(*sys_, "GRANT READ ON DIRECTORY " + directory_ + " TO JANEZ");
        janez_ = logon("JANEZ", "JANEZ");
    }

    void TearDown() override {
        janez_.reset();
        sys_.reset();
        EngineTestDatabase::TearDown();
    }

    // A file of the directory's folder with exactly these bytes.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / folderName_ / name, std::ios::binary) << bytes;
    }

    std::string directory_;
    std::string folderName_;
    std::unique_ptr<Session> sys_;
    std::unique_ptr<Session> janez_;
};

} // namespace engine::testing

// A path that holds no usable database of this program is refused with the error a DBA knows
// for it, the path in its text, and the file left exactly as it was.
#include "ServerFixture.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

using namespace engine;
using namespace engine::testing;

namespace {

std::optional<std::string> contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(path)) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class BadFiles : public ServerFixture {
protected:
    // A real database of this program, closed, to spoil in various ways.
    std::string goodCopy(const std::string& name) {
        db_.reset();
        std::filesystem::copy_file(file("db.kdb"), file(name));
        return file(name);
    }
};

struct BadFile {
    const char* what;
    int code;
    std::function<std::string()> make;   // returns the path to open
};

TEST_F(BadFiles, EachIsRefusedUntouchedWithItsErrorAndPath) {
    const std::vector<BadFile> cases{
        {"a directory", 27041, [this] {
             std::filesystem::create_directory(file("folder.kdb"));
             return file("folder.kdb");
         }},
        {"a device", 1565, [] { return std::string("/dev/null"); }},
        {"a text file", 1565, [this] {
             writeFile(file("notes.txt"), "CONNECT PLOM PLOM DEMO\nSCRIPT UPGRADE_1 C:\\SQL\n");
             return file("notes.txt");
         }},
        {"a truncated file", 1200, [this] {
             std::string path = goodCopy("cut.kdb");
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
             return path;
         }},
        {"an SQLite file of another program", 1565, [this] {
             sqlite3* other = nullptr;
             sqlite3_open(file("other.sqlite").c_str(), &other);
             sqlite3_exec(other, "CREATE TABLE a (x); CREATE TABLE b (y); INSERT INTO a VALUES (1);", nullptr, nullptr, nullptr);
             sqlite3_close(other);
             return file("other.sqlite");
         }},
        {"a read-only file", 1114, [this] {
             std::string path = goodCopy("readonly.kdb");
             ::chmod(path.c_str(), 0444);
             return path;
         }},
        {"a file in a missing folder", 27041, [this] { return file("no/such/folder/db.kdb"); }},
        {"a damaged page", 1578, [this] {
             std::string path = goodCopy("damaged.kdb");
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             // Page 3 lies among the catalog's own tables; garbage there breaks its b-tree.
             f.seekp(2 * 4096);
             f << std::string(4096, '\x5a');
             return path;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.make();
        auto before = contentOf(path);
        Server other;
        try {
            other.open(path);
            ADD_FAILURE() << c.what << " was opened";
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), c.code) << e.message();
            EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
        }
        EXPECT_EQ(contentOf(path), before);
    }
    EXPECT_FALSE(std::filesystem::exists(file("no")));
}

TEST_F(BadFiles, ForeignFileSaysWhatItIs) {
    writeFile(file("notes.txt"), "not a database");
    Server other;
    try {
        other.open(file("notes.txt"));
        FAIL();
    } catch (const OraError& e) {
        EXPECT_EQ(e.message(), "ORA-01565: error in identifying file '" + file("notes.txt") +
                                   "': it is not an SQLite database, so not a database of this program");
    }
}

// A program killed while SQLite copied its write-ahead log into the file leaves a header that
// already counts pages still only in the log; the file is sound once the log is played.
TEST_F(BadFiles, FileCutShortByACheckpointOpensFromItsLog) {
    const std::string path = goodCopy("crash.kdb");
    const std::string cut = file("cut.kdb");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    sqlite3_exec(writer,
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE grow (x);"
                 "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                 "INSERT INTO grow SELECT randomblob(2000) FROM n;",
                 nullptr, nullptr, nullptr);
    // The state before the checkpoint: the file as it was, the log with every new page.
    std::filesystem::copy_file(path, cut);
    std::filesystem::copy_file(path + "-wal", cut + "-wal");
    sqlite3_exec(writer, "PRAGMA wal_checkpoint(FULL);", nullptr, nullptr, nullptr);
    // The checkpoint got as far as the first page, whose header counts the grown file.
    const std::string grown = *contentOf(path);
    sqlite3_close(writer);
    std::string image = *contentOf(cut);
    ASSERT_LT(image.size(), grown.size());
    image.replace(0, 4096, grown.substr(0, 4096));
    writeFile(cut, image);

    Server other;
    auto db = other.open(cut);
    auto s = db->logon("plom", "plom");
    EXPECT_EQ(rows(*s, "select count(*) from dual"), std::vector<std::string>{"1"});
}

// An empty file holds nothing to lose: a new database is built in it, as in a missing one.
TEST_F(BadFiles, EmptyFileBecomesANewDatabase) {
    writeFile(file("empty.kdb"), "");
    Server other;
    std::string announced;
    other.setCreationNotice([&](const std::string& path) { announced = path; });
    auto db = other.open(file("empty.kdb"));
    auto s = db->logon("plom", "plom");
    EXPECT_EQ(rows(*s, "select count(*) from dual"), std::vector<std::string>{"1"});
    EXPECT_EQ(announced, file("empty.kdb"));
}

} // namespace

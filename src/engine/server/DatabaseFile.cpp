// Inspection and claim of a database file. The claim is a BSD lock on an open descriptor of the
// file: it belongs to this object alone (SQLite's own POSIX locks on the same file neither see nor
// release it), and the system drops it when the process dies, so a crash never leaves it behind.
#include "engine/server/DatabaseFile.h"

#include "engine/OraError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::server {

namespace {

const char* standardText(int code) {
    switch (code) {
    case 1102: return "cannot mount database in EXCLUSIVE mode";
    case 1114: return "IO error writing block to file";
    case 1565: return "error in identifying file";
    default: return "unable to open file";   // 27041
    }
}

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

} // namespace

DatabaseFile::DatabaseFile(std::string path) : path_(std::move(path)) {
    try {
        claim();
    } catch (...) {
        if (fd_ >= 0) ::close(fd_);
        throw;
    }
}

void DatabaseFile::claim() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT) refuse(27041, std::strerror(errno));
        std::filesystem::path folder = std::filesystem::path(path_).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            refuse(27041, "the folder " + folder.string() + " does not exist");
        // Exclusive creation: of two programs creating the same file, one builds it and the
        // other finds it claimed.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) refuse(27041, std::strerror(errno));
        if (fd_ >= 0) new_ = true;
        if (::stat(path_.c_str(), &st) != 0) refuse(27041, std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) refuse(27041, "it is a directory, not a database of this program");
    if (!S_ISREG(st.st_mode)) refuseForeign("it is a device, not a database of this program");
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) refuse(27041, std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) refuse(1102, "it is open in another program" + holderText());
        refuse(27041, std::strerror(errno));
    }
    if (new_) return;
    // Read-only for everyone counts even for a user whom the system would let write anyway.
    if ((st.st_mode & 0222) == 0 || ::access(path_.c_str(), W_OK) != 0) refuse(1114, "the file is read-only");
    inspectHeader();
}

DatabaseFile::~DatabaseFile() {
    if (fd_ >= 0) ::close(fd_);   // closing the descriptor gives the lock up
}

void DatabaseFile::inspectHeader() {
    struct stat st {};
    ::fstat(fd_, &st);
    if (st.st_size == 0) {
        new_ = true;   // an empty file holds nothing to lose
        return;
    }
    // A crash in the middle of a commit left a journal that SQLite plays back first, and one in
    // the middle of a checkpoint a write-ahead log that still holds the pages the file's header
    // already counts; until SQLite has used them the file itself may look half written.
    for (const char* companion : {"-journal", "-wal"}) {
        std::error_code ec;
        if (std::filesystem::file_size(path_ + companion, ec) > 0 && !ec) return;
    }

    unsigned char header[100] = {};
    ssize_t got = ::pread(fd_, header, sizeof header, 0);
    static const char kMagic[] = "SQLite format 3";
    if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        refuseForeign("it is not an SQLite database, so not a database of this program");
    std::uint32_t pageSize = bigEndian(header + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    std::uint32_t pages = bigEndian(header + 28, 4);
    bool pagesValid = pages != 0 && std::memcmp(header + 24, header + 92, 4) == 0;
    if (pagesValid && static_cast<std::uint64_t>(pages) * pageSize > static_cast<std::uint64_t>(st.st_size)) {
        std::ostringstream text;
        text << oraPrefix(1200) << ": actual file size of " << st.st_size / pageSize
             << " is smaller than correct size of " << pages << " blocks: '" << path_ << "' was cut short";
        throw OraError(1200, text.str());
    }
}

std::string DatabaseFile::holderText() const {
    // /proc/locks names the process that took a BSD lock: "1: FLOCK ADVISORY WRITE 1234 fd:01:5678 0 EOF".
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return {};
    std::ostringstream id;
    id << std::hex;
    id.width(2);
    id.fill('0');
    id << major(st.st_dev) << ':';
    id.width(2);
    id << minor(st.st_dev) << ':' << std::dec << st.st_ino;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream in(line);
        std::string number, kind, advisory, mode, pid, device;
        in >> number >> kind;
        if (kind == "->") in >> kind;
        in >> advisory >> mode >> pid >> device;
        if (kind == "FLOCK" && device == id.str() && pid != "-1") return " (process " + pid + ")";
    }
    return {};
}

void DatabaseFile::refuse(int code, const std::string& what) const {
    throw OraError(code, oraPrefix(code) + ": " + standardText(code) + " '" + path_ + "': " + what);
}

void DatabaseFile::refuseForeign(const std::string& what) const { refuse(1565, what); }

} // namespace engine::server

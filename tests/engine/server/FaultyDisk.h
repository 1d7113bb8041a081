// A disk that fails on demand: an SQLite file system that passes everything to the real one,
// except that, once armed, the next writes and syncs of database files fail with a chosen code
// (SQLITE_FULL, SQLITE_IOERR_WRITE). Installed as the default for the tests that need it.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace engine::testing {

class FaultyDisk {
public:
    // Makes this the file system every connection opened from now on uses.
    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "kalvendo-faulty";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyDisk::open;
        instance() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        instance() = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // The next `count` writes or syncs fail with `code`.
    void failNext(int code, int count = 1000000) {
        code_ = code;
        left_ = count;
    }
    void heal() { left_ = 0; }
    int failures() const { return failures_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;   // follows this header in the same allocation
    };

    static FaultyDisk*& instance() {
        static FaultyDisk* current = nullptr;
        return current;
    }

    int fault() {
        int left = left_.load();
        while (left > 0) {
            if (left_.compare_exchange_weak(left, left - 1)) {
                ++failures_;
                return code_;
            }
        }
        return SQLITE_OK;
    }

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        int rc = self->real_->xOpen(self->real_, name, wrapper->real, flags, outFlags);
        if (wrapper->real->pMethods) {
            self->methods_ = *wrapper->real->pMethods;
            self->methods_.xClose = [](sqlite3_file* f) {
                int rc = real(f)->pMethods->xClose(real(f));
                return rc;
            };
            self->methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); };
            self->methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
                if (int rc = instance()->fault()) return rc;
                return real(f)->pMethods->xWrite(real(f), p, n, o);
            };
            self->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); };
            self->methods_.xSync = [](sqlite3_file* f, int flags) {
                if (int rc = instance()->fault()) return rc == SQLITE_FULL ? SQLITE_IOERR_FSYNC : rc;
                return real(f)->pMethods->xSync(real(f), flags);
            };
            self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
            self->methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            self->methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); };
            self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); };
            self->methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
            self->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
            };
            self->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); };
            self->methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            self->methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); };
            self->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return real(f)->pMethods->xFetch(real(f), o, n, out); };
            self->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
            file->pMethods = &self->methods_;
        } else {
            file->pMethods = nullptr;
        }
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::atomic<int> code_{SQLITE_OK};
    std::atomic<int> left_{0};
    std::atomic<int> failures_{0};
};

} // namespace engine::testing

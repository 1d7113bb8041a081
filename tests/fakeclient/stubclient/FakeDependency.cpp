// Stands in for a library an Oracle client needs beside it (libnnz19.so): the stub client below
// loads only where this one is found or already loaded.
extern "C" __attribute__((visibility("default"))) int kalvendoFakeDependency() {
    return 19;
}

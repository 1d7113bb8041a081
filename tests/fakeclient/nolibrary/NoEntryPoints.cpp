// A shared library that loads but offers none of the client library's entry points, so that the
// tests can show what a user sees who points OCIDLL= at the wrong library.
extern "C" __attribute__((visibility("default"))) int kalvendoNotAClientLibrary() {
    return 0;
}

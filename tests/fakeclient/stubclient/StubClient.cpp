// A client library that offers every entry point the back end resolves and answers each with
// success, and needs a library of its own (the fake libnnz19.so): the tests of the library search
// copy it into folders as libclntsh.so.19.1 to see which file loads and what a missing dependency
// makes of the message.
extern "C" int kalvendoFakeDependency();

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int environment;
}

STUB_EXPORT int OCIEnvNlsCreate(void** envhpp) {
    *envhpp = &environment;
    return kalvendoFakeDependency() == 19 ? 0 : -1;
}

#define STUB_CALL(name) STUB_EXPORT int name() { return 0; }
STUB_CALL(OCIHandleAlloc)
STUB_CALL(OCIHandleFree)
STUB_CALL(OCIDescriptorFree)
STUB_CALL(OCIAttrSet)
STUB_CALL(OCIAttrGet)
STUB_CALL(OCIParamGet)
STUB_CALL(OCIErrorGet)
STUB_CALL(OCIServerAttach)
STUB_CALL(OCIServerDetach)
STUB_CALL(OCISessionBegin)
STUB_CALL(OCISessionEnd)
STUB_CALL(OCIStmtPrepare2)
STUB_CALL(OCIStmtRelease)
STUB_CALL(OCIStmtGetBindInfo)
STUB_CALL(OCIBindByName)
STUB_CALL(OCIBindDynamic)
STUB_CALL(OCIDefineByPos)
STUB_CALL(OCIDefineDynamic)
STUB_CALL(OCIStmtExecute)
STUB_CALL(OCIStmtFetch2)
STUB_CALL(OCITransCommit)
STUB_CALL(OCITransRollback)
STUB_CALL(OCIBreak)
STUB_CALL(OCIDescriptorAlloc)
STUB_CALL(OCILobFileOpen)
STUB_CALL(OCILobFileClose)
STUB_CALL(OCILobRead2)

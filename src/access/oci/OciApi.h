// Our own declarations of the Oracle Call Interface calls, types and constants the client back end
// uses, written from the interface's public documentation. Nothing here is taken from Oracle's
// headers; the library itself is loaded at run time and never linked.
#pragma once

#include <cstddef>
#include <cstdint>

// The interface's scalar types.
using sword = int;
using sb1 = std::int8_t;
using ub1 = std::uint8_t;
using sb2 = std::int16_t;
using ub2 = std::uint16_t;
using sb4 = std::int32_t;
using ub4 = std::uint32_t;
using OraText = unsigned char;

// Handles are opaque: only the library knows what they hold.
extern "C" {

struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIStmt;
struct OCIBind;
struct OCIDefine;
struct OCIServer;
struct OCISession;
struct OCISnapshot;
struct OCIParam;
struct OCILobLocator;

// Supplies or receives the value of a DATA_AT_EXEC bind while the statement executes.
typedef sb4 (*OCICallbackInBind)(void* ictxp, OCIBind* bindp, ub4 iter, ub4 index, void** bufpp, ub4* alenp,
                                 ub1* piecep, void** indpp);
typedef sb4 (*OCICallbackOutBind)(void* octxp, OCIBind* bindp, ub4 iter, ub4 index, void** bufpp, ub4** alenpp,
                                  ub1* piecep, void** indpp, ub2** rcodepp);
// Hands out a buffer for the next piece of a column fetched with OCI_DYNAMIC_FETCH.
typedef sb4 (*OCICallbackDefine)(void* octxp, OCIDefine* defnp, ub4 iter, void** bufpp, ub4** alenpp, ub1* piecep,
                                 void** indpp, ub2** rcodepp);

// The entry points. The back end never calls these names directly (it resolves them from the
// loaded library); they fix each call's signature, and the test library defines them.
sword OCIEnvNlsCreate(OCIEnv** envhpp, ub4 mode, void* ctxp, void* (*malocfp)(void*, std::size_t),
                      void* (*ralocfp)(void*, void*, std::size_t), void (*mfreefp)(void*, void*),
                      std::size_t xtramemsz, void** usrmempp, ub2 charset, ub2 ncharset);
sword OCIHandleAlloc(const void* parenth, void** hndlpp, ub4 type, std::size_t xtramemSz, void** usrmempp);
sword OCIHandleFree(void* hndlp, ub4 type);
sword OCIDescriptorAlloc(const void* parenth, void** descpp, ub4 type, std::size_t xtramemSz, void** usrmempp);
sword OCIDescriptorFree(void* descp, ub4 type);
sword OCIAttrSet(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype, OCIError* errhp);
sword OCIAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep, ub4 attrtype,
                 OCIError* errhp);
sword OCIParamGet(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos);
sword OCIErrorGet(void* hndlp, ub4 recordno, OraText* sqlstate, sb4* errcodep, OraText* bufp, ub4 bufsiz, ub4 type);
sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OraText* dblink, sb4 dblinkLen, ub4 mode);
sword OCIServerDetach(OCIServer* srvhp, OCIError* errhp, ub4 mode);
sword OCISessionBegin(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt, ub4 mode);
sword OCISessionEnd(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 mode);
sword OCIStmtPrepare2(OCISvcCtx* svchp, OCIStmt** stmthp, OCIError* errhp, const OraText* stmttext, ub4 stmtLen,
                      const OraText* key, ub4 keylen, ub4 language, ub4 mode);
sword OCIStmtRelease(OCIStmt* stmthp, OCIError* errhp, const OraText* key, ub4 keylen, ub4 mode);
sword OCIStmtGetBindInfo(OCIStmt* stmtp, OCIError* errhp, ub4 size, ub4 startloc, sb4* found, OraText* bvnp[],
                         ub1 bvnl[], OraText* invp[], ub1 inpl[], ub1 dupl[], OCIBind** hndl);
sword OCIBindByName(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, const OraText* placeholder, sb4 placehLen,
                    void* valuep, sb4 valueSz, ub2 dty, void* indp, ub2* alenp, ub2* rcodep, ub4 maxarrLen,
                    ub4* curelep, ub4 mode);
sword OCIBindDynamic(OCIBind* bindp, OCIError* errhp, void* ictxp, OCICallbackInBind icbfp, void* octxp,
                     OCICallbackOutBind ocbfp);
sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position, void* valuep, sb4 valueSz,
                     ub2 dty, void* indp, ub2* rlenp, ub2* rcodep, ub4 mode);
sword OCIDefineDynamic(OCIDefine* defnp, OCIError* errhp, void* octxp, OCICallbackDefine ocbfp);
sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 rowoff,
                     const OCISnapshot* snapIn, OCISnapshot* snapOut, ub4 mode);
sword OCIStmtFetch2(OCIStmt* stmthp, OCIError* errhp, ub4 nrows, ub2 orientation, sb4 fetchOffset, ub4 mode);
sword OCITransCommit(OCISvcCtx* svchp, OCIError* errhp, ub4 flags);
sword OCITransRollback(OCISvcCtx* svchp, OCIError* errhp, ub4 flags);
sword OCIBreak(void* hndlp, OCIError* errhp);
sword OCILobFileOpen(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* filep, ub1 mode);
sword OCILobFileClose(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* filep);
// Polling mode (no callback): each call with OCI_FIRST_PIECE, then OCI_NEXT_PIECE, brings the next
// piece and answers OCI_NEED_DATA while more is left.
sword OCILobRead2(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, std::uint64_t* byteAmtp,
                  std::uint64_t* charAmtp, std::uint64_t offset, void* bufp, std::uint64_t bufl, ub1 piece, void* ctxp,
                  void* cbfp, ub2 csid, ub1 csfrm);

} // extern "C"

namespace dbaccess::oci {

// Return codes.
constexpr sword kSuccess = 0;
constexpr sword kSuccessWithInfo = 1;
constexpr sword kNoData = 100;
constexpr sword kError = -1;
constexpr sword kInvalidHandle = -2;
constexpr sword kNeedData = 99;
constexpr sb4 kContinue = -24200;   // what a callback answers to go on

// Modes and flags.
constexpr ub4 kDefault = 0;
constexpr ub4 kThreaded = 0x1;
constexpr ub4 kDescribeOnly = 0x10;
constexpr ub4 kDataAtExec = 0x2;      // bind mode
constexpr ub4 kDynamicFetch = 0x2;    // define mode
constexpr ub4 kCredRdbms = 1;
constexpr ub4 kCredExt = 2;           // the server trusts the operating system or a wallet
constexpr ub4 kSysDba = 0x2;
constexpr ub4 kNativeSyntax = 1;
constexpr ub2 kFetchNext = 0x2;
constexpr ub1 kFileReadOnly = 1;
constexpr ub1 kCharsetFormImplicit = 1;   // SQLCS_IMPLICIT

// Pieces of a value handed over in parts.
constexpr ub1 kOnePiece = 0;
constexpr ub1 kFirstPiece = 1;
constexpr ub1 kNextPiece = 2;
constexpr ub1 kLastPiece = 3;

// AL32UTF8: the session talks UTF-8 whatever NLS_LANG says.
constexpr ub2 kCharsetAl32Utf8 = 873;

// Handle and descriptor types.
enum HandleType : ub4 {
    kHandleEnv = 1,
    kHandleError = 2,
    kHandleSvcCtx = 3,
    kHandleStmt = 4,
    kHandleBind = 5,
    kHandleDefine = 6,
    kHandleServer = 8,
    kHandleSession = 9,
    kDescriptorParam = 53,
    kDescriptorFile = 56,     // a BFILE locator
};

// Attributes.
enum Attribute : ub4 {
    kAttrDataSize = 1,        // ub2, of a column
    kAttrDataType = 2,        // ub2
    kAttrName = 4,            // text
    kAttrPrecision = 5,       // sb2 in a select-list description
    kAttrScale = 6,           // sb1
    kAttrIsNull = 7,          // ub1
    kAttrTypeName = 8,        // text: the type of an object column
    kAttrServer = 6,          // of a service context
    kAttrSession = 7,         // of a service context
    kAttrRowCount = 9,        // ub4
    kAttrPrefetchRows = 11,   // ub4
    kAttrParamCount = 18,     // ub4
    kAttrUsername = 22,
    kAttrPassword = 23,
    kAttrStmtType = 24,       // ub2
    kAttrParseErrorOffset = 129,    // ub2, bytes into the statement text
    kAttrRowsFetched = 197,         // ub4, by the last fetch call
    kAttrCharSize = 286,            // ub2, characters of a text column
    kAttrTransactionInProgress = 484,   // boolean, of a session (12.1 clients and later)
};

// External data types (SQLT_*), and the type codes a description gives.
enum ExternalType : ub2 {
    kTypeChr = 1,         // VARCHAR2
    kTypeNum = 2,         // NUMBER
    kTypeInt = 3,         // signed integer
    kTypeFlt = 4,         // floating point
    kTypeStr = 5,         // zero-terminated string
    kTypeVnu = 6,         // NUMBER with a length byte
    kTypeLng = 8,         // LONG
    kTypeRid = 11,        // ROWID (old form)
    kTypeDat = 12,        // DATE, 7 bytes
    kTypeBin = 23,        // RAW
    kTypeLbi = 24,        // LONG RAW
    kTypeAfc = 96,        // CHAR
    kTypeBinaryFloat = 100,
    kTypeBinaryDouble = 101,
    kTypeRdd = 104,       // ROWID, as a description names it
    kTypeNty = 108,       // object types, XMLTYPE among them
    kTypeRef = 110,
    kTypeClob = 112,
    kTypeBlob = 113,
    kTypeBfile = 114,
    kTypeRset = 116,      // REF CURSOR, and CURSOR() in a select list
    kTypeJson = 119,      // 21c and later
    kTypeVector = 127,    // 23ai
    kTypeAnsiDate = 184,
    kTypeTimestamp = 187,
    kTypeTimestampTz = 188,
    kTypeIntervalYm = 189,
    kTypeIntervalDs = 190,
    kTypeUrowid = 208,
    kTypeTimestampLtz = 232,
    kTypeBoolean = 252,   // 23ai
};

// What a parse makes of a statement (OCI_ATTR_STMT_TYPE); anything else reads as unknown (0).
enum StatementType : ub2 {
    kStmtSelect = 1,
    kStmtUpdate = 2,
    kStmtDelete = 3,
    kStmtInsert = 4,
    kStmtCreate = 5,
    kStmtDrop = 6,
    kStmtAlter = 7,
    kStmtBegin = 8,
    kStmtDeclare = 9,
    kStmtCall = 10,
    kStmtMerge = 16,
};

// The entry points, resolved from the loaded library.
struct Functions {
    decltype(&::OCIEnvNlsCreate) envNlsCreate = nullptr;
    decltype(&::OCIHandleAlloc) handleAlloc = nullptr;
    decltype(&::OCIHandleFree) handleFree = nullptr;
    decltype(&::OCIDescriptorAlloc) descriptorAlloc = nullptr;
    decltype(&::OCIDescriptorFree) descriptorFree = nullptr;
    decltype(&::OCIAttrSet) attrSet = nullptr;
    decltype(&::OCIAttrGet) attrGet = nullptr;
    decltype(&::OCIParamGet) paramGet = nullptr;
    decltype(&::OCIErrorGet) errorGet = nullptr;
    decltype(&::OCIServerAttach) serverAttach = nullptr;
    decltype(&::OCIServerDetach) serverDetach = nullptr;
    decltype(&::OCISessionBegin) sessionBegin = nullptr;
    decltype(&::OCISessionEnd) sessionEnd = nullptr;
    decltype(&::OCIStmtPrepare2) stmtPrepare2 = nullptr;
    decltype(&::OCIStmtRelease) stmtRelease = nullptr;
    decltype(&::OCIStmtGetBindInfo) stmtGetBindInfo = nullptr;
    decltype(&::OCIBindByName) bindByName = nullptr;
    decltype(&::OCIBindDynamic) bindDynamic = nullptr;
    decltype(&::OCIDefineByPos) defineByPos = nullptr;
    decltype(&::OCIDefineDynamic) defineDynamic = nullptr;
    decltype(&::OCIStmtExecute) stmtExecute = nullptr;
    decltype(&::OCIStmtFetch2) stmtFetch2 = nullptr;
    decltype(&::OCITransCommit) transCommit = nullptr;
    decltype(&::OCITransRollback) transRollback = nullptr;
    decltype(&::OCIBreak) breakCall = nullptr;
    decltype(&::OCILobFileOpen) lobFileOpen = nullptr;
    decltype(&::OCILobFileClose) lobFileClose = nullptr;
    decltype(&::OCILobRead2) lobRead2 = nullptr;
};

} // namespace dbaccess::oci

// The call interface as the stand-in client library knows it: scalar types, handles, callbacks and
// every constant it answers by, each written from Oracle's documentation of the interface (the
// OCI programmer's guide and its data type and LOB chapters) under the documented name. The back
// end's own declarations are deliberately not used here, so that a wrong value on either side
// makes the two disagree and the access tests fail.
#pragma once

#include <cstddef>
#include <cstdint>

using sword = int;
using sb1 = std::int8_t;
using ub1 = std::uint8_t;
using sb2 = std::int16_t;
using ub2 = std::uint16_t;
using sb4 = std::int32_t;
using ub4 = std::uint32_t;
using OraText = unsigned char;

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
struct OCILobLocator;

typedef sb4 (*OCICallbackInBind)(void* ictxp, OCIBind* bindp, ub4 iter, ub4 index, void** bufpp, ub4* alenp,
                                 ub1* piecep, void** indpp);
typedef sb4 (*OCICallbackOutBind)(void* octxp, OCIBind* bindp, ub4 iter, ub4 index, void** bufpp, ub4** alenpp,
                                  ub1* piecep, void** indpp, ub2** rcodepp);
typedef sb4 (*OCICallbackDefine)(void* octxp, OCIDefine* defnp, ub4 iter, void** bufpp, ub4** alenpp, ub1* piecep,
                                 void** indpp, ub2** rcodepp);

} // extern "C"

namespace fakeclient::oci {

// Return codes.
constexpr sword kSuccess = 0;            // OCI_SUCCESS
constexpr sword kSuccessWithInfo = 1;    // OCI_SUCCESS_WITH_INFO
constexpr sword kNoData = 100;           // OCI_NO_DATA
constexpr sword kError = -1;             // OCI_ERROR
constexpr sword kInvalidHandle = -2;     // OCI_INVALID_HANDLE
constexpr sb4 kContinue = -24200;        // OCI_CONTINUE

// Modes.
constexpr ub4 kDefault = 0x0;            // OCI_DEFAULT
constexpr ub4 kThreaded = 0x1;           // OCI_THREADED
constexpr ub4 kDescribeOnly = 0x10;      // OCI_DESCRIBE_ONLY
constexpr ub4 kDataAtExec = 0x2;         // OCI_DATA_AT_EXEC
constexpr ub4 kDynamicFetch = 0x2;       // OCI_DYNAMIC_FETCH
constexpr ub4 kCredRdbms = 1;            // OCI_CRED_RDBMS
constexpr ub4 kCredExt = 2;              // OCI_CRED_EXT
constexpr ub4 kSysDba = 0x2;             // OCI_SYSDBA
constexpr ub4 kNativeSyntax = 1;         // OCI_NTV_SYNTAX
constexpr ub2 kFetchNext = 0x2;          // OCI_FETCH_NEXT

constexpr sword kNeedData = 99;          // OCI_NEED_DATA
constexpr ub1 kFileReadOnly = 1;         // OCI_FILE_READONLY

// Pieces.
constexpr ub1 kOnePiece = 0;             // OCI_ONE_PIECE
constexpr ub1 kFirstPiece = 1;           // OCI_FIRST_PIECE
constexpr ub1 kNextPiece = 2;            // OCI_NEXT_PIECE
constexpr ub1 kLastPiece = 3;            // OCI_LAST_PIECE

constexpr ub2 kCharsetAl32Utf8 = 873;    // the character set id of AL32UTF8

// Handle and descriptor types.
constexpr ub4 kHandleEnv = 1;            // OCI_HTYPE_ENV
constexpr ub4 kHandleError = 2;          // OCI_HTYPE_ERROR
constexpr ub4 kHandleSvcCtx = 3;         // OCI_HTYPE_SVCCTX
constexpr ub4 kHandleStmt = 4;           // OCI_HTYPE_STMT
constexpr ub4 kHandleBind = 5;           // OCI_HTYPE_BIND
constexpr ub4 kHandleDefine = 6;         // OCI_HTYPE_DEFINE
constexpr ub4 kHandleServer = 8;         // OCI_HTYPE_SERVER
constexpr ub4 kHandleSession = 9;        // OCI_HTYPE_SESSION
constexpr ub4 kDescriptorParam = 53;     // OCI_DTYPE_PARAM
constexpr ub4 kDescriptorFile = 56;      // OCI_DTYPE_FILE: a BFILE locator

// Attributes.
constexpr ub4 kAttrDataSize = 1;         // OCI_ATTR_DATA_SIZE
constexpr ub4 kAttrDataType = 2;         // OCI_ATTR_DATA_TYPE
constexpr ub4 kAttrName = 4;             // OCI_ATTR_NAME
constexpr ub4 kAttrPrecision = 5;        // OCI_ATTR_PRECISION
constexpr ub4 kAttrScale = 6;            // OCI_ATTR_SCALE
constexpr ub4 kAttrServer = 6;           // OCI_ATTR_SERVER
constexpr ub4 kAttrIsNull = 7;           // OCI_ATTR_IS_NULL
constexpr ub4 kAttrSession = 7;          // OCI_ATTR_SESSION
constexpr ub4 kAttrTypeName = 8;         // OCI_ATTR_TYPE_NAME
constexpr ub4 kAttrRowCount = 9;         // OCI_ATTR_ROW_COUNT
constexpr ub4 kAttrPrefetchRows = 11;    // OCI_ATTR_PREFETCH_ROWS
constexpr ub4 kAttrParamCount = 18;      // OCI_ATTR_PARAM_COUNT
constexpr ub4 kAttrUsername = 22;        // OCI_ATTR_USERNAME
constexpr ub4 kAttrPassword = 23;        // OCI_ATTR_PASSWORD
constexpr ub4 kAttrStmtType = 24;        // OCI_ATTR_STMT_TYPE
constexpr ub4 kAttrParseErrorOffset = 129;         // OCI_ATTR_PARSE_ERROR_OFFSET
constexpr ub4 kAttrRowsFetched = 197;              // OCI_ATTR_ROWS_FETCHED
constexpr ub4 kAttrCharSize = 286;                 // OCI_ATTR_CHAR_SIZE
constexpr ub4 kAttrTransactionInProgress = 484;    // OCI_ATTR_TRANSACTION_IN_PROGRESS

// External data types (SQLT_*) and the codes a select-list description gives.
constexpr ub2 kTypeChr = 1;              // SQLT_CHR
constexpr ub2 kTypeNum = 2;              // SQLT_NUM
constexpr ub2 kTypeInt = 3;              // SQLT_INT
constexpr ub2 kTypeFlt = 4;              // SQLT_FLT
constexpr ub2 kTypeStr = 5;              // SQLT_STR
constexpr ub2 kTypeVnu = 6;              // SQLT_VNU
constexpr ub2 kTypeLng = 8;              // SQLT_LNG
constexpr ub2 kTypeRid = 11;             // SQLT_RID
constexpr ub2 kTypeDat = 12;             // SQLT_DAT
constexpr ub2 kTypeBin = 23;             // SQLT_BIN
constexpr ub2 kTypeLbi = 24;             // SQLT_LBI
constexpr ub2 kTypeAfc = 96;             // SQLT_AFC
constexpr ub2 kTypeIbFloat = 100;        // SQLT_IBFLOAT
constexpr ub2 kTypeIbDouble = 101;       // SQLT_IBDOUBLE
constexpr ub2 kTypeRdd = 104;            // SQLT_RDD: how a description names ROWID
constexpr ub2 kTypeNty = 108;            // SQLT_NTY: objects, XMLTYPE
constexpr ub2 kTypeRef = 110;            // SQLT_REF
constexpr ub2 kTypeClob = 112;           // SQLT_CLOB
constexpr ub2 kTypeBlob = 113;           // SQLT_BLOB
constexpr ub2 kTypeBfile = 114;          // SQLT_BFILE
constexpr ub2 kTypeRset = 116;           // SQLT_RSET
constexpr ub2 kTypeJson = 119;           // SQLT_JSON
constexpr ub2 kTypeVector = 127;         // SQLT_VEC
constexpr ub2 kTypeAnsiDate = 184;       // SQLT_DATE
constexpr ub2 kTypeTimestamp = 187;      // SQLT_TIMESTAMP
constexpr ub2 kTypeTimestampTz = 188;    // SQLT_TIMESTAMP_TZ
constexpr ub2 kTypeIntervalYm = 189;     // SQLT_INTERVAL_YM
constexpr ub2 kTypeIntervalDs = 190;     // SQLT_INTERVAL_DS
constexpr ub2 kTypeUrowid = 208;         // UROWID
constexpr ub2 kTypeTimestampLtz = 232;   // SQLT_TIMESTAMP_LTZ
constexpr ub2 kTypeBoolean = 252;        // SQLT_BOL

// OCI_ATTR_STMT_TYPE.
constexpr ub2 kStmtSelect = 1;           // OCI_STMT_SELECT
constexpr ub2 kStmtUpdate = 2;           // OCI_STMT_UPDATE
constexpr ub2 kStmtDelete = 3;           // OCI_STMT_DELETE
constexpr ub2 kStmtInsert = 4;           // OCI_STMT_INSERT
constexpr ub2 kStmtCreate = 5;           // OCI_STMT_CREATE
constexpr ub2 kStmtDrop = 6;             // OCI_STMT_DROP
constexpr ub2 kStmtAlter = 7;            // OCI_STMT_ALTER
constexpr ub2 kStmtBegin = 8;            // OCI_STMT_BEGIN
constexpr ub2 kStmtDeclare = 9;          // OCI_STMT_DECLARE
constexpr ub2 kStmtCall = 10;            // OCI_STMT_CALL
constexpr ub2 kStmtMerge = 16;           // OCI_STMT_MERGE

} // namespace fakeclient::oci

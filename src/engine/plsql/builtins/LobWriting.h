// DBMS_LOB's changing subprograms on the values a caller holds: a CLOB is its text (counted in
// characters), a BLOB its bytes. Temporary LOBs are plain values here: CREATETEMPORARY gives an
// empty one and FREETEMPORARY takes it away.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

#include <optional>

namespace engine::plsql {

// The members CREATETEMPORARY, FREETEMPORARY, APPEND, WRITEAPPEND, WRITE, READ, COPY, TRIM,
// ERASE, COMPARE, ISTEMPORARY, OPEN, CLOSE and ISOPEN.
std::vector<BuiltinMember> lobWritingMembers();
// Runs one of them; nothing when `member` is none of them.
std::optional<Value> callLobWriting(const BuiltinMember& member, std::vector<Value>& args);
// DBMS_LOB's constants (LOB_READONLY, CALL, SESSION, LOBMAXSIZE ...).
std::optional<Value> lobConstant(const std::string& name);

} // namespace engine::plsql

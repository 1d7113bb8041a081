// DBMS_LOB.CONVERTTOBLOB and CONVERTTOCLOB: a CLOB's characters into a BLOB's bytes and back,
// on the values the caller holds. The bytes are the text's own encoding, as UTL_RAW.CAST_TO_RAW
// gives them, whatever character set is named.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

#include <optional>

namespace engine::plsql {

std::vector<BuiltinMember> lobConversionMembers();
// Runs one of them; nothing when `member` is none of them.
std::optional<Value> callLobConversion(const BuiltinMember& member, std::vector<Value>& args);

} // namespace engine::plsql

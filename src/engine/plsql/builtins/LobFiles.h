// DBMS_LOB on BFILEs: opening, closing and reading files of the server's directory objects
// through the locators BFILENAME gives, with READ on the directory as the caller's rights hold
// it. A file is read whole when a call needs it; the session remembers which locators it opened.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

#include <optional>

namespace engine::plsql {

// FILEOPEN, FILECLOSE, FILECLOSEALL, FILEEXISTS, FILEISOPEN, FILEGETNAME, LOADFROMFILE,
// LOADBLOBFROMFILE and LOADCLOBFROMFILE.
std::vector<BuiltinMember> lobFileMembers();
// Runs one of them, or OPEN, CLOSE, ISOPEN, GETLENGTH, SUBSTR, INSTR or READ given a BFILE;
// nothing when the call is none of these.
std::optional<Value> callLobFile(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context);

} // namespace engine::plsql

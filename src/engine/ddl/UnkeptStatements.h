// The statements and kinds of schema object of Oracle that the stand-in does not keep: each
// fails with ORA-03001 naming what it is, never with a syntax error.
#pragma once

#include "engine/ddl/DdlParser.h"

#include <string_view>

namespace engine::ddl {

// The feature a CREATE, ALTER or DROP of the object kind at the parser names (the parser stands
// after the leading verb and OR REPLACE); nullptr for a kind the stand-in keeps. `verb` is
// "CREATE", "ALTER" or "DROP": a few kinds are kept by one verb and not by another.
const char* unkeptObjectKind(const DdlParser& parser, std::string_view verb);

// The top-level statements about auditing, statistics types, keystores, the recycle bin and
// flashback: answered as Oracle answers them where the answer does not depend on what the
// stand-in lacks, else ORA-03001. The parser stands at the statement's first word; false when
// the statement is none of these.
bool runUnkeptStatement(DdlParser& parser);

// Java sources hold text the SQL lexer cannot read; they are refused from their leading words
// before the statement is read as tokens.
void refuseJavaSource(std::string_view text);

} // namespace engine::ddl

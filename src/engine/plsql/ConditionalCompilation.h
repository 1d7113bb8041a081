// Conditional compilation: the $IF/$ELSIF/$ELSE/$END selection, $ERROR and the inquiry
// directives ($$PLSQL_UNIT, $$PLSQL_LINE, the PLSQL_CCFLAGS names) applied to a unit's text
// before the parser reads it. Directives and the text they leave out become blanks, so that
// every line keeps its number and the parser's positions stay those of the source.
#pragma once

#include <functional>
#include <map>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

namespace engine::plsql {

// One flag's value: TRUE/FALSE (boolean), a whole number, or NULL.
struct CcflagValue {
    enum class Kind { Null, Boolean, Number } kind = Kind::Null;
    long long number = 0;
    bool boolean = false;
};

// What the inquiry directives of one compilation answer.
struct CompilationContext {
    std::string ccflags;     // PLSQL_CCFLAGS as set: "debug:true, level:2"
    std::string unitName;    // $$PLSQL_UNIT; empty for an anonymous block (NULL)
    std::string unitOwner;   // $$PLSQL_UNIT_OWNER
    std::string unitType;    // $$PLSQL_UNIT_TYPE: PROCEDURE, PACKAGE BODY, ANONYMOUS BLOCK ...
    // The value of a package's BOOLEAN or PLS_INTEGER constant named [owner.]package.name, which
    // a condition may use; nullopt when there is no such constant with a literal value.
    std::function<std::optional<CcflagValue>(const std::vector<std::string>&)> packageConstant;
};

// The flags of a PLSQL_CCFLAGS setting by upper-cased name; nullopt when the setting is not
// a list of name:value pairs (ORA-02097 at ALTER SESSION).
std::optional<std::map<std::string, CcflagValue>> parseCcflags(std::string_view setting);

// Whether `text` holds a directive at all (a '$' outside names, strings and comments).
bool hasDirectives(std::string_view text);

// The text as the compiler reads it. Throws PlCompileError: PLS-00179 for a selected $ERROR,
// PLS-00103 for a directive out of place.
std::string preprocess(std::string_view text, const CompilationContext& context);

} // namespace engine::plsql

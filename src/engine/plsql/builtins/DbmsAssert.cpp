// DBMS_ASSERT with Oracle's errors: ORA-44001 (schema), 44002 (object), 44003 (SQL name),
// 44004 (qualified SQL name).
#include "engine/plsql/builtins/DbmsAssert.h"

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <algorithm>
#include <cctype>

namespace engine::plsql {

namespace {

// Only spaces are stripped, not tabs. All-space text gives "", and "  ab " gives "ab".
std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A simple SQL name: a letter, then letters, digits, _ $ #; or a quoted name without quotes inside.
bool isSimpleName(const std::string& text) {
    // The check runs on the trimmed text. A quoted name must have no quote other than its closing
    // one and at least one character inside, so "" fails and "a""b" fails.
    std::string s = trimmed(text);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.find('"', 1) == s.size() - 1 && s.size() > 2;
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#'; });
}

bool isQualifiedName(const std::string& text) {
    std::string rest = text;
    std::string::size_type at = rest.find('@');
    std::string link = at == std::string::npos ? std::string() : rest.substr(at + 1);
    rest = rest.substr(0, at);
    std::size_t start = 0;
    for (;;) {
        auto dot = rest.find('.', start);
        if (!isSimpleName(rest.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return link.empty() || isQualifiedName(link);
}

// A and B are bound as VARCHAR2 text. The result is true when the query yields at least one row.
bool exists(const std::string& sql, const std::string& a, const std::string& b, BuiltinContext& context) {
    BindSet binds;
    binds.declare("A", OraType::Varchar2).value = Value::text(a);
    binds.declare("B", OraType::Varchar2).value = Value::text(b);
    ExecResult result = context.executeText(sql, binds);
    std::vector<Value> row;
    return result.cursor->fetch(row);
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// CAPITALIZE defaults to 1, which is TRUE in the form booleanValue uses.
DbmsAssert::DbmsAssert() {
    auto text = [](const char* n) { return BuiltinMember{n, {inParam("STR", OraType::Varchar2)}, OraType::Varchar2}; };
    members_ = {
        {"ENQUOTE_NAME", {inParam("STR", OraType::Varchar2), inParam("CAPITALIZE", OraType::Boolean, Value::integer(1))}, OraType::Varchar2},
        text("ENQUOTE_LITERAL"), text("SIMPLE_SQL_NAME"), text("QUALIFIED_SQL_NAME"), text("SCHEMA_NAME"),
        text("SQL_OBJECT_NAME"), text("NOOP"),
    };
}

Value DbmsAssert::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    const std::string& m = member.name;
    const std::string s = textArgument(args.at(0));
    // NOOP returns the argument itself, keeping its original kind rather than the text form.
    if (m == "NOOP") return args.at(0);
    // A paired quote is skipped whole by the ++i below. A lone quote is allowed only at the first
    // or last position, so "it''s" passes and "it's" raises ORA-06502. A single "'" counts as
    // unquoted, because quoted needs two characters, and so becomes "'''".
    if (m == "ENQUOTE_LITERAL") {
        // quotes inside must come in pairs already
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i] == '\'' && !(i + 1 < s.size() && s[i + 1] == '\'')) {
                if (i == 0 || i == s.size() - 1) continue;
                throw oraError(6502);
            } else if (s[i] == '\'') {
                ++i;
            }
        bool quoted = s.size() >= 2 && s.front() == '\'' && s.back() == '\'';
        return Value::text(quoted ? s : "'" + s + "'");
    }
    // An already-quoted name is returned as given if no other quote is inside it. In an unquoted
    // name, any quote raises ORA-44003. A NULL CAPITALIZE counts as TRUE through value_or(1).
    if (m == "ENQUOTE_NAME") {
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
            if (s.find('"', 1) != s.size() - 1) throw oraError(44003, "invalid SQL name");
            return Value::text(s);
        }
        if (s.find('"') != std::string::npos) throw oraError(44003, "invalid SQL name");
        bool capitalize = integerArgument(args.at(1)).value_or(1) != 0;
        return Value::text("\"" + (capitalize ? upper(s) : s) + "\"");
    }
    if (m == "SIMPLE_SQL_NAME") {
        if (!isSimpleName(s)) throw oraError(44003, "invalid SQL name");
        // The trimmed text is returned, not the text as passed.
        return Value::text(trimmed(s));
    }
    if (m == "QUALIFIED_SQL_NAME") {
        if (!isQualifiedName(s)) throw oraError(44004, "invalid qualified SQL name");
        // The text returns untrimmed, exactly as passed.
        return Value::text(s);
    }
    if (m == "SCHEMA_NAME") {
        // The name is compared to username as given, without upper-casing, so its case must match
        // the stored name.
        if (s.empty() || !exists("SELECT 1 FROM all_users WHERE username = :a AND :b IS NULL", s, "", context))
            throw oraError(44001, "invalid schema");
        return Value::text(s);
    }
    if (m == "SQL_OBJECT_NAME") {
        // The whole text is trimmed and upper-cased first, then split at the first dot.
        // "scott.emp" looks for EMP owned by SCOTT. Without a dot, the first query runs. The
        // original text is what gets returned.
        std::string name = upper(trimmed(s)), owner;
        auto dot = name.find('.');
        if (dot != std::string::npos) {
            owner = name.substr(0, dot);
            name = name.substr(dot + 1);
        }
        bool found = owner.empty()
                         ? exists("SELECT 1 FROM all_objects WHERE object_name = :a AND (owner = USER OR owner = 'PUBLIC' OR :b IS NULL)",
                                  name, "", context)
                         : exists("SELECT 1 FROM all_objects WHERE object_name = :a AND owner = :b", name, owner, context);
        if (!found) throw oraError(44002, "invalid object name");
        return Value::text(s);
    }
    // Only a member name not handled above reaches this point.
    throw unimplemented("DBMS_ASSERT." + m);
}

} // namespace engine::plsql

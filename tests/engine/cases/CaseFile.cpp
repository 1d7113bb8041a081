// Reading of the engine's case files.
#include "CaseFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace engine::testing {

namespace {

// Strips blanks, tabs and carriage returns from both ends; a line holding only these gives an
// empty string.
std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
    // The cast to unsigned char keeps bytes above 0x7F out of toupper's undefined negative range.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// "! bind :NAME TYPE [= VALUE]"; nullopt when the line is not of that form.
std::optional<CaseBind> readBind(const std::string& text) {
    // The groups are: 1 the name after the colon, 2 the type word, 3 an optional size in
    // parentheses, and 4 everything after '='. A missing colon, as in "bind r number", does not
    // match.
    static const std::regex form(R"(bind\s+:(\w+)\s+(\w+)(?:\((\d+)\))?\s*(?:=\s*(.*))?)", std::regex::icase);
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    CaseBind bind;
    // Names are upper-cased, so :r and :R are the same bind.
    bind.name = upper(m[1]);
    const std::string type = upper(m[2]);
    if (type == "NUMBER") bind.type = OraType::Number;
    else if (type == "VARCHAR2") bind.type = OraType::Varchar2;
    else if (type == "CHAR") bind.type = OraType::Char;
    else if (type == "LONG") bind.type = OraType::Long;
    else if (type == "DATE") bind.type = OraType::Date;
    else if (type == "CURSOR") bind.type = OraType::Cursor;
    else return std::nullopt;
    // The size is read only from the parentheses; without them it stays 0.
    if (m[3].matched) bind.size = std::stoi(m[3]);
    const std::string value = trimmed(m[4]);
    // With no value, or NULL in any case, the value stays nullopt.
    if (value.empty() || upper(value) == "NULL") return bind;
    // An unquoted value is accepted only as a number for a NUMBER bind: -1.5 passes, while 1x, and
    // abc for a VARCHAR2, are refused.
    if (value.front() != '\'') {
        static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
        if (bind.type != OraType::Number || !std::regex_match(value, number)) return std::nullopt;
        bind.value = value;
        return bind;
    }
    // A lone quote, or text such as 'open with no closing quote, is refused.
    if (value.size() < 2 || value.back() != '\'') return std::nullopt;
    std::string unquoted;
    // Walks the characters between the outer quotes. A quote inside must be doubled and must not
    // use the closing quote as its pair: 'it''s' gives it's, 'a'b' is refused, and ''' is refused
    // because its second quote would have to be the closing one.
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        unquoted += value[i];
        if (value[i] == '\'') {
            if (value[i + 1] != '\'' || i + 2 >= value.size()) return std::nullopt;
            ++i;
        }
    }
    // A date must be written exactly as four-digit year, month, day, hour, minute and second;
    // '02.03.2024' is refused. Quoted text for a NUMBER or CURSOR bind is refused too.
    static const std::regex date(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    if (bind.type == OraType::Number || bind.type == OraType::Cursor ||
        (bind.type == OraType::Date && !std::regex_match(unquoted, date)))
        return std::nullopt;
    bind.value = unquoted;
    return bind;
}

} // namespace

// Title, user, password, session and sysdba carry over from line to line and are copied into each
// step. Bind lines collect until the next statement takes them.
std::vector<CaseStep> readCaseFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<CaseStep> steps;
    CaseStep current;
    std::string title, user = "PLOM", password = "PLOM", session = "PLOM";
    bool sysdba = false;
    std::vector<CaseBind> binds;
    bool inStatement = false;
    std::string line;
    int number = 0;
    // Reports the line being read when the failure is found.
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        // Drops a carriage return so that files with CRLF line ends read like LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trimmed(line);
        // Inside a statement, lines keep their blanks and are joined by newlines; blank lines and
        // lines starting with '#' are kept. Only a line that trims to "/" ends it.
        if (inStatement) {
            if (t == "/") {
                inStatement = false;
                // The step is stored only at its "/", so the "->" lines after it attach to it
                // through steps.back().
                steps.push_back(current);
            } else {
                current.statement += (current.statement.empty() ? "" : "\n") + line;
            }
            continue;
        }
        if (t.empty() || t[0] == '#') continue;
        if (t.rfind("->", 0) == 0) {
            if (steps.empty()) fail("expectation without a statement");
            // Expectations attach to the last stored step, whether that is a statement or a hook.
            steps.back().expected.push_back(trimmed(t.substr(2)));
            continue;
        }
        if (t.rfind("==", 0) == 0) {
            title = trimmed(t.substr(2));
            continue;
        }
        if (t[0] == '!') {
            const std::string words = trimmed(t.substr(1));
            if (words.rfind("bind", 0) == 0) {
                auto bind = readBind(words);
                if (!bind) fail("! bind :NAME TYPE [= VALUE]");
                binds.push_back(*bind);
                continue;
            }
            // Any other "!" line becomes a hook step carrying the session settings in force, so
            // the runner applies it to that session; it takes no binds.
            CaseStep hook;
            hook.line = number;
            hook.title = title;
            hook.user = user;
            hook.password = password;
            hook.session = session;
            hook.sysdba = sysdba;
            std::istringstream split(words);
            for (std::string word; split >> word;) hook.hook.push_back(word);
            steps.push_back(hook);
            continue;
        }
        if (t[0] == '@') {
            std::istringstream split(t.substr(1));
            std::vector<std::string> words;
            for (std::string word; split >> word;) words.push_back(word);
            // "AS SYSDBA" needs at least three words, the credentials plus these two. sysdba is
            // set again on every '@' line, so a later line without it drops the privilege.
            sysdba = words.size() >= 3 && upper(words[words.size() - 2]) == "AS" && upper(words.back()) == "SYSDBA";
            if (sysdba) words.resize(words.size() - 2);
            auto slash = words.empty() ? std::string::npos : words[0].find('/');
            // Refused without a slash in the first word or with more than two words left, for
            // example "@ PLOM" or a name of two words.
            if (slash == std::string::npos || words.size() > 2) fail("@ USER/PASSWORD [NAME] [AS SYSDBA]");
            user = words[0].substr(0, slash);
            password = words[0].substr(slash + 1);
            // The session key is the user, the user and its NAME, plus " AS SYSDBA" when that
            // privilege is asked for: "SYS/X as sysdba" gives "SYS AS SYSDBA".
            session = words.size() == 2 ? user + " " + words[1] : user;
            if (sysdba) session += " AS SYSDBA";
            continue;
        }
        // Any other line starts a statement; every field is reset so nothing from the previous
        // step leaks in.
        current = CaseStep();
        current.line = number;
        current.title = title;
        current.user = user;
        current.password = password;
        current.session = session;
        current.sysdba = sysdba;
        current.statement = line;
        current.binds = std::move(binds);
        // Cleared after the move so that the next statement starts with a known empty list.
        binds.clear();
        inStatement = true;
    }
    // An unclosed statement is reported at the line where it began, not at the end of the file.
    if (inStatement) throw std::runtime_error(path + ":" + std::to_string(current.line) + ": statement without its closing /");
    // Bind lines left at the end are reported at the last line read.
    if (!binds.empty()) fail("bind without a statement");
    return steps;
}

} // namespace engine::testing

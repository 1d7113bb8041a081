// A small scanner over SQL and PL/SQL text: words, quoted names, placeholders and symbols, with
// strings and comments skipped.
#include "SqlText.h"

#include <algorithm>
#include <cctype>

namespace fakeclient {

namespace {

// A byte with its high bit set counts as a letter, so names in UTF-8 text scan as words; a digit,
// '_', '$' or '#' may continue a word but not start one.
bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); }
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' || (c & 0x80);
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// One pass turns the text into tokens, each tagged with its parenthesis depth; both brackets carry
// the depth inside them, so f(a) gives f at 0 and (, a and ) at 1. Strings and comments leave no
// token, and an unclosed string or comment runs to the end of the text.
SqlText::SqlText(const std::string& text) {
    int depth = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '\'') {
            // '' inside a string is one quote; the scan just walks past it.
            ++i;
            while (i < n) {
                if (text[i] == '\'' && i + 1 < n && text[i + 1] == '\'') i += 2;
                else if (text[i] == '\'') { ++i; break; }
                else ++i;
            }
        } else if (c == '"') {
            // A quoted name keeps its case; without a closing quote it takes the rest of the text,
            // and i then passes n, which ends the loop.
            const std::size_t end = text.find('"', i + 1);
            const std::size_t stop = end == std::string::npos ? n : end;
            tokens_.push_back({Token::Quoted, text.substr(i + 1, stop - i - 1), depth});
            i = stop + 1;
        } else if (c == ':' && i + 1 < n && (isWordStart(text[i + 1]) || std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '"')) {
            std::size_t j = i + 1;
            std::string name;
            if (text[j] == '"') {
                const std::size_t end = text.find('"', j + 1);
                const std::size_t stop = end == std::string::npos ? n : end;
                name = text.substr(j + 1, stop - j - 1);
                j = stop + 1;
            } else {
                while (j < n && isWordChar(text[j])) ++j;
                name = upper(text.substr(i + 1, j - i - 1));
            }
            tokens_.push_back({Token::Placeholder, name, depth});
            i = j;
        } else if (isWordStart(c)) {
            std::size_t j = i;
            while (j < n && isWordChar(text[j])) ++j;
            tokens_.push_back({Token::Word, upper(text.substr(i, j - i)), depth});
            i = j;
        } else {
            if (c == '(') ++depth;
            tokens_.push_back({Token::Symbol, std::string(1, c), depth});
            if (c == ')') --depth;
            ++i;
        }
    }

    // Once RETURNING or RETURN and later INTO appear outside parentheses, every placeholder after
    // that INTO is a returning one.
    bool afterReturning = false;
    bool intoSeen = false;
    for (const Token& t : tokens_) {
        if (t.kind == Token::Word && t.depth == 0 && (t.text == "RETURNING" || t.text == "RETURN"))
            afterReturning = true;
        else if (t.kind == Token::Word && t.depth == 0 && afterReturning && t.text == "INTO")
            intoSeen = true;
        if (t.kind != Token::Placeholder)
            continue;
        // Names compare after upper-casing, so :a after :A is a duplicate; every occurrence still
        // gets its own entry.
        const bool duplicate = std::any_of(placeholders_.begin(), placeholders_.end(),
                                           [&](const Placeholder& p) { return p.name == t.text; });
        placeholders_.push_back({t.text, duplicate});
        if (intoSeen)
            returning_.push_back(t.text);
    }
}

// Decided by the first token alone; a statement that opens with a parenthesis is counted as a
// query.
std::uint16_t SqlText::statementType() const {
    if (tokens_.empty())
        return 0;
    const Token& first = tokens_.front();
    if (first.kind == Token::Symbol && first.text == "(")
        return 1;
    if (first.kind == Token::Symbol && first.text == "<")
        return 8;   // a block that opens with its label
    if (first.kind != Token::Word)
        return 0;
    const std::string& w = first.text;
    if (w == "SELECT" || w == "WITH") return 1;
    if (w == "UPDATE") return 2;
    if (w == "DELETE") return 3;
    if (w == "INSERT") return 4;
    if (w == "CREATE") return 5;
    if (w == "DROP") return 6;
    if (w == "ALTER") return 7;
    if (w == "BEGIN") return 8;
    if (w == "DECLARE") return 9;
    if (w == "CALL") return 10;
    if (w == "MERGE") return 16;
    return 0;
}

bool SqlText::isReturning(const std::string& name) const {
    return std::find(returning_.begin(), returning_.end(), name) != returning_.end();
}

// Each word() call advances only on a match, so each optional word may be absent, and OR without
// REPLACE is still taken. CREATE OR REPLACE PACKAGE BODY app.pkg yields owner APP, name PKG and
// type PACKAGE BODY.
std::optional<SqlText::CreatedUnit> SqlText::createdUnit() const {
    std::size_t i = 0;
    auto word = [&](const char* w) {
        if (i < tokens_.size() && tokens_[i].kind == Token::Word && tokens_[i].text == w) {
            ++i;
            return true;
        }
        return false;
    };
    if (!word("CREATE"))
        return std::nullopt;
    if (word("OR"))
        word("REPLACE");
    if (!word("EDITIONABLE"))
        word("NONEDITIONABLE");
    CreatedUnit unit;
    if (word("PROCEDURE")) unit.type = "PROCEDURE";
    else if (word("FUNCTION")) unit.type = "FUNCTION";
    else if (word("TRIGGER")) unit.type = "TRIGGER";
    else if (word("PACKAGE")) unit.type = word("BODY") ? "PACKAGE BODY" : "PACKAGE";
    else if (word("TYPE")) unit.type = word("BODY") ? "TYPE BODY" : "TYPE";
    else return std::nullopt;
    // The name must be a word or a quoted name; a quoted one keeps its case.
    if (i >= tokens_.size() || tokens_[i].kind == Token::Symbol || tokens_[i].kind == Token::Placeholder)
        return std::nullopt;
    unit.name = tokens_[i++].text;
    // A dot followed by another token turns the first name into the owner.
    if (i + 1 < tokens_.size() && tokens_[i].kind == Token::Symbol && tokens_[i].text == ".") {
        unit.owner = unit.name;
        unit.name = tokens_[i + 1].text;
    }
    return unit;
}

} // namespace fakeclient

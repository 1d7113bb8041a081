#include "engine/server/TypeSpecEdit.h"

#include "engine/OraError.h"
#include "engine/sql/Lexer.h"

#include <cctype>

namespace engine::plsql {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isMethodWord(const sql::Token& t) {
    static const char* const words[] = {"MEMBER", "STATIC", "MAP", "ORDER", "CONSTRUCTOR", "FINAL", "NOT",
                                        "INSTANTIABLE", "OVERRIDING", "PRAGMA"};
    for (const char* w : words)
        if (t.isWord(w)) return true;
    return false;
}

} // namespace

TypeSpecEdit::Element TypeSpecEdit::elementOf(const std::string& text) {
    Element e;
    e.text = text;
    auto tokens = sql::Lexer::tokenize(text);
    if (tokens.empty() || tokens[0].is(sql::TokenKind::End)) return e;
    e.attribute = !isMethodWord(tokens[0]);
    if (e.attribute) {
        e.name = upper(tokens[0].text);
        return e;
    }
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].isWord("FUNCTION") || tokens[i].isWord("PROCEDURE")) {
            e.name = upper(tokens[i + 1].text);
            break;
        }
    for (const auto& t : tokens)
        if (!t.is(sql::TokenKind::End)) e.signature += upper(t.text) + " ";
    return e;
}

TypeSpecEdit::TypeSpecEdit(std::string source) {
    auto tokens = sql::Lexer::tokenize(source);
    std::size_t open = 0;
    bool object = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].isWord("OBJECT") || tokens[i].isWord("UNDER")) object = true;
        if (tokens[i].isWord("TABLE") || tokens[i].isWord("VARRAY") || tokens[i].isWord("VARYING")) break;
        if (object && tokens[i].isOperator("(")) {
            open = i;
            break;
        }
    }
    if (!object || open == 0) throw unimplemented("ALTER TYPE of a collection type", 0);
    head_ = source.substr(0, tokens[open].offset + 1);
    int depth = 0;
    std::size_t start = tokens[open].offset + 1;
    std::size_t close = tokens.size();
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].isOperator("(")) ++depth;
        if (tokens[i].isOperator(")") && --depth == 0) {
            elements_.push_back(elementOf(source.substr(start, tokens[i].offset - start)));
            close = i;
            break;
        }
        if (depth == 1 && tokens[i].isOperator(",")) {
            elements_.push_back(elementOf(source.substr(start, tokens[i].offset - start)));
            start = tokens[i].offset + 1;
        }
    }
    if (close == tokens.size()) throw oraError(22324, "altered type has compilation errors");
    // [NOT] FINAL and [NOT] INSTANTIABLE after the elements; the rest stays as written
    std::size_t i = close + 1;
    for (;;) {
        bool negated = tokens[i].isWord("NOT");
        const sql::Token& word = tokens[i + (negated ? 1 : 0)];
        if (word.isWord("FINAL")) final_ = !negated;
        else if (word.isWord("INSTANTIABLE")) instantiable_ = !negated;
        else break;
        i += negated ? 2 : 1;
    }
    end_ = tokens[i].is(sql::TokenKind::End) ? std::string() : source.substr(tokens[i].offset);
}

void TypeSpecEdit::addElement(const std::string& text, bool attribute) {
    Element e = elementOf(" " + text);
    if (!attribute) {
        elements_.push_back(std::move(e));
        return;
    }
    // attributes come before the methods
    auto at = elements_.begin();
    while (at != elements_.end() && at->attribute) ++at;
    elements_.insert(at, std::move(e));
}

bool TypeSpecEdit::dropAttribute(const std::string& name) {
    for (auto it = elements_.begin(); it != elements_.end(); ++it)
        if (it->attribute && it->name == name) {
            elements_.erase(it);
            return true;
        }
    return false;
}

bool TypeSpecEdit::modifyAttribute(const std::string& name, const std::string& text) {
    for (auto& e : elements_)
        if (e.attribute && e.name == name) {
            e = elementOf(" " + text);
            return true;
        }
    return false;
}

bool TypeSpecEdit::dropMethod(const std::string& spec) {
    Element wanted = elementOf(spec);
    auto found = elements_.end();
    for (auto it = elements_.begin(); it != elements_.end(); ++it) {
        if (it->attribute || it->name != wanted.name) continue;
        if (it->signature == wanted.signature) {
            found = it;
            break;
        }
        if (found == elements_.end()) found = it;
    }
    if (found == elements_.end()) return false;
    elements_.erase(found);
    return true;
}

std::string TypeSpecEdit::source() const {
    std::string out = head_;
    for (std::size_t i = 0; i < elements_.size(); ++i) out += (i ? "," : "") + elements_[i].text;
    out += ")";
    if (final_) out += *final_ ? " FINAL" : " NOT FINAL";
    if (instantiable_) out += *instantiable_ ? " INSTANTIABLE" : " NOT INSTANTIABLE";
    if (!end_.empty()) out += (end_[0] == ';' ? "" : " ") + end_;
    return out;
}

} // namespace engine::plsql

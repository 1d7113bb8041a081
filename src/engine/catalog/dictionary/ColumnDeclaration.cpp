// Reads the column declaration lists of the dictionary views.
#include "engine/catalog/dictionary/DictionaryView.h"

#include "engine/OraError.h"

#include <cctype>

namespace engine::catalog {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Splits at the commas outside parentheses.
std::vector<std::string_view> splitTopLevel(std::string_view text) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')') --depth;
        else if (text[i] == ',' && depth == 0) {
            parts.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    auto last = trim(text.substr(start));
    if (!last.empty()) parts.push_back(last);
    return parts;
}

[[noreturn]] void malformed(std::string_view item) {
    throw oraError(600, "internal error: malformed column declaration \"" + std::string(item) + "\"");
}

int defaultLength(const std::string& type) {
    if (type == "NUMBER") return 22;
    if (type == "DATE") return 7;
    if (type == "CLOB" || type == "BLOB") return 4000;
    return 0;   // LONG
}

ColumnDeclaration parseOne(std::string_view item) {
    ColumnDeclaration column;
    size_t space = item.find_first_of(" \t\n");
    if (space == std::string_view::npos) malformed(item);
    column.name = std::string(item.substr(0, space));
    std::string_view rest = trim(item.substr(space));
    if (rest.size() >= 8 && rest.substr(rest.size() - 8) == "NOT NULL") {
        column.nullable = false;
        rest = trim(rest.substr(0, rest.size() - 8));
    }
    size_t paren = rest.find('(');
    column.typeName = std::string(trim(rest.substr(0, paren)));
    if (column.typeName.empty()) malformed(item);
    column.length = defaultLength(column.typeName);
    if (paren != std::string_view::npos) {
        size_t close = rest.find(')', paren);
        if (close == std::string_view::npos) malformed(item);
        std::string_view args = rest.substr(paren + 1, close - paren - 1);
        size_t comma = args.find(',');
        int first = std::stoi(std::string(trim(args.substr(0, comma))));
        if (column.typeName == "NUMBER") {
            column.precision = first;
            if (comma != std::string_view::npos) column.scale = std::stoi(std::string(trim(args.substr(comma + 1))));
        } else {
            column.length = first;
        }
    }
    return column;
}

} // namespace

std::vector<ColumnDeclaration> parseColumnDeclarations(std::string_view declarations) {
    std::vector<ColumnDeclaration> declared;
    for (auto item : splitTopLevel(declarations)) declared.push_back(parseOne(item));
    return declared;
}

} // namespace engine::catalog

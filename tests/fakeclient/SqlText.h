// What a client library learns from a statement's text before the server sees it: its type,
// its placeholders, the binds its RETURNING clause fills, the stored unit it creates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fakeclient {

class SqlText {
public:
    explicit SqlText(const std::string& text);

    // OCI_ATTR_STMT_TYPE as Oracle's client reports it (0 for statements it does not name).
    std::uint16_t statementType() const;
    // Placeholder names in order of appearance, upper-cased unless quoted, each with a flag that
    // says whether an earlier placeholder had the same name.
    struct Placeholder {
        std::string name;
        bool duplicate = false;
    };
    const std::vector<Placeholder>& placeholders() const { return placeholders_; }
    // The placeholders after RETURNING ... INTO in a DML statement.
    bool isReturning(const std::string& name) const;

    // CREATE [OR REPLACE] PROCEDURE|FUNCTION|PACKAGE [BODY]|TRIGGER|TYPE [BODY] [owner.]name:
    // the owner (empty when not given), name and dictionary type of the unit.
    struct CreatedUnit {
        std::string owner;
        std::string name;
        std::string type;
    };
    std::optional<CreatedUnit> createdUnit() const;

private:
    struct Token {
        enum Kind { Word, Quoted, Placeholder, Symbol } kind;
        std::string text;
        int depth;
    };
    std::vector<Token> tokens_;
    std::vector<Placeholder> placeholders_;
    std::vector<std::string> returning_;
};

} // namespace fakeclient

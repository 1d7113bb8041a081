// One compiled Oracle regular expression on PCRE2: Oracle's POSIX patterns with its extensions and
// match parameters, matched with a step budget that a break ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::builtins {

class OracleRegex {
public:
    // Steps of one match before it fails with ORA-12733 (a backtracking pattern on a long text).
    static constexpr std::uint32_t kMatchLimit = 20'000'000;

    // `matchParameter`: i, c, n, m, x as Oracle reads them (ORA-01760 for any other letter); an
    // invalid pattern fails with the ORA-127xx error Oracle gives for it.
    OracleRegex(const std::string& pattern, const std::string& matchParameter);
    ~OracleRegex();
    OracleRegex(const OracleRegex&) = delete;
    OracleRegex& operator=(const OracleRegex&) = delete;

    // Byte offsets of the whole match (group 0) and each group; npos for a group that took no part.
    struct Match {
        std::vector<std::size_t> begin, end;
        bool hasGroup(std::size_t group) const { return group < begin.size() && begin[group] != npos; }
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Polled while a match runs: true ends it with ORA-01013.
    using BreakCheck = std::function<bool()>;

    // The first match in `subject` at or after byte `from`; with `notEmptyAt`, only a non-empty one
    // starting right at `from` (the next step after an empty match).
    bool find(const std::string& subject, std::size_t from, Match& found, const BreakCheck& broken,
              bool notEmptyAt = false) const;

    // Every match from byte `from` on, in order, until `each` returns false.
    void forEach(const std::string& subject, std::size_t from, const BreakCheck& broken,
                 const std::function<bool(const Match&)>& each) const;

    std::size_t groupCount() const { return groups_; }
    const std::string& matchParameter() const { return matchParameter_; }

private:
    struct Code;
    struct Scratch;
    bool find(Scratch& scratch, const std::string& subject, std::size_t from, Match& found, bool notEmptyAt) const;
    std::unique_ptr<Code> code_;
    std::size_t groups_ = 0;
    std::string matchParameter_;
};

// Byte offset of 1-based character position `position` in UTF-8 `text` (npos beyond its last
// character), and back: the character count of the first `bytes` bytes.
std::size_t byteOffsetOfCharacter(const std::string& text, std::int64_t position);
std::int64_t charactersIn(const std::string& text, std::size_t bytes);

} // namespace engine::builtins

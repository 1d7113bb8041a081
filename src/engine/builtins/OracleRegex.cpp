// PCRE2 matches without recursion per character, so long text cannot exhaust the stack; its match
// limit bounds a backtracking pattern, and a callout at every item lets a break end a match at once.
#include "engine/builtins/OracleRegex.h"

#include "engine/OraError.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <new>

namespace engine::builtins {

namespace {

// Oracle refuses longer patterns with ORA-12733.
constexpr std::size_t kMaxPatternBytes = 512;
// Memory a single match may take for its backtracking frames.
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;
// Callouts between two looks at the break flag.
constexpr std::uint32_t kCalloutsPerBreakCheck = 4096;
// Our own callout answer that ends a broken match.
constexpr int kBroken = -1000;

OraError compileError(int code) {
    switch (code) {
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
        return oraError(12726);
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
        return oraError(12725);
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
    case PCRE2_ERROR_ZERO_RELATIVE_REFERENCE:
        return oraError(12727);
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
    case PCRE2_ERROR_CLASS_INVALID_RANGE:
        return oraError(12728);
    case PCRE2_ERROR_UNKNOWN_POSIX_CLASS:
    case PCRE2_ERROR_POSIX_CLASS_NOT_IN_CLASS:
        return oraError(12729);
    case PCRE2_ERROR_POSIX_NO_SUPPORT_COLLATING:
        return oraError(12731);
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
        return oraError(12732);
    default:
        return oraError(12733);
    }
}

// Oracle's bracket expressions also take equivalence classes [=e=] and collating elements [.c.],
// which PCRE2 lacks: each stands for its own character here (sorting is binary, so an equivalence
// class holds that character alone). With `ignoreSpace` (match parameter x) blanks outside
// brackets go; PCRE2's own extended mode would also take '#' as the start of a comment.
std::string translatedPattern(const std::string& pattern, bool ignoreSpace) {
    std::string out;
    out.reserve(pattern.size());
    bool inBracket = false;
    std::size_t bracketStart = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
            continue;
        }
        if (!inBracket) {
            if (ignoreSpace && std::isspace(static_cast<unsigned char>(c))) continue;
            if (c == '[') {
                inBracket = true;
                bracketStart = out.size() + 1;
                if (i + 1 < pattern.size() && pattern[i + 1] == '^') {
                    out += "[^";
                    ++i;
                    bracketStart = out.size();
                    continue;
                }
            }
            out += c;
            continue;
        }
        if (c == ']' && out.size() > bracketStart) {
            inBracket = false;
            out += c;
            continue;
        }
        if (c == '[' && i + 1 < pattern.size() && (pattern[i + 1] == '=' || pattern[i + 1] == '.' || pattern[i + 1] == ':')) {
            const char kind = pattern[i + 1];
            const std::string closing{kind, ']'};
            const auto end = pattern.find(closing, i + 2);
            if (end == std::string::npos) throw oraError(kind == ':' ? 12729 : kind == '=' ? 12730 : 12731);
            const std::string inner = pattern.substr(i + 2, end - (i + 2));
            if (kind == ':') {
                out += pattern.substr(i, end + 2 - i);
            } else {
                if (inner.empty()) throw oraError(kind == '=' ? 12730 : 12731);
                for (char ch : inner) {
                    if (ch == '\\' || ch == ']' || ch == '[' || ch == '^' || ch == '-') out += '\\';
                    out += ch;
                }
            }
            i = end + 1;
            continue;
        }
        out += c;
    }
    return out;
}

int onCallout(pcre2_callout_block*, void* data) {
    auto* state = static_cast<std::pair<std::uint32_t, const OracleRegex::BreakCheck*>*>(data);
    if (++state->first % kCalloutsPerBreakCheck == 0 && *state->second && (*state->second)()) return kBroken;
    return 0;
}

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

struct OracleRegex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

OracleRegex::OracleRegex(const std::string& pattern, const std::string& matchParameter)
    : code_(std::make_unique<Code>()), matchParameter_(matchParameter) {
    // Oracle: '.' stops at a newline and '$' matches only at the very end unless told otherwise.
    std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_AUTO_CALLOUT;
    bool caseless = false, ignoreSpace = false;
    for (char c : matchParameter) {
        switch (c) {
        case 'i': caseless = true; break;
        case 'c': caseless = false; break;
        case 'n': options |= PCRE2_DOTALL; break;
        case 'm': options = (options | PCRE2_MULTILINE) & ~PCRE2_DOLLAR_ENDONLY; break;
        case 'x': ignoreSpace = true; break;
        default: throw oraError(1760);
        }
    }
    if (caseless) options |= PCRE2_CASELESS;
    if (pattern.size() > kMaxPatternBytes) throw oraError(12733);
    const std::string translated = translatedPattern(pattern, ignoreSpace);

    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // Oracle reads a backslash before an ordinary character as that character.
    pcre2_set_compile_extra_options(context, PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(), options, &error,
                                &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!code_->code) throw compileError(error);
    // Without JIT (an unsupported machine) the interpreter matches alike, only slower.
    pcre2_jit_compile(code_->code, PCRE2_JIT_COMPLETE);
    std::uint32_t captures = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
    groups_ = captures;
}

OracleRegex::~OracleRegex() = default;

// What one walk over a text needs for its matches, made once for all of them.
struct OracleRegex::Scratch {
    Scratch(const pcre2_code* code, const BreakCheck& broken) : calloutState{0, &broken} {
        context = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(context, kMatchLimit);
        pcre2_set_heap_limit(context, kHeapLimitKib);
        pcre2_set_callout(context, onCallout, &calloutState);
        stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
        if (stack) pcre2_jit_stack_assign(context, nullptr, stack);
        data = pcre2_match_data_create_from_pattern(code, nullptr);
        if (!context || !data) throw std::bad_alloc();
    }
    ~Scratch() {
        pcre2_match_data_free(data);
        if (stack) pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::pair<std::uint32_t, const BreakCheck*> calloutState;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;
    pcre2_match_data* data = nullptr;
};

bool OracleRegex::find(const std::string& subject, std::size_t from, Match& found, const BreakCheck& broken,
                       bool notEmptyAt) const {
    Scratch scratch(code_->code, broken);
    return find(scratch, subject, from, found, notEmptyAt);
}

bool OracleRegex::find(Scratch& scratch, const std::string& subject, std::size_t from, Match& found,
                       bool notEmptyAt) const {
    if (from > subject.size()) return false;
    const std::uint32_t options = notEmptyAt ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, options,
                               scratch.data, scratch.context);
    if (rc > 0) {
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(scratch.data);
        found.begin.assign(groups_ + 1, npos);
        found.end.assign(groups_ + 1, npos);
        for (int g = 0; g < rc; ++g) {
            if (vector[2 * g] == PCRE2_UNSET) continue;
            found.begin[g] = vector[2 * g];
            found.end[g] = vector[2 * g + 1];
        }
        return true;
    }
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == kBroken) throw oraError(1013);
    if (rc == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
    // The match limit, the heap limit or the JIT stack: a pattern that backtracks beyond reason.
    throw oraError(12733);
}

void OracleRegex::forEach(const std::string& subject, std::size_t from, const BreakCheck& broken,
                          const std::function<bool(const Match&)>& each) const {
    Scratch scratch(code_->code, broken);
    std::size_t at = from;
    bool afterEmpty = false;
    Match m;
    while (at <= subject.size()) {
        if (!find(scratch, subject, at, m, afterEmpty)) {
            if (!afterEmpty || at >= subject.size()) return;
            // Nothing but the empty match here: go on from the next character.
            do ++at;
            while (at < subject.size() && isUtf8Continuation(subject[at]));
            afterEmpty = false;
            continue;
        }
        if (!each(m)) return;
        at = m.end[0];
        afterEmpty = m.begin[0] == m.end[0];
    }
}

std::size_t byteOffsetOfCharacter(const std::string& text, std::int64_t position) {
    std::size_t at = 0;
    for (std::int64_t n = 1; n < position; ++n) {
        if (at >= text.size()) return OracleRegex::npos;
        ++at;
        while (at < text.size() && isUtf8Continuation(text[at])) ++at;
    }
    return at < text.size() ? at : OracleRegex::npos;
}

std::int64_t charactersIn(const std::string& text, std::size_t bytes) {
    std::int64_t n = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i)
        if (!isUtf8Continuation(text[i])) ++n;
    return n;
}

} // namespace engine::builtins

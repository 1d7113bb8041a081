// The preprocessor of PL/SQL's conditional compilation. It reads the text once, keeping
// names, strings and comments whole (a '$' inside them is no directive), and writes blanks
// (line ends kept) over directives and over the text a false condition leaves out.
#include "engine/plsql/ConditionalCompilation.h"

#include "engine/plsql/PlCompileError.h"
#include "engine/plsql/SourcePosition.h"
#include "engine/plsql/builtins/DbmsDbVersion.h"

#include <cctype>
#include <vector>

namespace engine::plsql {

namespace {

// Bytes at or above 0x80 also count as letters, so a multibyte character can start an identifier.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }
// Because '$' and '#' belong to a name, the '$' in a name such as A$B is never read as a
// directive.
bool identPart(char c) {
    return identStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}
std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}
std::string trimmed(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// A value of a static expression.
struct Static {
    enum class Kind { Null, Boolean, Number, Text } kind = Kind::Null;
    long long number = 0;
    bool boolean = false;
    std::string text;

    static Static of(bool b) { Static s; s.kind = Kind::Boolean; s.boolean = b; return s; }
    static Static of(long long n) { Static s; s.kind = Kind::Number; s.number = n; return s; }
    static Static of(std::string t) {
        Static s;
        if (t.empty()) return s;   // '' is NULL, as everywhere in Oracle
        s.kind = Kind::Text;
        s.text = std::move(t);
        return s;
    }
    bool isNull() const { return kind == Kind::Null; }
    // The value written back into the source in place of an inquiry directive.
    std::string literal() const {
        switch (kind) {
        case Kind::Null: return "NULL";
        case Kind::Boolean: return boolean ? "TRUE" : "FALSE";
        case Kind::Number: return std::to_string(number);
        case Kind::Text: break;
        }
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
};

class Preprocessor {
public:
    // The output starts as a copy of the text and only ever has bytes overwritten. Offsets in both
    // therefore match until the replacements are applied at the end.
    Preprocessor(std::string_view text, const CompilationContext& context)
        : text_(text), out_(text), context_(context) {
        // A setting that does not parse leaves no flags, so each flag then reads as NULL.
        if (auto flags = parseCcflags(context.ccflags)) flags_ = std::move(*flags);
    }

    std::string run() {
        while (pos_ < text_.size()) step();
        // An $IF still open at the end of the text has no $END.
        if (!frames_.empty()) fail(pos_, 103, "Encountered the symbol \"end-of-file\" when expecting one of the following:\n\n   $END");
        // Replacements are applied from last to first. A literal longer than its directive then
        // shifts only text after it, and the earlier offsets stay valid.
        for (auto r = replacements_.rbegin(); r != replacements_.rend(); ++r) out_.replace(r->offset, r->width, r->literal);
        return out_;
    }

private:
    // One frame per open $IF. `active` is true only when the enclosing text is selected and this
    // branch is the one taken. `taken` stops any later $ELSIF or $ELSE from being selected too.
    struct Frame {
        bool parentActive = true;
        bool taken = false;    // a branch was selected already
        bool active = true;    // the branch being read is selected
        bool inElse = false;
    };

    bool active() const { return frames_.empty() || frames_.back().active; }
    // Returns '\0' past the end, so lookaheads such as at(pos_ + 2) never read out of range.
    char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    // Line ends are kept, so line and column numbers in later errors still match the source.
    void blank(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < out_.size(); ++i)
            if (out_[i] != '\n' && out_[i] != '\r') out_[i] = ' ';
    }
    // Source text from `from` to pos_: kept where selected, blanked where not.
    void passed(std::size_t from) {
        if (!active()) blank(from, pos_);
    }

    [[noreturn]] void fail(std::size_t offset, int pls, const std::string& text) const {
        int line = 1, column = 1;
        const std::string whole(text_);
        lineColumnOf(whole, static_cast<int>(offset), line, column);
        throw PlCompileError(plsText(pls, text), static_cast<int>(offset), line, column, pls);
    }

    // Skips a string, quoted name or comment starting at pos_; false when there is none.
    bool skipOpaque() {
        char c = at(pos_);
        if (c == '-' && at(pos_ + 1) == '-') {
            while (pos_ < text_.size() && at(pos_) != '\n' && at(pos_) != '\r') ++pos_;
            return true;
        }
        if (c == '/' && at(pos_ + 1) == '*') {
            std::size_t end = text_.find("*/", pos_ + 2);
            pos_ = end == std::string_view::npos ? text_.size() : end + 2;
            return true;
        }
        // With an N prefix (nq'...'), the N is stepped over so the q-quote below handles the rest.
        if ((c == 'q' || c == 'Q' || c == 'n' || c == 'N') && (at(pos_ + 1) == 'q' || at(pos_ + 1) == 'Q') &&
            at(pos_ + 2) == '\'') {
            ++pos_;
            c = at(pos_);
        }
        if ((c == 'q' || c == 'Q') && at(pos_ + 1) == '\'' && pos_ + 2 < text_.size()) {
            char open = at(pos_ + 2);
            // Bracket-like openers close with their pair, and any other opener closes with itself:
            // q'[a]' ends at ]', and q'!it's!' ends at !'.
            char close = open == '[' ? ']' : open == '(' ? ')' : open == '{' ? '}' : open == '<' ? '>' : open;
            std::size_t i = pos_ + 3;
            while (i < text_.size() && !(at(i) == close && at(i + 1) == '\'')) ++i;
            pos_ = std::min(text_.size(), i + 2);
            return true;
        }
        // A doubled quote stays inside the string: 'it''s' is one string.
        if (c == '\'') {
            std::size_t i = pos_ + 1;
            for (; i < text_.size(); ++i) {
                if (at(i) != '\'') continue;
                if (at(i + 1) == '\'') {
                    ++i;
                    continue;
                }
                break;
            }
            // An unterminated string runs to the end of the text.
            pos_ = std::min(text_.size(), i + 1);
            return true;
        }
        if (c == '"') {
            std::size_t end = text_.find('"', pos_ + 1);
            pos_ = end == std::string_view::npos ? text_.size() : end + 1;
            return true;
        }
        return false;
    }

    // Reads one token and blanks it if it lies in unselected text. Strings, comments and names are
    // taken whole, so a '$' inside them is never a directive.
    void step() {
        std::size_t from = pos_;
        char c = at(pos_);
        if (skipOpaque()) return passed(from);
        if (identStart(c)) {
            while (identPart(at(pos_))) ++pos_;
            return passed(from);
        }
        if (c == '$' && at(pos_ + 1) == '$') return inquiry();
        if (c == '$' && identStart(at(pos_ + 1))) return directive();
        ++pos_;
        passed(from);
    }

    // Stops at '$', so in $ELSE$END the word read is ELSE.
    std::string wordAt(std::size_t i) const {
        std::size_t end = i;
        while (identPart(at(end)) && at(end) != '$') ++end;
        return upper(text_.substr(i, end - i));
    }

    void inquiry() {
        std::size_t from = pos_;
        pos_ += 2;
        while (identPart(at(pos_))) ++pos_;
        if (!active()) return blank(from, pos_);
        std::string literal = value(upper(text_.substr(from + 2, pos_ - from - 2)), from).literal();
        const std::size_t width = pos_ - from;
        if (literal.size() < width) literal.append(width - literal.size(), ' ');
        blank(from, pos_);
        // Applied at the end: a value longer than its directive moves the rest of its line along.
        replacements_.push_back({from, width, literal});
    }

    // PLSQL_LINE and the unit names are checked before the flags, so no flag can change them. The
    // remaining parameters come after the flags, so a flag of the same name wins over them.
    Static value(const std::string& name, std::size_t offset) const {
        int line = 1, column = 1;
        lineColumnOf(std::string(text_), static_cast<int>(offset), line, column);
        if (name == "PLSQL_LINE") return Static::of(static_cast<long long>(line));
        if (name == "PLSQL_UNIT") return Static::of(context_.unitName);
        // A unit with no name has a NULL owner, since an empty text is NULL.
        if (name == "PLSQL_UNIT_OWNER") return Static::of(context_.unitName.empty() ? std::string() : context_.unitOwner);
        if (name == "PLSQL_UNIT_TYPE") return Static::of(context_.unitType);
        if (auto flag = flags_.find(name); flag != flags_.end()) {
            switch (flag->second.kind) {
            case CcflagValue::Kind::Null: return Static();
            case CcflagValue::Kind::Boolean: return Static::of(flag->second.boolean);
            case CcflagValue::Kind::Number: return Static::of(flag->second.number);
            }
        }
        if (name == "PLSQL_CCFLAGS") return Static::of(context_.ccflags);
        if (name == "PLSQL_OPTIMIZE_LEVEL") return Static::of(2LL);
        if (name == "PLSQL_CODE_TYPE") return Static::of(std::string("INTERPRETED"));
        if (name == "PLSQL_DEBUG") return Static::of(false);
        if (name == "PLSQL_WARNINGS") return Static::of(std::string("DISABLE:ALL"));
        if (name == "NLS_LENGTH_SEMANTICS") return Static::of(std::string("BYTE"));
        if (name == "PLSCOPE_SETTINGS") return Static::of(std::string("IDENTIFIERS:NONE"));
        return Static();   // an undefined flag is NULL
    }

    // Each branch directive blanks itself. Only $IF pushes a frame and only $END pops one.
    void directive() {
        std::size_t from = pos_;
        std::string word = wordAt(pos_ + 1);
        pos_ += 1 + word.size();
        if (word == "IF") {
            Frame f;
            f.parentActive = active();
            // The condition is evaluated only when the enclosing text is selected. In skipped text
            // it is merely read past.
            bool selected = condition(from, f.parentActive);
            f.active = f.parentActive && selected;
            f.taken = selected;
            frames_.push_back(f);
            return blank(from, pos_);
        }
        if (word == "ELSIF") {
            // An $ELSIF without an open $IF, or after its $ELSE, is PLS-00103.
            if (frames_.empty() || frames_.back().inElse) fail(from, 103, "Encountered the symbol \"$ELSIF\"");
            Frame& f = frames_.back();
            // The condition is evaluated only if no earlier branch was taken and the enclosing
            // text is selected.
            bool selected = condition(from, f.parentActive && !f.taken);
            f.active = f.parentActive && !f.taken && selected;
            f.taken = f.taken || selected;
            return blank(from, pos_);
        }
        if (word == "ELSE") {
            if (frames_.empty() || frames_.back().inElse) fail(from, 103, "Encountered the symbol \"$ELSE\"");
            Frame& f = frames_.back();
            f.inElse = true;
            // $ELSE is selected only when no earlier branch was.
            f.active = f.parentActive && !f.taken;
            f.taken = true;
            return blank(from, pos_);
        }
        if (word == "END") {
            if (frames_.empty()) fail(from, 103, "Encountered the symbol \"$END\"");
            frames_.pop_back();
            return blank(from, pos_);
        }
        // The message is evaluated only in selected text and must be followed by $END. There,
        // PLS-00179 carries the text, or the literal of a non-text value. In skipped text the
        // directive is only blanked.
        if (word == "ERROR") {
            const bool selected = active();
            Static message = expression(selected);
            if (wordAfterDollar() != "END") fail(pos_, 103, "Encountered the symbol \"" + symbolHere() + "\" when expecting one of the following:\n\n   $END");
            // Steps over "$END".
            pos_ += 4;
            if (selected) fail(from, 179, "$ERROR: " + (message.kind == Static::Kind::Text ? message.text : message.literal()));
            return blank(from, pos_);
        }
        fail(from, 103, "Encountered the symbol \"$" + word + "\"");
    }

    // The condition of $IF or $ELSIF up to its $THEN; evaluated only when `evaluate`.
    bool condition(std::size_t directiveAt, bool evaluate) {
        Static v = expression(evaluate);
        if (wordAfterDollar() != "THEN")
            fail(pos_ < text_.size() ? pos_ : directiveAt, 103,
                 "Encountered the symbol \"" + symbolHere() + "\" when expecting one of the following:\n\n   $THEN");
        // Steps over "$THEN".
        pos_ += 5;
        // A NULL condition counts as false. Any other value that is not BOOLEAN is PLS-00174, and
        // only where evaluated.
        if (evaluate && v.kind != Static::Kind::Boolean && !v.isNull())
            fail(directiveAt, 174, "a static boolean expression must be used");
        return v.kind == Static::Kind::Boolean && v.boolean;
    }

    // Expression tokens (skipping blanks and comments); the directive's own words end it.
    void skipBlanks() {
        // Skips blanks and comments but not strings, which are operands.
        for (;;) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(at(pos_)))) ++pos_;
            std::size_t from = pos_;
            if ((at(pos_) == '-' && at(pos_ + 1) == '-') || (at(pos_) == '/' && at(pos_ + 1) == '*')) {
                skipOpaque();
                // Loops again only if a comment was actually skipped, so a lone '-' or '/' stops
                // the skip.
                if (pos_ > from) continue;
            }
            return;
        }
    }
    // Gives an empty word for $$ or for any non-'$' symbol, so an inquiry is never read as $THEN
    // or $END.
    std::string wordAfterDollar() {
        skipBlanks();
        if (at(pos_) != '$' || at(pos_ + 1) == '$') return {};
        return wordAt(pos_ + 1);
    }
    std::string symbolHere() {
        if (pos_ >= text_.size()) return "end-of-file";
        std::size_t end = pos_ + 1;
        while (identPart(at(end))) ++end;
        return std::string(text_.substr(pos_, end - pos_));
    }
    // Matches only whole words, ignoring case: ORDER is not OR.
    bool acceptWord(const char* word) {
        skipBlanks();
        if (!identStart(at(pos_))) return false;
        std::size_t end = pos_;
        while (identPart(at(end))) ++end;
        if (upper(text_.substr(pos_, end - pos_)) != word) return false;
        pos_ = end;
        return true;
    }
    bool acceptOp(const char* op) {
        skipBlanks();
        std::string_view o(op);
        if (text_.substr(pos_, o.size()) != o) return false;
        pos_ += o.size();
        return true;
    }
    [[noreturn]] void unexpected() {
        skipBlanks();
        fail(pos_, 103, "Encountered the symbol \"" + symbolHere() + "\" when expecting one of the following:\n\n   ( - + not null <an identifier> <a number> <a single-quoted string>");
    }

    // Static expressions (PL/SQL Language Reference, "Static Expressions"): NULL, TRUE/FALSE,
    // whole numbers, strings, inquiry directives, DBMS_DB_VERSION's constants; comparisons,
    // IS [NOT] NULL, NOT/AND/OR (three-valued) and ||.
    Static expression(bool evaluate) {
        // Parentheses and NOTs nest the recursion: bounded, as the parser bounds its own.
        if (++depth_ > kMaxDepth) fail(pos_, 102, "parser stack overflow because nesting is too deep");
        // Precedence from loosest to tightest: OR, AND, NOT, comparison, ||, then operand.
        Static value = disjunction(evaluate);
        --depth_;
        return value;
    }
    // Uses three-valued OR: TRUE on either side wins, then NULL, otherwise FALSE.
    Static disjunction(bool ev) {
        Static left = conjunction(ev);
        while (acceptWord("OR")) {
            Static right = conjunction(ev);
            if ((left.kind == Static::Kind::Boolean && left.boolean) || (right.kind == Static::Kind::Boolean && right.boolean)) left = Static::of(true);
            else if (left.isNull() || right.isNull()) left = Static();
            else left = Static::of(false);
        }
        return left;
    }
    // Uses three-valued AND: FALSE on either side wins, then NULL, otherwise TRUE.
    Static conjunction(bool ev) {
        Static left = negation(ev);
        while (acceptWord("AND")) {
            Static right = negation(ev);
            if ((left.kind == Static::Kind::Boolean && !left.boolean) || (right.kind == Static::Kind::Boolean && !right.boolean)) left = Static::of(false);
            else if (left.isNull() || right.isNull()) left = Static();
            else left = Static::of(true);
        }
        return left;
    }
    Static negation(bool ev) {
        if (acceptWord("NOT")) {
            if (++depth_ > kMaxDepth) fail(pos_, 102, "parser stack overflow because nesting is too deep");
            Static v = negation(ev);
            --depth_;
            // NOT of NULL, or of any value that is not BOOLEAN, is NULL.
            return v.kind == Static::Kind::Boolean ? Static::of(!v.boolean) : Static();
        }
        return comparison(ev);
    }
    Static comparison(bool ev) {
        Static left = concatenation(ev);
        if (acceptWord("IS")) {
            bool negated = acceptWord("NOT");
            if (!acceptWord("NULL")) unexpected();
            // IS [NOT] NULL always gives TRUE or FALSE, never NULL.
            return Static::of(left.isNull() != negated);
        }
        // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
        static const char* const ops[] = {"<>", "!=", "~=", "^=", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            if (!acceptOp(op)) continue;
            Static right = concatenation(ev);
            // A NULL on either side makes the comparison NULL.
            if (left.isNull() || right.isNull()) return Static();
            int order = 0;
            if (left.kind == Static::Kind::Number && right.kind == Static::Kind::Number)
                order = left.number < right.number ? -1 : left.number > right.number ? 1 : 0;
            else if (left.kind == Static::Kind::Boolean && right.kind == Static::Kind::Boolean)
                order = static_cast<int>(left.boolean) - static_cast<int>(right.boolean);
            else
                order = left.literal().compare(right.literal()) < 0 ? -1 : left.literal() == right.literal() ? 0 : 1;
            const std::string o(op);
            if (o == "=") return Static::of(order == 0);
            if (o == "<") return Static::of(order < 0);
            if (o == ">") return Static::of(order > 0);
            if (o == "<=") return Static::of(order <= 0);
            if (o == ">=") return Static::of(order >= 0);
            // Each of <>, !=, ~= and ^= means "not equal".
            return Static::of(order != 0);
        }
        return left;
    }
    Static concatenation(bool ev) {
        Static left = primary(ev);
        while (acceptOp("||")) {
            Static right = primary(ev);
            // NULL joins as empty text, and numbers and booleans join by their literal: TRUE || 1
            // gives 'TRUE1'. An empty result is NULL.
            auto text = [](const Static& s) { return s.kind == Static::Kind::Text ? s.text : s.isNull() ? std::string() : s.literal(); };
            left = Static::of(text(left) + text(right));
        }
        return left;
    }
    Static primary(bool ev) {
        skipBlanks();
        const std::size_t start = pos_;
        char c = at(pos_);
        if (acceptOp("(")) {
            Static v = expression(ev);
            if (!acceptOp(")")) unexpected();
            return v;
        }
        // A sign applies to the operand after it. A '+' changes nothing, and a '-' negates only
        // numbers.
        if (c == '-' || c == '+') {
            ++pos_;
            if (++depth_ > kMaxDepth) fail(pos_, 102, "parser stack overflow because nesting is too deep");
            Static v = primary(ev);
            --depth_;
            if (v.kind == Static::Kind::Number && c == '-') v.number = -v.number;
            return v;
        }
        // Reads whole numbers only: the digits run is accumulated in base 10.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            long long n = 0;
            while (std::isdigit(static_cast<unsigned char>(at(pos_)))) n = n * 10 + (at(pos_++) - '0');
            return Static::of(n);
        }
        if (c == '\'') {
            // skipOpaque finds the closing quote. The loop then copies the text between the quotes
            // and keeps one quote of each doubled pair: 'it''s' gives it's.
            skipOpaque();
            std::string s;
            for (std::size_t i = start + 1; i + 1 < pos_; ++i) {
                s += at(i);
                if (at(i) == '\'') ++i;
            }
            return Static::of(s);
        }
        if (c == '$' && at(pos_ + 1) == '$') {
            pos_ += 2;
            while (identPart(at(pos_))) ++pos_;
            return value(upper(text_.substr(start + 2, pos_ - start - 2)), start);
        }
        if (!identStart(c) && c != '"') unexpected();
        // A dotted name is read part by part. Quoted parts are kept as written; the others are
        // uppercased.
        std::vector<std::string> parts;
        do {
            skipBlanks();
            std::size_t from = pos_;
            if (at(pos_) == '"') {
                skipOpaque();
                parts.push_back(std::string(text_.substr(from + 1, pos_ - from - 2)));
            } else {
                while (identPart(at(pos_))) ++pos_;
                parts.push_back(upper(text_.substr(from, pos_ - from)));
            }
        } while (acceptOp("."));
        if (parts.size() == 1 && parts[0] == "NULL") return Static();
        if (parts.size() == 1 && (parts[0] == "TRUE" || parts[0] == "FALSE")) return Static::of(parts[0] == "TRUE");
        // A DBMS_DB_VERSION constant is BOOLEAN or a number, as DbmsDbVersion declares it.
        if (parts.size() == 2 && parts[0] == "DBMS_DB_VERSION") {
            const DbmsDbVersion version;
            if (auto value = version.constant(parts[1]))
                return version.booleanConstant(parts[1]) ? Static::of(value->asInteger() != 0)
                                                         : Static::of(static_cast<long long>(value->asInteger()));
        }
        // In text that is not evaluated, any other name is NULL and raises no error.
        if (!ev) return Static();
        // A boolean or PLS_INTEGER constant of a package, given by a literal.
        if (parts.size() >= 2 && context_.packageConstant) {
            if (auto constant = context_.packageConstant(parts)) {
                switch (constant->kind) {
                case CcflagValue::Kind::Null: return Static();
                case CcflagValue::Kind::Boolean: return Static::of(constant->boolean);
                case CcflagValue::Kind::Number: return Static::of(constant->number);
                }
            }
        }
        // Anything else is no static expression (a package constant must be given by a literal here).
        fail(start, 174, "a static boolean expression must be used");
    }

    std::string_view text_;
    std::string out_;
    struct Replacement {
        std::size_t offset, width;
        std::string literal;
    };
    std::vector<Replacement> replacements_;
    const CompilationContext& context_;
    std::map<std::string, CcflagValue> flags_;
    std::vector<Frame> frames_;
    std::size_t pos_ = 0;
    static constexpr int kMaxDepth = 255;
    int depth_ = 0;
};

} // namespace

// Reads "name:value" pairs separated by commas, such as "debug:true, level:3", giving DEBUG as
// BOOLEAN TRUE and LEVEL as the number 3. A single malformed pair makes the whole setting nullopt.
// A blank setting gives no flags.
std::optional<std::map<std::string, CcflagValue>> parseCcflags(std::string_view setting) {
    std::map<std::string, CcflagValue> flags;
    std::string rest = trimmed(setting);
    if (rest.empty()) return flags;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = rest.find(',', start);
        std::string pair = trimmed(std::string_view(rest).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        std::size_t colon = pair.find(':');
        if (colon == std::string::npos) return std::nullopt;
        std::string name = upper(trimmed(std::string_view(pair).substr(0, colon)));
        std::string value = upper(trimmed(std::string_view(pair).substr(colon + 1)));
        if (name.empty() || !identStart(name[0])) return std::nullopt;
        for (char c : name)
            if (!identPart(c)) return std::nullopt;
        CcflagValue v;
        if (value == "TRUE" || value == "FALSE") {
            v.kind = CcflagValue::Kind::Boolean;
            v.boolean = value == "TRUE";
        } else if (value != "NULL") {
            std::size_t i = value[0] == '-' ? 1 : 0;
            // A lone '-' or an empty value is refused.
            if (i >= value.size()) return std::nullopt;
            for (std::size_t j = i; j < value.size(); ++j)
                if (!std::isdigit(static_cast<unsigned char>(value[j]))) return std::nullopt;
            // At most 10 digits after the sign, so stoll cannot overflow.
            if (value.size() - i > 10) return std::nullopt;
            v.kind = CcflagValue::Kind::Number;
            v.number = std::stoll(value);
        }
        flags[name] = v;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return flags;
}

// Skips comments, quoted text and names, and returns true at the first '$' found outside them.
// Text with no such '$' is returned unchanged by preprocess without a full pass.
bool hasDirectives(std::string_view text) {
    if (text.find('$') == std::string_view::npos) return false;
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (i < text.size()) {
        char c = text[i];
        if (c == '-' && at(i + 1) == '-') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && at(i + 1) == '*') {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (c == '\'' || c == '"') {
            std::size_t end = text.find(c, i + 1);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (identStart(c)) {
            while (i < text.size() && identPart(text[i])) ++i;
        } else if (c == '$') {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

std::string preprocess(std::string_view text, const CompilationContext& context) {
    if (!hasDirectives(text)) return std::string(text);
    return Preprocessor(text, context).run();
}

} // namespace engine::plsql

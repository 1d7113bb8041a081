// Highlighting of Oracle SQL and PL/SQL for the code editor: keywords, strings, comments, numbers.
#include "ui/OracleSqlLexer.h"

#include "ui/OracleSqlKeywords.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QFontDatabase>

#include <string>

namespace ui {

namespace {

// The text is UTF-8; every byte of a character beyond ASCII counts as a letter, as Oracle lets
// national letters into names.
bool isWordStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isWordPart(unsigned char c)
{
    return isWordStart(c) || isDigit(c) || c == '_' || c == '$' || c == '#';
}

unsigned char upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool isLineEnd(unsigned char c)
{
    return c == '\r' || c == '\n';
}

bool isOperator(unsigned char c)
{
    static constexpr std::string_view operators = "+-*/=<>!|(),;.%@&^~:[]{}?";
    return operators.find(static_cast<char>(c)) != std::string_view::npos;
}

// The character that closes a q'...' string opened with `open`.
char closingQuoteDelimiter(char open)
{
    switch (open) {
    case '[': return ']';
    case '{': return '}';
    case '(': return ')';
    case '<': return '>';
    default: return open;
    }
}

// Splits UTF-8 text into runs of one style each. The text starts outside any string, and
// inside a comment when `inComment`.
class Scanner {
public:
    Scanner(const QByteArray& text, bool inComment)
        : text_(text), n_(text.size()), inComment_(inComment)
    {
    }

    bool atEnd() const { return i_ >= n_; }

    // The length and style of the next run.
    std::pair<qsizetype, int> next()
    {
        const qsizetype start = i_;
        const int style = scan();
        return {i_ - start, style};
    }

private:
    unsigned char at(qsizetype k) const { return k < n_ ? static_cast<unsigned char>(text_[k]) : 0; }

    int scan()
    {
        const unsigned char c = at(i_);
        const unsigned char c1 = at(i_ + 1);
        if (inComment_) {
            inComment_ = false;
            closeComment(i_);
            return OracleSqlLexer::Comment;
        }
        if (c == '-' && c1 == '-') {
            while (i_ < n_ && !isLineEnd(at(i_)))
                ++i_;
            return OracleSqlLexer::LineComment;
        }
        if (c == '/' && c1 == '*') {
            closeComment(i_ + 2);
            return OracleSqlLexer::Comment;
        }
        if (stringFollows())
            return OracleSqlLexer::String;
        if (c == '"') {
            ++i_;
            while (i_ < n_ && at(i_) != '"' && !isLineEnd(at(i_)))
                ++i_;
            if (at(i_) == '"')
                ++i_;
            return OracleSqlLexer::QuotedIdentifier;
        }
        // The second point of a range ("1..10") starts no number.
        if (isDigit(c) || (c == '.' && isDigit(c1) && (i_ == 0 || at(i_ - 1) != '.'))) {
            scanNumber();
            return OracleSqlLexer::Number;
        }
        if (isWordStart(c)) {
            std::string word;
            while (i_ < n_ && isWordPart(at(i_)))
                word += static_cast<char>(upper(at(i_++)));
            return isOracleSqlKeyword(word) ? OracleSqlLexer::Keyword : OracleSqlLexer::Default;
        }
        ++i_;
        return isOperator(c) ? OracleSqlLexer::Operator : OracleSqlLexer::Default;
    }

    // A string literal, with its prefix N, Q or NQ, consumed when one starts here.
    bool stringFollows()
    {
        qsizetype k = i_;
        if (at(k) == 'n' || at(k) == 'N')
            ++k;
        bool alternativeQuoting = false;
        if (at(k) == 'q' || at(k) == 'Q') {
            alternativeQuoting = true;
            ++k;
        }
        if (at(k) != '\'')
            return false;
        if (alternativeQuoting) {
            // q'<d>...<d>': nothing inside needs doubling; a missing delimiter is an open string.
            if (k + 1 >= n_) {
                i_ = n_;
                return true;
            }
            const char close[] = {closingQuoteDelimiter(text_[k + 1]), '\'', '\0'};
            const qsizetype end = text_.indexOf(close, k + 2);
            i_ = end < 0 ? n_ : end + 2;
            return true;
        }
        // '...' with '' for a quote inside.
        i_ = k + 1;
        while (i_ < n_) {
            if (at(i_) == '\'') {
                if (at(i_ + 1) != '\'') {
                    ++i_;
                    return true;
                }
                ++i_;
            }
            ++i_;
        }
        return true;
    }

    void closeComment(qsizetype from)
    {
        const qsizetype close = text_.indexOf("*/", from);
        i_ = close < 0 ? n_ : close + 2;
    }

    void scanNumber()
    {
        while (isDigit(at(i_)))
            ++i_;
        // "1..10" is a range in a FOR loop, not a number with a fraction.
        if (at(i_) == '.' && at(i_ + 1) != '.') {
            ++i_;
            while (isDigit(at(i_)))
                ++i_;
        }
        const unsigned char e = at(i_);
        if (e == 'e' || e == 'E') {
            qsizetype k = i_ + 1;
            if (at(k) == '+' || at(k) == '-')
                ++k;
            if (isDigit(at(k))) {
                i_ = k;
                while (isDigit(at(i_)))
                    ++i_;
            }
        }
    }

    const QByteArray& text_;
    const qsizetype n_;
    bool inComment_;
    qsizetype i_ = 0;
};

} // namespace

OracleSqlLexer::OracleSqlLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* OracleSqlLexer::language() const
{
    return "Oracle SQL";
}

QString OracleSqlLexer::description(int style) const
{
    switch (style) {
    case Default: return QStringLiteral("Default");
    case Comment: return QStringLiteral("Comment");
    case LineComment: return QStringLiteral("Line comment");
    case Number: return QStringLiteral("Number");
    case Keyword: return QStringLiteral("Keyword");
    case String: return QStringLiteral("String");
    case QuotedIdentifier: return QStringLiteral("Quoted identifier");
    case Operator: return QStringLiteral("Operator");
    default: return {};
    }
}

const char* OracleSqlLexer::wordCharacters() const
{
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$#";
}

QColor OracleSqlLexer::defaultColor(int style) const
{
    switch (style) {
    case Comment:
    case LineComment: return QColor(0x00, 0x80, 0x00);
    case Number: return QColor(0x00, 0x80, 0x80);
    case Keyword: return QColor(0x00, 0x00, 0xA0);
    case String: return QColor(0xA0, 0x00, 0x00);
    case QuotedIdentifier: return QColor(0x80, 0x00, 0x80);
    default: return QColor(Qt::black);
    }
}

QFont OracleSqlLexer::defaultFont(int style) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    if (style == Keyword)
        font.setBold(true);
    if (style == Comment || style == LineComment)
        font.setItalic(true);
    return font;
}

OracleSqlLexer::Restart OracleSqlLexer::restartAt(int start) const
{
    const QsciScintilla* ed = editor();
    const int line = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
    int position = static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    if (position == 0)
        return {0, false};
    const auto styleAt = [ed](int p) {
        return static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, p));
    };
    // The line end before is styled as what it stands in. A comment is read on from here (a
    // commented-out block may be long); a string from its opening, whose quote it needs.
    const int open = styleAt(position - 1);
    if (open == Comment)
        return {position, true};
    if (open != String)
        return {position, false};
    // Styles do not nest, so the first character of the run is read outside any construct.
    while (position > 0 && styleAt(position - 1) == String)
        --position;
    return {position, false};
}

void OracleSqlLexer::styleText(int start, int end)
{
    if (!editor())
        return;
    const Restart restart = restartAt(start);
    QByteArray text(end - restart.position + 1, '\0'); // the range comes back with a terminating NUL
    editor()->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, restart.position, end, text.data());
    text.chop(1);
    startStyling(restart.position);
    Scanner scanner(text, restart.inComment);
    while (!scanner.atEnd()) {
        const auto [length, style] = scanner.next();
        setStyling(static_cast<int>(length), style);
    }
}

} // namespace ui

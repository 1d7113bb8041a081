// Turns the lines of a deployment script into its statements: end lines, column-1 comments, declarations, substitution and conditional ranges.
#include "deployment/ScriptParser.h"

#include "platform/TrimText.h"

namespace deployment {

namespace {

// Only space and tab count; CR and LF are not blanks here.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

const QString kEndIf = QStringLiteral("#ENDIF");
const QString kPlSql = QStringLiteral("#PL/SQL#");

// The first 8 characters are compared upper-cased, so "#declare" is a declaration too.
bool isDeclaration(const QString& statement) {
    return statement.left(8).toUpper() == QStringLiteral("#DECLARE");
}

} // namespace

ScriptParser::ScriptParser(Condition condition, InstallationNames installationNames)
    : condition_(std::move(condition)), installationNames_(std::move(installationNames)) {}

bool ScriptParser::endsStatement(const QString& line) {
    // Only the "/" alone: a line such as "/* why */" inside a block opens a comment, and taking it
    // for an end would cut the block in two.
    return trimmed(line) == QStringLiteral("/");
}

std::optional<int> ScriptParser::unterminatedLine(const QStringList& lines) {
    // Scans backward for the last "/" line. afterLastEnd is the index just past it, or 0 when
    // there is none, so the whole script is then checked.
    qsizetype afterLastEnd = 0;
    for (qsizetype i = lines.size(); i > 0; --i) {
        if (endsStatement(lines[i - 1])) {
            afterLastEnd = i;
            break;
        }
    }
    std::optional<int> first;
    QString rest;
    for (qsizetype i = afterLastEnd; i < lines.size(); ++i) {
        const QString line = trimmed(lines[i]);
        // Blank lines and "--" lines after the last end do not count as content.
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        if (!first)
            first = static_cast<int>(i + 1);
        rest += line;
    }
    // The trailing text counts as a statement only when its trimmed non-comment lines, joined,
    // exceed 5 characters, the threshold complete uses for storing: "COMMIT" (6) counts, "NULL;"
    // (5) does not. The 1-based number of its first such line is returned.
    if (rest.size() > 5)
        return first;
    return std::nullopt;
}

bool ScriptParser::isDroppedComment(const QString& line) {
    return line.startsWith(QStringLiteral("--"));
}

QString ScriptParser::trimmed(const QString& text) {
    return platform::trimmed(text);
}

std::optional<ScriptVariable> ScriptParser::declaration(const QString& statement) {
    if (!isDeclaration(statement))
        return std::nullopt;
    // The keyword and the one character after it are skipped whatever that character is.
    QString rest = statement.mid(9, 200);
    qsizetype pos = 0;
    while (pos < rest.size() && isBlank(rest[pos]))
        ++pos;
    rest = rest.mid(pos);
    // The name ends at the first space (a tab does not end it); the rest becomes the value.
    const qsizetype blank = rest.indexOf(u' ');
    const QString name = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);
    if (name.isEmpty())
        return std::nullopt;
    QString value = rest;
    // With a double quote, the value lies between it and the next quote, or runs to the end when
    // unclosed; otherwise the untrimmed rest is the value. For example, `#DECLARE VAR_A "x y" z`
    // gives name VAR_A and value x y.
    if (const qsizetype open = rest.indexOf(u'"'); open >= 0) {
        const qsizetype close = rest.indexOf(u'"', open + 1);
        value = close < 0 ? rest.mid(open + 1) : rest.mid(open + 1, close - open - 1);
    }
    return ScriptVariable{name.toUpper(), value};
}

QString ScriptParser::substitute(const QString& statement, const std::vector<ScriptVariable>& variables) {
    // Nothing is replaced unless ":VAR_" occurs somewhere in the statement, even for a declared
    // name that does not start with VAR_.
    if (variables.empty() || !statement.contains(QStringLiteral(":VAR_")))
        return statement;
    QString text = statement;
    for (const ScriptVariable& variable : variables) {
        const QString reference = u':' + variable.name + u':';
        qsizetype pos = 0;
        for (;;) {
            const qsizetype found = text.indexOf(reference, pos, Qt::CaseInsensitive);
            if (found < 0)
                break;
            text.replace(found, reference.size(), variable.value);
            // The search resumes after the inserted value, so a value containing its own reference
            // cannot loop forever. Variables are replaced in declaration order.
            pos = found + variable.value.size();
        }
    }
    return text;
}

std::optional<ConditionalStatement> ScriptParser::conditional(const QString& statement) {
    if (statement.left(3).toUpper() != QStringLiteral("#IF"))
        return std::nullopt;
    ConditionalStatement result;
    result.negate = statement.left(6).toUpper() == QStringLiteral("#IFNOT");
    QString rest = statement.mid(result.negate ? 6 : 3);

    qsizetype run = 0;
    // The characters right after "#IF" or "#IFNOT", up to a space or CR, give how many statements
    // the verdict governs; anything not a number, including nothing, gives 1. For example, "#IF3"
    // covers this statement and the next two.
    while (run < rest.size() && rest[run] != u' ' && rest[run] != u'\r')
        ++run;
    bool ok = false;
    const int count = rest.left(run).toInt(&ok);
    result.count = ok ? count : 1;
    rest = rest.mid(run);

    const qsizetype endIf = rest.indexOf(kEndIf, 0, Qt::CaseInsensitive);
    if (endIf < 0)
        return result;
    result.condition = rest.left(endIf);
    // 8 skips the six characters of "#ENDIF" and the two after it before the rest is trimmed.
    result.statement = trimmed(rest.mid(endIf + 8));
    result.complete = true;
    return result;
}

std::optional<QString> ScriptParser::plSqlFileName(const QString& statement) {
    if (!statement.startsWith(kPlSql))
        return std::nullopt;
    return trimmed(statement.mid(kPlSql.size(), 100));
}

void ScriptParser::parse(const QStringList& lines, const Sink& sink) {
    // The state is reset so one parser can parse another script.
    variables_.clear();
    pendingCount_ = 0;
    verdict_ = false;
    QStringList buffer;
    for (const QString& line : lines) {
        // A "/" line closes the buffered statement, and "--" lines are dropped anywhere, even
        // inside a block. A sink returning false stops the parse, and lines after the last "/" are
        // never completed.
        if (endsStatement(line)) {
            if (!complete(buffer, sink))
                return;
            buffer.clear();
        } else if (!isDroppedComment(line)) {
            buffer.append(line);
        }
    }
}

std::vector<ScriptStatement> ScriptParser::storedStatements(const QStringList& lines) {
    std::vector<ScriptStatement> stored;
    parse(lines, [&stored](const ScriptStatement& statement) {
        if (statement.store)
            stored.push_back(statement);
        return true;
    });
    return stored;
}

bool ScriptParser::complete(const QStringList& buffer, const Sink& sink) {
    QString text;
    for (const QString& line : buffer)
        text += line + QStringLiteral("\r\n");
    // Installation names are applied to the raw text before declarations are read and variables
    // substituted.
    if (installationNames_)
        text = installationNames_(text);
    text = trimmed(text);

    bool goOn = true;
    if (const auto variable = declaration(text)) {
        variables_.push_back(*variable);
    } else if (!isDeclaration(text)) {
        text = substitute(text, variables_);
        if (const auto conditional = ScriptParser::conditional(text)) {
            // A new conditional replaces any range still pending.
            pendingCount_ = conditional->count;
            if (conditional->complete) {
                const bool verdict = condition_ ? condition_(conditional->condition) : false;
                verdict_ = conditional->negate ? !verdict : verdict;
                text = conditional->statement;
            } else {
                // Without "#ENDIF" there is no telling the condition from the statement.
                verdict_ = false;
                text.clear();
            }
        }
        // A pendingCount_ below 1 means no range covers the statement, so it counts as true. A
        // statement is stored only when true and longer than 5 characters.
        const bool verdict = pendingCount_ < 1 ? true : verdict_;
        goOn = sink(ScriptStatement{text, buffer, verdict && text.size() > 5});
    }
    // The count drops after every completed statement, declarations included. For example, "#IF2"
    // sets 2: this statement uses the verdict and the count falls to 1; the next one uses it too
    // and the count reaches 0.
    if (pendingCount_ > 0)
        --pendingCount_;
    return goOn;
}

} // namespace deployment

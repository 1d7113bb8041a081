// Turns the lines of a deployment script into its statements: end lines, column-1 comments, declarations, substitution and conditional ranges.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace deployment {

struct ScriptVariable {
    QString name;    // upper case
    QString value;   // as written
};

// One statement as the load meets it, whether or not it is to be stored.
struct ScriptStatement {
    QString text;              // after substitution and trimming: what a row would hold
    QStringList sourceLines;   // the statement's lines as they stood in the file
    bool store = false;        // its condition range lets it through and it is long enough
};

// The parts of a "#IF"/"#IFNOT" statement.
struct ConditionalStatement {
    bool negate = false;
    int count = 1;
    QString condition;   // untrimmed, as the server receives it
    QString statement;   // trimmed
    bool complete = false;   // false without "#ENDIF": there is neither a condition nor a statement
};

// One parser serves one load: the declared variables and the open condition range live in it.
class ScriptParser {
public:
    // Runs a condition against the database and answers its verdict (before any negation).
    using Condition = std::function<bool(const QString& condition)>;
    // Puts an installation's schema names into a statement; empty outside multi-installation mode.
    using InstallationNames = std::function<QString(const QString& statement)>;
    // Receives every completed statement in file order; false stops the load.
    using Sink = std::function<bool(const ScriptStatement& statement)>;

    explicit ScriptParser(Condition condition, InstallationNames installationNames = {});

    void parse(const QStringList& lines, const Sink& sink);
    // The statements a load would store, for callers that need no other step.
    std::vector<ScriptStatement> storedStatements(const QStringList& lines);

    const std::vector<ScriptVariable>& variables() const { return variables_; }

    // The line (counted from 1) where a statement begins that no "/" line ends: the text after
    // the last "/" line, without blank and comment lines, is longer than a statement that is
    // dropped anyway. None when every statement is ended.
    static std::optional<int> unterminatedLine(const QStringList& lines);
    // A line that is "/" alone (blanks and control characters around it allowed) ends the
    // statement before it.
    static bool endsStatement(const QString& line);
    // Only a "--" in the very first column drops the line; an indented one stays in its statement.
    static bool isDroppedComment(const QString& line);
    // Blanks and control characters removed at both ends.
    static QString trimmed(const QString& text);
    // The variable a "#DECLARE" statement declares; none when the text is no declaration or names nothing.
    static std::optional<ScriptVariable> declaration(const QString& statement);
    // Every ":NAME:" of a declared variable (any case) replaced by its value, when the text holds
    // ":VAR_". A value is never searched again, so one that holds its own reference stays as written.
    static QString substitute(const QString& statement, const std::vector<ScriptVariable>& variables);
    // The parts of a statement that begins "#IF" or "#IFNOT" (any case); none for other statements.
    static std::optional<ConditionalStatement> conditional(const QString& statement);
    // The file a "#PL/SQL#" statement names, as the script writes it; none for other statements.
    static std::optional<QString> plSqlFileName(const QString& statement);

private:
    // Returns false when the sink asked to stop.
    bool complete(const QStringList& buffer, const Sink& sink);

    Condition condition_;
    InstallationNames installationNames_;
    std::vector<ScriptVariable> variables_;
    int pendingCount_ = 0;
    bool verdict_ = false;
};

} // namespace deployment

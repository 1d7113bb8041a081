// The statement a worksheet runs: its editor text without leading blanks and comment lines, a DESC request as its query, its kind.
#include "sqltools/PreparedStatement.h"

#include "sqltools/WorkSheetQueries.h"
#include "workspace/ClosingSemicolon.h"

#include "access/SqlTokenizer.h"

namespace sqltools {

// Each line gets CR LF after it, so an empty list gives an empty text and any other text ends with
// a line break.
QString StatementPreparation::editorText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Example: "  \r\n-- c\r\n  select" skips two blanks and the line break (1 line), then the comment
// line (2 lines), then two blanks. That gives droppedLines 2, droppedColumns 2 and the text
// "select".
QString StatementPreparation::stripLeadingComments(const QString& text, int* droppedLines, int* droppedColumns) {
    qsizetype at = 0;
    int lines = 0;
    int columns = 0;
    const qsizetype size = text.size();
    for (;;) {
        while (at < size && (text[at] == u' ' || text[at] == u'\r' || text[at] == u'\n')) {
            if (text[at] == u'\r') {
                at += 2;   // the CR and the LF after it
                ++lines;
                columns = 0;
            } else if (text[at] == u'\n') {
                ++at;
                ++lines;
                columns = 0;
            } else {
                ++at;
                ++columns;
            }
        }
        if (!QStringView(text).mid(at).startsWith(u"--"))
            break;
        const qsizetype cr = text.indexOf(u'\r', at);
        // A comment line with no CR after it runs to the end of the text, leaving nothing.
        at = cr < 0 ? size : cr + 2;
        ++lines;
        columns = 0;
    }
    if (droppedLines)
        *droppedLines = lines;
    if (droppedColumns)
        *droppedColumns = columns;
    // Returns an empty string when everything was dropped.
    return at >= size ? QString() : text.mid(at);
}

bool StatementPreparation::isQueryText(const QString& text) {
    // The tokenizer skips the blanks and both kinds of comment before the first word.
    const std::vector<dbaccess::SqlToken> tokens = dbaccess::SqlTokenizer::tokenize(text);
    if (tokens.empty())
        return false;
    const dbaccess::SqlToken& first = tokens.front();
    return first.isWord(text, QLatin1StringView("SELECT")) || first.isWord(text, QLatin1StringView("WITH"))
        || first.isSymbol(text, u'(');
}

PreparedStatement StatementPreparation::prepare(const QString& editorText) {
    PreparedStatement statement;
    statement.text = workspace::withoutClosingSemicolon(
        stripLeadingComments(editorText, &statement.droppedLines, &statement.droppedColumns));
    if (statement.text.isEmpty())
        return statement;
    // The first six characters, upper-cased, serve both the DESC test and the UPDATE, DELETE and
    // INSERT tests, so their case does not matter.
    const QString head = statement.text.left(6).toUpper();
    if (head.startsWith(QStringLiteral("DESC"))) {
        // Skips "DESC" and the one character after it and takes up to 200 characters as the name.
        // Example: "desc scott.emp" gives owner SCOTT and table EMP.
        QString name = statement.text.mid(5, 200);
        // Left-trimmed as the class library trims: blanks and control characters.
        qsizetype start = 0;
        while (start < name.size() && name[start].unicode() <= u' ')
            ++start;
        name = name.mid(start).toUpper();
        // Only the rest of the request's first line names the table.
        const qsizetype lineEnd = name.indexOf(QStringLiteral("\r\n"));
        if (lineEnd >= 0)
            name.truncate(lineEnd);
        statement.desc = true;
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0) {
            statement.descOwner = name.left(dot);
            statement.descTable = name.mid(dot + 1);
        } else {
            statement.descTable = name;
        }
        // Whether the column query takes an owner variable follows from whether a dot was found.
        statement.text = queries::describeTable(dot >= 0).join(QStringLiteral("\n"));
        return statement;
    }
    // The kind flags are set only for non-DESC statements; a DESC request leaves all four false.
    statement.lSelect = isQueryText(statement.text);
    statement.lUpdate = head == QStringLiteral("UPDATE");
    statement.lDelete = head == QStringLiteral("DELETE");
    statement.lInsert = head == QStringLiteral("INSERT");
    return statement;
}

} // namespace sqltools

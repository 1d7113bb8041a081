// The statement a worksheet runs: its editor text without leading blanks and comment lines, a DESC request as its query, its kind.
#pragma once

#include <QString>
#include <QStringList>

namespace sqltools {

struct PreparedStatement {
    // What Execute runs; empty when the text held nothing but blanks, line breaks and "--" lines.
    QString text;
    // Where `text` starts in the editor text: the lines above it and, on its first line, the
    // blanks before it. The server's error places count from the statement's start.
    int droppedLines = 0;
    int droppedColumns = 0;

    // A DESC request: the table (and its owner when one was given) whose columns it lists;
    // `text` is then the query over ALL_TAB_COLUMNS, with the variables :tabela and :owner.
    bool desc = false;
    QString descOwner;
    QString descTable;

    // Kind: a query (see `isQueryText`); the others from the statement's first six characters.
    bool lSelect = false;
    bool lUpdate = false;
    bool lDelete = false;
    bool lInsert = false;

    // A DESC request or a query opens into the grid; everything else is executed.
    bool isQuery() const { return desc || lSelect; }
    // The result can be edited when the query mentions ROWID anywhere.
    bool editable() const { return isQuery() && text.toUpper().contains(QStringLiteral("ROWID")); }
};

class StatementPreparation {
public:
    // `editorText` is the editor's lines each followed by CR LF.
    static PreparedStatement prepare(const QString& editorText);

    // Drops, again and again, the leading blanks and line breaks (a CR with the character after
    // it) and a leading "--" line; tabs and other characters stay.
    static QString stripLeadingComments(const QString& text, int* droppedLines = nullptr, int* droppedColumns = nullptr);

    // A query: its first word, after blanks and comments, is SELECT or WITH, or it begins with
    // "(" (a parenthesised query, perhaps of a set operation).
    static bool isQueryText(const QString& text);

    // The editor's lines, each followed by CR LF, as the statement text is taken.
    static QString editorText(const QStringList& lines);
};

} // namespace sqltools

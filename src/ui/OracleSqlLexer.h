// Highlighting of Oracle SQL and PL/SQL for the code editor: keywords, strings, comments, numbers.
#pragma once

#include <Qsci/qscilexercustom.h>

namespace ui {

// SQL statements and PL/SQL blocks share one text in the editors (a script holds both), so one
// lexer with one keyword list serves both languages.
class OracleSqlLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style {
        Default = 0,
        Comment = 1,     // /* ... */, may span lines
        LineComment = 2, // -- to the end of the line
        Number = 3,
        Keyword = 4,
        String = 5,      // '...', N'...', q'[...]', may span lines
        QuotedIdentifier = 6,
        Operator = 7,
    };

    explicit OracleSqlLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    const char* wordCharacters() const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;

    void styleText(int start, int end) override;

private:
    struct Restart {
        int position;
        bool inComment;
    };
    // Where styling that was asked from `start` begins, so that a string or comment that runs
    // into it from a line above is known.
    Restart restartAt(int start) const;
};

} // namespace ui

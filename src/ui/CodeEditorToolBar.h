// The tool bar bound to a code editor: font size, undo, copy, cut, paste, select all, find, replace.
#pragma once

#include <QFlags>
#include <QString>
#include <QToolBar>

class QAction;
class QComboBox;

namespace platform {
class Dialogs;
}

namespace ui {

class CodeEditor;

// Each window chooses the commands its bar offers (a viewer's bar has no undo, cut, paste or
// replace). Find and replace ask for their texts through the dialogs seam; Find remembers its
// text, so that F3 finds the next place without asking.
class CodeEditorToolBar : public QToolBar {
    Q_OBJECT
public:
    enum class Command : unsigned {
        FontSize = 1u << 0,
        Undo = 1u << 1,
        Copy = 1u << 2,
        Cut = 1u << 3,
        Paste = 1u << 4,
        SelectAll = 1u << 5,
        Find = 1u << 6,
        Replace = 1u << 7,
    };
    Q_DECLARE_FLAGS(Commands, Command)

    CodeEditorToolBar(CodeEditor& editor, platform::Dialogs& dialogs,
                      Commands commands = {Command::FontSize, Command::Undo, Command::Copy,
                                           Command::Cut, Command::Paste, Command::SelectAll,
                                           Command::Find, Command::Replace},
                      QWidget* parent = nullptr);

    // The command's action, or null when the bar does not offer it (the font size is a box).
    QAction* action(Command command) const;
    // Null when the bar does not offer the font size.
    QComboBox* fontSizeBox() const { return cbFontSize_; }

    void findClick();
    void findNextClick();
    void replaceClick();

private:
    QAction* addCommand(Command command, const QString& icon, const QString& text);
    void fontSizeChosen(const QString& text);
    void notFound(const QString& caption, const QString& what);
    void updateCommands();

    CodeEditor& editor_;
    platform::Dialogs& dialogs_;
    Commands commands_;
    QComboBox* cbFontSize_ = nullptr;
    QAction* acUndo_ = nullptr;
    QAction* acCopy_ = nullptr;
    QAction* acCut_ = nullptr;
    QAction* acPaste_ = nullptr;
    QAction* acSelectAll_ = nullptr;
    QAction* acFind_ = nullptr;
    QAction* acFindNext_ = nullptr;
    QAction* acReplace_ = nullptr;
    QString lastFind_;
    QString lastReplacement_;
};

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::CodeEditorToolBar::Commands)

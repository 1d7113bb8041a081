// Find and replace in a code editor: a small tool window that Ctrl+F (or Ctrl+H) opens on any
// editor of the program, and whose last search F3 repeats.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class CodeEditor;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindReplaceDialog(CodeEditor& editor);

    QLineEdit* edFind;
    QLineEdit* edReplace;
    QPushButton* btFindNext;
    QPushButton* btReplace;
    QPushButton* btReplaceAll;
    QLabel* laResult;

    // Starts a search with the editor's selection (a single line of it) as the text to find.
    void start();
    // The next place of the text; says so when there is none.
    bool findNext();
    // Replaces the selection when it is the text to find, then finds the next one.
    void replaceOne();
    int replaceEverywhere();

private:
    QPointer<CodeEditor> editor_;
};

} // namespace ui

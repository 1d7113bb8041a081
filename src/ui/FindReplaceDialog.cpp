// Find and replace in a code editor.
#include "ui/FindReplaceDialog.h"

#include "ui/CodeEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

// The editor as parent with Qt::Tool keeps the window above its editor and deletes it with it;
// editor_ is a QPointer, so each command checks it before using the editor.
FindReplaceDialog::FindReplaceDialog(CodeEditor& editor) : QDialog(&editor, Qt::Tool), editor_(&editor) {
    setObjectName(QStringLiteral("FindReplaceDialog"));
    setWindowTitle(QStringLiteral("Find and replace"));
    edFind = new QLineEdit(this);
    edReplace = new QLineEdit(this);
    btFindNext = new QPushButton(QStringLiteral("Find next (F3)"), this);
    btReplace = new QPushButton(QStringLiteral("Replace"), this);
    btReplaceAll = new QPushButton(QStringLiteral("Replace all"), this);
    laResult = new QLabel(this);
    // Enter in either field presses Find next.
    btFindNext->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Find:"), this), 0, 0);
    grid->addWidget(edFind, 0, 1);
    grid->addWidget(btFindNext, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Replace with:"), this), 1, 0);
    grid->addWidget(edReplace, 1, 1);
    grid->addWidget(btReplace, 1, 2);
    grid->addWidget(laResult, 2, 0, 1, 2);
    grid->addWidget(btReplaceAll, 2, 2);

    connect(btFindNext, &QPushButton::clicked, this, [this] { findNext(); });
    connect(btReplace, &QPushButton::clicked, this, [this] { replaceOne(); });
    connect(btReplaceAll, &QPushButton::clicked, this, [this] { replaceEverywhere(); });
}

void FindReplaceDialog::start() {
    if (editor_) {
        const QString selected = editor_->selectionText();
        // A selection across lines is not taken; the earlier search text stays.
        if (!selected.isEmpty() && !selected.contains(u'\n'))
            edFind->setText(selected);
        // A read-only viewer can be searched, not changed.
        const bool writable = !editor_->isReadOnly();
        edReplace->setEnabled(writable);
        btReplace->setEnabled(writable);
        btReplaceAll->setEnabled(writable);
    }
    // Clears the message of the previous search.
    laResult->clear();
    // Selecting the search text lets typing replace it at once.
    edFind->selectAll();
    edFind->setFocus();
}

bool FindReplaceDialog::findNext() {
    // With an empty search text nothing happens and the message stays as it was.
    if (!editor_ || edFind->text().isEmpty())
        return false;
    const bool found = editor_->findText(edFind->text());
    // An empty message on success clears an earlier "not found".
    laResult->setText(found ? QString() : QStringLiteral("\"%1\" was not found.").arg(edFind->text()));
    return found;
}

void FindReplaceDialog::replaceOne() {
    if (!editor_ || editor_->isReadOnly() || edFind->text().isEmpty())
        return;
    // Replaces only when the selection is the match a previous find left, compared without case:
    // with "abc" to find, a selected "ABC" is replaced; with nothing selected, the first press
    // only finds.
    if (editor_->selectionText().compare(edFind->text(), Qt::CaseInsensitive) == 0)
        editor_->insertAtCaret(edReplace->text());
    findNext();
}

int FindReplaceDialog::replaceEverywhere() {
    if (!editor_ || editor_->isReadOnly())
        return 0;
    const int count = editor_->replaceAll(edFind->text(), edReplace->text());
    // The count the editor reports is shown, as "3 replaced.".
    laResult->setText(QStringLiteral("%1 replaced.").arg(count));
    return count;
}

} // namespace ui

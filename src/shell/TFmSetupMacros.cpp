// The settings editor's page of the macro file: the shortcut grid, the pop-up macro grid with its text, read and written as the file.
#include "shell/TFmSetup.h"

#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "ui/WindowMessages.h"
#include "workspace/MacroFile.h"
#include "workspace/Workspace.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Builds a one-column grid with a fixed-width row header whose sections the user can drag. Each
// drag is reverted by restoreSections and carried out as a data move instead. Only single,
// whole-row selection is allowed.
QTableWidget* macroGrid(QWidget* parent, const char* name, int fixedWidth) {
    auto* grid = new QTableWidget(0, 1, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->verticalHeader()->setFixedWidth(fixedWidth);
    grid->verticalHeader()->setSectionsMovable(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// A cell that has never been written has no item, so this returns an empty string instead of
// dereferencing null.
QString cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The first write to a cell creates the item, and QTableWidget takes ownership of it. Later writes
// change only the text, so any other item properties stay at that position.
void setCell(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item)
        grid->setItem(row, column, new QTableWidgetItem(text));
    else
        item->setText(text);
}

// Moves row `from` to `to` in the grid's data; the rows between shift by one.
void moveRow(QTableWidget* grid, int from, int to) {
    // Copies every cell's text into a list of rows, reorders that list and writes the texts back.
    // For example, rows A,B,C with from=0 and to=2 become B,C,A. Both indexes must be valid rows,
    // because QList::move requires it.
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << cell(grid, r, c);
        rows << cells;
    }
    rows.move(from, to);
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            setCell(grid, r, c, rows[r][c]);
}

// The header keeps the logical order: a dragged row moves the data, not the section.
void restoreSections(QTableWidget* grid, int oldVisual, int newVisual) {
    // The blocker stops this corrective moveSection from emitting sectionMoved again, which would
    // re-enter the handler and undo the move in a loop. For example, a drag from visual 2 to 0 is
    // put back with moveSection(0, 2).
    const QSignalBlocker blocker(grid->verticalHeader());
    grid->verticalHeader()->moveSection(newVisual, oldVisual);
}

} // namespace

// Builds a stacked pair of pages, the two-column shortcut grid and the pop-up caption grid beside
// its text editor, over a shared bottom bar. The text in laStat decides which grid the New and
// Delete buttons act on.
QWidget* TFmSetup::buildMacroPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSM"));
    auto* layout = new QVBoxLayout(page);
    pcSM = new QStackedWidget(page);
    pcSM->setObjectName(QStringLiteral("pcSM"));

    tab1Short = new QWidget(pcSM);
    tab1Short->setObjectName(QStringLiteral("tab1Short"));
    auto* shortLayout = new QVBoxLayout(tab1Short);
    sgMacro = macroGrid(tab1Short, "sgMacro", 18);
    // macroGrid creates one column; the shortcut grid needs a second column for the value.
    sgMacro->setColumnCount(2);
    sgMacro->setColumnWidth(0, 51);
    sgMacro->setColumnWidth(1, 571);
    shortLayout->addWidget(sgMacro);
    pcSM->addWidget(tab1Short);

    Tab1Macro = new QWidget(pcSM);
    Tab1Macro->setObjectName(QStringLiteral("Tab1Macro"));
    auto* macroLayout = new QHBoxLayout(Tab1Macro);
    sgMC = macroGrid(Tab1Macro, "sgMC", 17);
    sgMC->setColumnWidth(0, 127);
    // The width is the header plus the column plus 24, which comes to 17 + 127 + 24 = 168 pixels.
    sgMC->setFixedWidth(17 + 127 + 24);
    meMacro = new QPlainTextEdit(Tab1Macro);
    meMacro->setObjectName(QStringLiteral("meMacro"));
    meMacro->setLineWrapMode(QPlainTextEdit::NoWrap);
    macroLayout->addWidget(sgMC);
    macroLayout->addWidget(meMacro, 1);
    pcSM->addWidget(Tab1Macro);
    layout->addWidget(pcSM, 1);

    auto* bottom = new QHBoxLayout;
    laShortFile = new QLabel(QStringLiteral("File:"), page);
    laShortFile->setObjectName(QStringLiteral("laShortFile"));
    edShortFile = new QLineEdit(page);
    edShortFile->setObjectName(QStringLiteral("edShortFile"));
    btRead = new QPushButton(QStringLiteral("Read"), page);
    btRead->setObjectName(QStringLiteral("btRead"));
    btRead->setAutoDefault(false);
    const auto speed = [page](const char* name, const QString& text, const QString& hint) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(hint);
        return button;
    };
    spNew = speed("spNew", QStringLiteral("New"), QStringLiteral("New Macro"));
    spDelete = speed("spDelete", QStringLiteral("Delete"), QStringLiteral("Delete Macro"));
    spSave = speed("spSave", QStringLiteral("Save"), QStringLiteral("Save"));
    laStat = new QLabel(page);
    laStat->setObjectName(QStringLiteral("laStat"));
    // Besides being shown in red, this label's text selects the grid that spNewClick and
    // spDeleteClick work on.
    laStat->setStyleSheet(QStringLiteral("color: red"));
    for (QWidget* w : std::initializer_list<QWidget*>{laShortFile, edShortFile, btRead, spNew, spDelete, spSave, laStat})
        bottom->addWidget(w);
    bottom->addStretch();
    layout->addLayout(bottom);

    connect(btRead, &QPushButton::clicked, this, &TFmSetup::btReadClick);
    connect(spNew, &QToolButton::clicked, this, &TFmSetup::spNewClick);
    connect(spDelete, &QToolButton::clicked, this, &TFmSetup::spDeleteClick);
    connect(spSave, &QToolButton::clicked, this, &TFmSetup::spSaveClick);
    // Both a change of current row and an edit of the caption refresh the editor. Clearing a
    // caption therefore blanks the editor, because sgMCDrawCell shows a body only under a
    // non-empty caption.
    connect(sgMC, &QTableWidget::currentCellChanged, this, &TFmSetup::sgMCDrawCell);
    connect(sgMC, &QTableWidget::cellChanged, this, &TFmSetup::sgMCDrawCell);
    connect(meMacro, &QPlainTextEdit::textChanged, this, &TFmSetup::meMacroChange);
    // The header is restored before the data moves, so visual and logical order agree again and
    // the indexes passed along are real data rows.
    connect(sgMC->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        restoreSections(sgMC, oldVisual, newVisual);
        sgMCRowMoved(oldVisual, newVisual);
    });
    connect(sgMacro->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        restoreSections(sgMacro, oldVisual, newVisual);
        sgMacroRowMoved(oldVisual, newVisual);
    });
    return page;
}

QString TFmSetup::macroFilePath() const {
    // Converts the path typed in edShortFile to a local path, passing the program folder as the
    // base.
    return platform::WindowsPath::fromEnvironment().toLocal(edShortFile->text(), platform::ProgramFolder::path());
}

// Both grids keep their rows when the file is missing or unreadable; only the header labels and
// the editor are refreshed. On a successful read, the file's encoding is remembered for
// spSaveClick and currMacroFile takes the typed name.
void TFmSetup::btReadClick() {
    sgMacro->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("ShortCut Value")});
    sgMC->setHorizontalHeaderLabels({QStringLiteral("PopUp Text")});
    currMemo->clear();
    const QString path = macroFilePath();
    if (QFileInfo(path).isFile()) {
        if (const auto content = platform::TextFile::read(path)) {
            currMemo->setPlainText(content->lines.join(u'\n'));
            macroFileEncoding_ = content->encoding;
            main_.currMacroFile = edShortFile->text();
            QList<workspace::MacroEntry> shortcuts;
            QList<workspace::MacroEntry> popUps;
            // Every entry whose kind is not Shortcut is treated as a pop-up.
            for (const workspace::MacroEntry& entry : workspace::MacroFile::parse(content->lines))
                (entry.kind == workspace::MacroEntry::Kind::Shortcut ? shortcuts : popUps) << entry;
            // A kind without entries in the file keeps the rows it has.
            if (!shortcuts.isEmpty()) {
                // Signals are blocked while rows are filled, so handlers do not run against a
                // half-filled grid.
                const QSignalBlocker blocker(sgMacro);
                sgMacro->setRowCount(static_cast<int>(shortcuts.size()));
                for (int r = 0; r < shortcuts.size(); ++r) {
                    setCell(sgMacro, r, 0, shortcuts[r].key);
                    setCell(sgMacro, r, 1, shortcuts[r].body);
                }
            }
            if (!popUps.isEmpty()) {
                const QSignalBlocker blocker(sgMC);
                sgMC->setRowCount(static_cast<int>(popUps.size()));
                // lPopMemo runs parallel to sgMC: entry r is the body of row r. This fill,
                // spNewClick, spDeleteClick and sgMCRowMoved all keep the two the same length and
                // order.
                lPopMemo.clear();
                for (int r = 0; r < popUps.size(); ++r) {
                    setCell(sgMC, r, 0, popUps[r].caption);
                    lPopMemo << popUps[r].body;
                }
            }
        }
    }
    // currMemo holds the file text only while it is parsed and is left empty afterwards.
    currMemo->clear();
    // The fill above ran with sgMC's signals blocked, so the editor is brought in line with the
    // current row here.
    sgMCDrawCell();
}

void TFmSetup::mmShortCutsClick() {
    pcSetup->setCurrentWidget(TabSM);
    laStat->setText(nizShortcuts);
    pcSM->setCurrentWidget(tab1Short);
}

void TFmSetup::mmMacrosPopUpClick() {
    pcSetup->setCurrentWidget(TabSM);
    laStat->setText(nizMacro);
    pcSM->setCurrentWidget(Tab1Macro);
}

void TFmSetup::spNewClick() {
    // Any laStat text other than nizShortcuts, including empty, means the pop-up grid.
    if (laStat->text() == nizShortcuts) {
        sgMacro->setRowCount(sgMacro->rowCount() + 1);
        sgMacro->setCurrentCell(sgMacro->rowCount() - 1, 0);
        return;
    }
    {
        // The row and its empty body are added together under the blocker, so no handler sees the
        // grid one row ahead of lPopMemo.
        const QSignalBlocker blocker(sgMC);
        sgMC->setRowCount(sgMC->rowCount() + 1);
        lPopMemo << QString();
    }
    // This runs after unblocking, so currentCellChanged fires and sgMCDrawCell sees the new row.
    // Clearing the editor then stores an empty body for it through meMacroChange.
    sgMC->setCurrentCell(sgMC->rowCount() - 1, 0);
    meMacro->clear();
}

void TFmSetup::spDeleteClick() {
    if (laStat->text() == nizShortcuts) {
        const int row = sgMacro->currentRow();
        // The shortcut grid always keeps at least one row, while the pop-up grid may be emptied.
        if (sgMacro->rowCount() > 1 && row >= 0)
            sgMacro->removeRow(row);
        return;
    }
    const int row = sgMC->currentRow();
    if (row < 0 || row >= sgMC->rowCount())
        return;
    {
        const QSignalBlocker blocker(sgMC);
        // Removing the row and its body at the same index under the blocker keeps lPopMemo
        // parallel to sgMC.
        sgMC->removeRow(row);
        lPopMemo.removeAt(row);
    }
    sgMCDrawCell();
}

void TFmSetup::sgMCDrawCell() {
    const int row = sgMC->currentRow();
    // A row with an empty caption shows an empty editor even if lPopMemo holds a body for it.
    const QString body = row >= 0 && row < lPopMemo.size() && !cell(sgMC, row, 0).isEmpty() ? lPopMemo[row] : QString();
    QString shown = body;
    // Bodies are stored with CRLF and shown with LF. For example, "a\r\nb" is shown as "a\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Skipping equal text avoids a textChanged signal, which would call meMacroChange needlessly.
    if (shown == meMacro->toPlainText())
        return;
    // The flag makes meMacroChange ignore the textChanged signal that setPlainText raises, so
    // showing a body never writes it back.
    showingMacro_ = true;
    meMacro->setPlainText(shown);
    showingMacro_ = false;
}

void TFmSetup::meMacroChange() {
    const int row = sgMC->currentRow();
    if (showingMacro_ || row < 0 || row >= lPopMemo.size())
        return;
    // Converts back to CRLF, so "a\nb" is stored as "a\r\nb". This keeps lPopMemo in the form that
    // sgMCDrawCell expects and that is saved.
    lPopMemo[row] = meMacro->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void TFmSetup::sgMCRowMoved(int fromIndex, int toIndex) {
    {
        const QSignalBlocker blocker(sgMC);
        // The blocker keeps the cellChanged signals from moveRow's writes from redrawing the
        // editor while lPopMemo still has the old order.
        moveRow(sgMC, fromIndex, toIndex);
    }
    // lPopMemo moves only when both indexes exist in it, so a shorter list is left unchanged.
    if (fromIndex < lPopMemo.size() && toIndex < lPopMemo.size())
        lPopMemo.move(fromIndex, toIndex);
    sgMC->setCurrentCell(toIndex, 0);
    sgMCDrawCell();
}

void TFmSetup::sgMacroRowMoved(int fromIndex, int toIndex) {
    moveRow(sgMacro, fromIndex, toIndex);
    sgMacro->setCurrentCell(toIndex, 0);
}

// Every grid row is written, including empty ones. Shortcut entries keep MacroEntry's default
// kind, and a pop-up row with no body in lPopMemo is saved with an empty body.
void TFmSetup::spSaveClick() {
    QList<workspace::MacroEntry> shortcuts;
    for (int r = 0; r < sgMacro->rowCount(); ++r) {
        workspace::MacroEntry entry;
        entry.key = cell(sgMacro, r, 0);
        entry.body = cell(sgMacro, r, 1);
        shortcuts << entry;
    }
    QList<workspace::MacroEntry> popUps;
    for (int r = 0; r < sgMC->rowCount(); ++r) {
        workspace::MacroEntry entry;
        entry.kind = workspace::MacroEntry::Kind::PopUp;
        entry.caption = cell(sgMC, r, 0);
        entry.body = r < lPopMemo.size() ? lPopMemo[r] : QString();
        popUps << entry;
    }
    const QStringList lines = workspace::MacroFile::lines(shortcuts, popUps);
    // currMemo is left showing the lines that are about to be written.
    currMemo->setPlainText(lines.join(u'\n'));
    const platform::TextEncoding encoding =
        platform::TextFile::encodingToHold(lines.join(QStringLiteral("\r\n")), macroFileEncoding_);
    if (!platform::TextFile::write(macroFilePath(), lines, encoding)) {
        // On failure the remembered encoding and currMacroFile stay as they were.
        ui::showError(main_.dialogs(), nizMcrErr + edShortFile->text() + QStringLiteral(" !"));
        return;
    }
    macroFileEncoding_ = encoding;
    main_.currMacroFile = edShortFile->text();
    ui::showMessage(main_.dialogs(), nizMcrOK);
}

} // namespace shell

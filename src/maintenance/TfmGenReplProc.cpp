// The replace-procedure generator's window: layout, key lookup, the lists in the grid, the edit and block files.
#include "maintenance/TfmGenReplProc.h"

#include "access/OracleError.h"
#include "access/OracleName.h"
#include "maintenance/ReplaceDictionary.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "ui/EditRules.h"
#include "ui/NamedWidgets.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace maintenance {

using ui::named;

namespace {

// A named line edit whose text ui::forceUpperCase keeps in upper case. It is used for the owner,
// table, field, key, type, length and filter edits.
QLineEdit* upperEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QLineEdit(parent), name);
    ui::forceUpperCase(edit);
    return edit;
}

// Buttons are built with autoDefault off, so Enter in a line edit presses none of them.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

// Extensions passed to ReplaceProcedure::fileName: kEditFile names the table's edit file, and
// kBlockFile the file that receives the generated block.
const QString kEditFile = QStringLiteral("rpl");
const QString kBlockFile = QStringLiteral("sql");

} // namespace

TfmGenReplProc::TfmGenReplProc(workspace::Workspace& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("fmGenReplProc"));
    // Qt::Window makes this widget a top-level window even when it has a parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("fmGenReplProc"));
    resize(760, 520);

    auto* layout = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    sgTab = named(new QTableWidget(0, 3, this), "sgTab");
    sgTab->setColumnWidth(0, 156);
    sgTab->setColumnWidth(1, 174);
    sgTab->setColumnWidth(2, 152);
    sgTab->verticalHeader()->hide();
    upper->addWidget(sgTab, 1);
    auto* right = named(new QWidget(this), "paRight");
    buildRight(right);
    upper->addWidget(right);
    layout->addLayout(upper, 1);
    auto* bottom = named(new QWidget(this), "paBottom");
    buildBottom(bottom);
    layout->addWidget(bottom);
    // Needs spInsert, spDelete and spSaveInsert, so it comes after buildRight has created them. It
    // puts the grid in row selection without editing.
    setInserting(false);

    // FormCreate comes last because it touches the captions, edLastnik, the hidden list and the
    // grid.
    FormCreate();
}

TfmGenReplProc::~TfmGenReplProc() = default;

void TfmGenReplProc::buildBottom(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    laLastniki = named(new QLabel(QStringLiteral("Owners:"), panel), "laLastniki");
    edLastniki = upperEdit(panel, "edLastniki");
    laTabela = named(new QLabel(QStringLiteral("Table:"), panel), "laTabela");
    edTabela = upperEdit(panel, "edTabela");
    laPolje = named(new QLabel(QStringLiteral("Field:"), panel), "laPolje");
    edPolje = upperEdit(panel, "edPolje");
    btRefresh = ui::toolButton(panel, "btRefresh", QStyle::SP_BrowserReload, QStringLiteral("Refresh"));
    laLastnik = named(new QLabel(QStringLiteral("Owner:"), panel), "laLastnik");
    edLastnik = upperEdit(panel, "edLastnik");
    laPK = named(new QLabel(QStringLiteral("PK:"), panel), "laPK");
    edPK = upperEdit(panel, "edPK");
    laType = named(new QLabel(QStringLiteral("Type:"), panel), "laType");
    edType = upperEdit(panel, "edType");
    laLength = named(new QLabel(QStringLiteral("Length:"), panel), "laLength");
    edLength = upperEdit(panel, "edLength");
    btExit = button(panel, "btExit", QStringLiteral("Exit"));

    grid->addWidget(laLastniki, 0, 0);
    grid->addWidget(edLastniki, 0, 1, 1, 5);
    grid->addWidget(laTabela, 1, 0);
    grid->addWidget(edTabela, 1, 1);
    grid->addWidget(laPolje, 1, 2);
    grid->addWidget(edPolje, 1, 3);
    grid->addWidget(btRefresh, 1, 4);
    grid->addWidget(laLastnik, 2, 0);
    grid->addWidget(edLastnik, 2, 1);
    grid->addWidget(laPK, 2, 2);
    grid->addWidget(edPK, 2, 3);
    grid->addWidget(laType, 3, 0);
    grid->addWidget(edType, 3, 1);
    grid->addWidget(laLength, 3, 2);
    grid->addWidget(edLength, 3, 3);
    grid->addWidget(btExit, 3, 5);

    // textChanged fires on every keystroke and every programmatic change, each time clearing the
    // field, key and list. The table's edit file is read only when edTabela loses focus.
    connect(edTabela, &QLineEdit::textChanged, this, &TfmGenReplProc::edTabelaChange);
    // QLineEdit has no focus signals, so the focus events of these two edits reach the window
    // through eventFilter.
    edTabela->installEventFilter(this);
    edPolje->installEventFilter(this);
    connect(btRefresh, &QToolButton::clicked, this, &TfmGenReplProc::btRefreshClick);
    connect(btExit, &QPushButton::clicked, this, &TfmGenReplProc::btExitClick);
}

void TfmGenReplProc::buildRight(QWidget* panel) {
    panel->setFixedWidth(230);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    laOldNiz = named(new QLabel(QStringLiteral("Old :"), panel), "laOldNiz");
    edOldNiz = named(new QLineEdit(QStringLiteral("AAAAA"), panel), "edOldNiz");
    laNewNiz = named(new QLabel(QStringLiteral("New:"), panel), "laNewNiz");
    // edOldNiz and edNewNiz go to lists.blockLines as the old and new values when the block is
    // prepared.
    edNewNiz = named(new QLineEdit(QStringLiteral("BBBBB"), panel), "edNewNiz");
    spDelete = button(panel, "spDelete", QStringLiteral("Delete"));
    spSave = button(panel, "spSave", QStringLiteral("Save"));
    spInsert = button(panel, "spInsert", QStringLiteral("Insert"));
    spSaveInsert = button(panel, "spSaveInsert", QStringLiteral("Save Insert"));
    btPripraviProc = button(panel, "btPripraviProc", QStringLiteral("&Prepare procedure"));
    laFilter = named(new QLabel(QStringLiteral("Similar columns:"), panel), "laFilter");
    edFilter = upperEdit(panel, "edFilter");
    // The filter starts at "%", and spPrenosClick resets it to the same text after a transfer.
    edFilter->setText(QStringLiteral("%"));
    btDodat = ui::toolButton(panel, "btDodat", QStyle::SP_FileDialogContentsView, QStringLiteral("Similar columns"));
    cbDodatno = named(new QListWidget(panel), "cbDodatno");
    spPrenos = button(panel, "spPrenos", QStringLiteral("Transfer"));

    auto* values = new QGridLayout;
    values->addWidget(laOldNiz, 0, 0);
    values->addWidget(edOldNiz, 0, 1);
    values->addWidget(laNewNiz, 1, 0);
    values->addWidget(edNewNiz, 1, 1);
    column->addLayout(values);
    auto* edits = new QGridLayout;
    edits->addWidget(spDelete, 0, 0);
    edits->addWidget(spSave, 0, 1);
    edits->addWidget(spInsert, 1, 0);
    edits->addWidget(spSaveInsert, 1, 1);
    column->addLayout(edits);
    column->addWidget(btPripraviProc);
    column->addWidget(laFilter);
    auto* search = new QHBoxLayout;
    search->addWidget(edFilter);
    search->addWidget(btDodat);
    column->addLayout(search);
    column->addWidget(cbDodatno, 1);
    column->addWidget(spPrenos);
    column->addStretch();

    connect(spDelete, &QPushButton::clicked, this, &TfmGenReplProc::spDeleteClick);
    connect(spSave, &QPushButton::clicked, this, &TfmGenReplProc::spSaveClick);
    connect(spInsert, &QPushButton::clicked, this, &TfmGenReplProc::spInsertClick);
    connect(spSaveInsert, &QPushButton::clicked, this, &TfmGenReplProc::spSaveInsertClick);
    connect(btPripraviProc, &QPushButton::clicked, this, &TfmGenReplProc::btPripraviProcClick);
    connect(btDodat, &QToolButton::clicked, this, &TfmGenReplProc::btDodatClick);
    connect(spPrenos, &QPushButton::clicked, this, &TfmGenReplProc::spPrenosClick);
}

void TfmGenReplProc::FormCreate() {
    setCaptions();
    edLastnik->setText(main_.currOwner);
    // Clears the tool button's text, leaving only what ui::toolButton gave it to show.
    btDodat->setText(QString());
    // The similar-columns list and its Transfer button stay hidden until btDodatClick finds at
    // least one column.
    cbDodatno->hide();
    spPrenos->hide();
    showList();
}

// Focus leaving the table edit reads the key column and the table's edit file. Focus entering the
// field edit fills the key column if it is still empty. The event always goes on to
// QWidget::eventFilter and is never swallowed.
bool TfmGenReplProc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edTabela && event->type() == QEvent::FocusOut)
        edTabelaExit();
    if (watched == edPolje && event->type() == QEvent::FocusIn)
        edPoljeEnter();
    return QWidget::eventFilter(watched, event);
}

// Bundles owner, table, type and length from the edits for lists.refresh and lists.similar.
ReplaceKey TfmGenReplProc::key() const {
    return {edLastnik->text(), edTabela->text(), edType->text(), edLength->text()};
}

// Combines the single owner with the text of the owners edit; ReplaceProcedure::ownerList decides
// how.
QString TfmGenReplProc::ownerList() const {
    return ReplaceProcedure::ownerList(edLastnik->text(), edLastniki->text());
}

void TfmGenReplProc::readKeyColumn() {
    // A field already typed or found is never looked up again, so the lookup runs at most once per
    // table change.
    if (!edPolje->text().isEmpty())
        return;
    std::optional<ReplaceDictionary::KeyColumn> column;
    try {
        column = ReplaceDictionary::keyColumn(main_.osOracle, edLastnik->text(), edTabela->text());
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
        return;
    }
    if (column) {
        edPolje->setText(column->column);
        edPK->setText(column->constraint);
        edType->setText(column->dataType);
        edLength->setText(column->precision);
    } else {
        // With no key column found, field and key get stars and type and length get NUMBER and 6.
        // All can still be overwritten by hand.
        edPK->setText(QStringLiteral("******"));
        edPolje->setText(QStringLiteral("*****"));
        edType->setText(QStringLiteral("NUMBER"));
        edLength->setText(QStringLiteral("6"));
    }
}

void TfmGenReplProc::edTabelaChange() {
    // Field and key belong to the old table, so each change of the table empties them along with
    // the list.
    edPolje->clear();
    edPK->clear();
    // The previous table's list would otherwise land under the new table's file name.
    lists.aIzbvse.clear();
    showList();
}

void TfmGenReplProc::edTabelaExit() {
    // The key column is read first, then the edit file named from owner and table. A missing or
    // unreadable file gives readEditFile an empty list of lines.
    readKeyColumn();
    QStringList lines;
    const QString file = localFile(ReplaceProcedure::fileName(edLastnik->text(), edTabela->text(), kEditFile));
    if (const std::optional<platform::TextFile::Content> content = platform::TextFile::read(file))
        lines = content->lines;
    lists.readEditFile(lines);
}

void TfmGenReplProc::edPoljeEnter() {
    // Looks up the key column as focus enters the field edit, so it is filled before the user
    // types there.
    readKeyColumn();
}

void TfmGenReplProc::btRefreshClick() {
    // The key column must be known first, since the dictionary search takes the field and key. On
    // an error the list and grid stay as they were.
    readKeyColumn();
    std::vector<ColumnRow> rows;
    try {
        rows = ReplaceDictionary::keyColumns(main_.osOracle, edLastnik->text(), edPK->text(), edPolje->text(), ownerList());
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
        return;
    }
    // The rows found are merged into the lists with the current key, and the grid is then redrawn
    // from them.
    lists.refresh(rows, key());
    showList();
}

void TfmGenReplProc::showList() {
    // Ends any insert under way; setRowCount then drops the row being inserted, since it is not in
    // the lists.
    setInserting(false);
    const std::vector<ReplaceEntry> entries = lists.listed();
    sgTab->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const ReplaceEntry& entry = entries[static_cast<std::size_t>(row)];
        const QString cells[] = {entry.owner, entry.table, entry.column};
        for (int column = 0; column < 3; ++column)
            sgTab->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

void TfmGenReplProc::setInserting(bool on) {
    inserting_ = on;
    // In insert mode single cells can be selected and edited by any trigger. Otherwise only whole
    // rows can be selected, with no editing. Insert and Delete are off while inserting, and Save
    // Insert is on only then.
    sgTab->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    sgTab->setSelectionMode(QAbstractItemView::SingleSelection);
    sgTab->setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    spInsert->setEnabled(!on);
    spDelete->setEnabled(!on);
    spSaveInsert->setEnabled(on);
}

void TfmGenReplProc::spDeleteClick() {
    const int row = sgTab->currentRow();
    // Delete is ignored during an insert and when no row is current.
    if (inserting_ || row < 0 || row >= sgTab->rowCount())
        return;
    auto cell = [&](int column) {
        const QTableWidgetItem* item = sgTab->item(row, column);
        return item ? item->text() : QString();
    };
    // The entry to delete is matched by the three cell texts; a missing item counts as empty text.
    lists.deleteEntry({cell(0), cell(1), cell(2)});
    showList();
    // Keeps the cursor on the same index, or on the new last row. For example, deleting index 4 of
    // five rows leaves four, and min(4, 3) puts it on index 3.
    sgTab->setCurrentCell(std::min(row, sgTab->rowCount() - 1), 0);
}

void TfmGenReplProc::spInsertClick() {
    if (inserting_)
        return;
    // The blank row is appended at the end, and spSaveInsertClick relies on that by reading only
    // the last row.
    const int row = sgTab->rowCount();
    sgTab->insertRow(row);
    for (int column = 0; column < 3; ++column)
        sgTab->setItem(row, column, new QTableWidgetItem);
    setInserting(true);
    sgTab->setCurrentCell(row, 0);
}

void TfmGenReplProc::spSaveInsertClick() {
    if (!inserting_)
        return;
    const int row = sgTab->rowCount() - 1;
    QStringList cells;
    for (int column = 0; column < 3; ++column) {
        const QTableWidgetItem* item = sgTab->item(row, column);
        // Cells are trimmed, so blanks typed around a name do not count.
        cells << (item ? item->text().trimmed() : QString());
    }
    // Checked after trimming: only three empty cells cancel the insert.
    if (cells.join(QString()).isEmpty()) {
        // Nothing typed: the row goes away again.
        sgTab->removeRow(row);
        setInserting(false);
        return;
    }
    // Each cell is a name by the typed-name rule; the edit file separates its names by blanks, so
    // a name that holds one cannot be kept there.
    for (QString& cell : cells) {
        if (!dbaccess::isOracleName(cell) || dbaccess::dictionaryName(cell).contains(u' ')) {
            ui::showError(main_.dialogs(), nizBadInsert);
            return;
        }
        // The entry keeps the dictionary form of each name, not the typed text. On a refused cell
        // the earlier cells may already be converted, but nothing is stored and the row stays in
        // insert mode for correction.
        cell = dbaccess::dictionaryName(cell);
    }
    lists.addEntry({cells[0], cells[1], cells[2]});
    showList();
    // showList ends the insert mode; the cursor then goes to the grid's last row.
    sgTab->setCurrentCell(sgTab->rowCount() - 1, 0);
}

void TfmGenReplProc::spSaveClick() {
    // Writes lists.editFileLines to the table's edit file; a failed write is reported inside
    // writeFile.
    writeFile(ReplaceProcedure::fileName(edLastnik->text(), edTabela->text(), kEditFile), lists.editFileLines());
}

void TfmGenReplProc::btDodatClick() {
    // The list is shown before the lookup. On a database error rows stay empty and the code goes
    // on, so the list keeps its earlier items or is hidden again if it has none.
    cbDodatno->show();
    std::vector<ColumnRow> rows;
    try {
        rows = ReplaceDictionary::similarColumns(main_.osOracle, ownerList(), edFilter->text());
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
    }
    QStringList shown;
    // Items are only appended here, never cleared, so the texts already shown go to lists.similar
    // with the rows.
    for (int i = 0; i < cbDodatno->count(); ++i)
        shown << cbDodatno->item(i)->text();
    for (const QString& text : lists.similar(rows, key(), shown)) {
        auto* item = new QListWidgetItem(text, cbDodatno);
        // Each new item gets an unchecked box; spPrenosClick moves only the checked ones.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (cbDodatno->count() > 0)
        spPrenos->show();
    else
        cbDodatno->hide();
}

void TfmGenReplProc::spPrenosClick() {
    for (int i = 0; i < cbDodatno->count(); ++i) {
        const QListWidgetItem* item = cbDodatno->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // Each checked text goes through parseRplLine with a '+' in front, and only its entry is
        // kept. A text that does not parse is skipped without a message.
        if (const std::optional<RplLine> line = ReplaceProcedure::parseRplLine(u'+' + item->text()))
            lists.addEntry(line->entry);
    }
    showList();
    // After a transfer the filter, list and button go back to their starting state.
    edFilter->setText(QStringLiteral("%"));
    cbDodatno->clear();
    cbDodatno->hide();
    spPrenos->hide();
}

void TfmGenReplProc::btPripraviProcClick() {
    QStringList lines;
    try {
        // blockLines may ask the dictionary for an entry's column type through the lambda. A
        // database error there stops before any file is written.
        lines = lists.blockLines(edType->text(), edLength->text(), edOldNiz->text(), edNewNiz->text(),
                                 [this](const ReplaceEntry& entry) { return ReplaceDictionary::columnType(main_.osOracle, entry); });
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
        return;
    }
    const QString name = ReplaceProcedure::fileName(edLastnik->text(), edTabela->text(), kBlockFile);
    // The success message is shown only after the file was written; writeFile has already reported
    // a failure.
    if (!writeFile(name, lines))
        return;
    if (main_.currLanguage == QStringLiteral("SLO"))
        ui::showMessage(main_.dialogs(), QStringLiteral("PROCEDURA ") + name + QStringLiteral("  JE KREIRANA !"));
    else
        ui::showMessage(main_.dialogs(), QStringLiteral("PROCEDURE ") + name + QStringLiteral("  IS CREATED !"));
}

void TfmGenReplProc::btExitClick() {
    close();
}

QString TfmGenReplProc::localFile(const QString& name) {
    return platform::WindowsPath::fromEnvironment().toLocal(name);
}

bool TfmGenReplProc::writeFile(const QString& name, const QStringList& lines) {
    const QString path = localFile(name);
    // The encoding is chosen by encodingToHold from the whole text, joined with newlines, together
    // with Windows1250.
    if (platform::TextFile::write(path, lines, platform::TextFile::encodingToHold(lines.join(u'\n'), platform::TextEncoding::Windows1250)))
        return true;
    // The message names the file as given, not the path it was resolved to.
    ui::showError(main_.dialogs(), nizNoWrite + name);
    return false;
}

void TfmGenReplProc::setCaptions() {
    // English headers and messages are set first and "SLO" overwrites them. nizNoWrite and
    // nizBadInsert must be set before any save or insert uses them.
    sgTab->setHorizontalHeaderLabels({QStringLiteral("OWNER"), QStringLiteral("TABLE"), QStringLiteral("COLUMN")});
    nizNoWrite = QStringLiteral("THE FILE CANNOT BE WRITTEN: ");
    nizBadInsert = QStringLiteral("Every cell needs a name (an Oracle name, without blanks).");
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    sgTab->setHorizontalHeaderLabels({QStringLiteral("Lastnik"), QStringLiteral("Tabela"), QStringLiteral("Kolona")});
    nizNoWrite = QStringLiteral("DATOTEKE NI MOGOČE ZAPISATI: ");
    nizBadInsert = QStringLiteral("Vsaka celica potrebuje ime (ime Oracle, brez presledkov).");
    // Labels and buttons are listed as pairs of pointer and UTF-16 text, converted with fromUtf16
    // so the letters č and ž come through.
    const std::pair<QLabel*, const char16_t*> labels[] = {
        {laLastnik, u"Lastnik:"}, {laTabela, u"Tabela:"}, {laLastniki, u"Vsi lastniki:"}, {laPolje, u"Polje:"},
        {laType, u"Tip:"},        {laLength, u"Dolžina:"}, {laOldNiz, u"Staro:"},         {laNewNiz, u"Novo:"},
        {laFilter, u"Podobne kolone:"},
    };
    for (const auto& [label, text] : labels)
        label->setText(QString::fromUtf16(text));
    const std::pair<QPushButton*, const char16_t*> buttons[] = {
        {btPripraviProc, u"&Pripravi proceduro"}, {spDelete, u"Briši"},      {spInsert, u"Vnesi"},
        {spSaveInsert, u"Shrani vnešeno"},        {spSave, u"Shrani vse"}, {spPrenos, u"Prenos"},
        {btExit, u"Konec"},
    };
    for (const auto& [b, text] : buttons)
        b->setText(QString::fromUtf16(text));
}

} // namespace maintenance

// The script window's other pages: deleting several scripts, searching every stored statement, and the per-script statistics.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ScriptListEdits.h"
#include "deployment/WindowParts.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace deployment {

using parts::forceUpperCase;
using parts::named;

namespace {

// The modal result the statistics' "&Refresh" carries (the class library's mrRetry).
constexpr int kRetry = 4;

QStringList statusEntries() {
    return {QStringLiteral("N - NOT EXECUTED"), QStringLiteral("X - EXECUTED"), QStringLiteral("D - DELETED"),
            QStringLiteral("E - ERRORS"), QStringLiteral("A - ALL")};
}

} // namespace

// Switches the page stack to the given page and shows the header panel only when asked: the
// delete, search and statistics pages pass false, while the jumps back to the execution page pass
// true.
void TfmScript::showPage(QWidget* page, bool withHeader) {
    pcExec->setCurrentWidget(page);
    paGlava->setVisible(withHeader);
}

// --- Multi-delete page -------------------------------------------------------------------------

void TfmScript::buildDeletePage() {
    TabDeleteMore = named(new QWidget(pcExec), "TabDeleteMore");
    auto* page = new QHBoxLayout(TabDeleteMore);
    lbSkripte = named(new QListWidget(TabDeleteMore), "lbSkripte");
    // Extended selection lets several scripts be picked with Shift and Ctrl; btDeleteClick reads
    // only the selected items.
    lbSkripte->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btDelete = named(new QPushButton(QStringLiteral("DELETE CHOSEN SCRIPTS"), TabDeleteMore), "btDelete");
    // Without auto-default the button never becomes the dialog's default, so Enter pressed on this
    // page cannot start a deletion.
    btDelete->setAutoDefault(false);
    btDelete->setMinimumSize(260, 80);
    QFont big = btDelete->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    btDelete->setFont(big);
    page->addWidget(lbSkripte, 1);
    page->addWidget(btDelete, 0, Qt::AlignTop);
    pcExec->addWidget(TabDeleteMore);
    // The page is reached through tbDeleteMoreClick, which refills the list each time the page is
    // shown.
    connectClick(btDelete, &QPushButton::clicked, [this] { btDeleteClick(); });
}

void TfmScript::tbDeleteMoreClick() {
    showPage(TabDeleteMore, false);
    // The list is rebuilt from cbAllScripts' entries inside the callback handed to fillScriptList,
    // so it holds the same names in the same order as that combo.
    fillScriptList([this] {
        lbSkripte->clear();
        for (int i = 0; i < cbAllScripts->count(); ++i)
            lbSkripte->addItem(cbAllScripts->itemText(i));
    });
}

// Nothing happens while a statement runs on the session queue. Selected names are gathered in list
// order and the user is asked to confirm with their count, for example "nizDelete : 3 ?" when
// three are chosen.
void TfmScript::btDeleteClick() {
    if (isRunning())
        return;
    QStringList chosen;
    for (int i = 0; i < lbSkripte->count(); ++i) {
        if (lbSkripte->item(i)->isSelected())
            chosen << lbSkripte->item(i)->text();
    }
    if (chosen.isEmpty()) {
        // An empty selection only shows the nizNi message; the list is then rebuilt at the end.
        showMessagePoSQL(nizNi);
    } else if (askYesNo(nizDelete + QStringLiteral(" : ") + QString::number(chosen.size()) + QStringLiteral(" ?"))) {
        // The names and the owner filter are copied into the worker task when it is posted, so
        // later changes to the list or the filter do not change what gets deleted.
        queue_->post(
            main_.osOracle, [this, chosen, owner = ownerFilter()] { store.deleteScripts(chosen, owner); },
            [this] { tbDeleteMoreClick(); },
            [this](const dbaccess::OracleError& error) {
                // On failure the error is shown first and the list is rebuilt afterwards, so it
                // shows whatever the failed run left.
                showError(error.message());
                tbDeleteMoreClick();
            });
        // Returning here keeps the list from being rebuilt before the deletion has run, since both
        // outcomes rebuild it themselves.
        return;
    }
    // Reached when nothing was chosen or the user answered no; rebuilding the list also clears the
    // selection.
    tbDeleteMoreClick();
}

// --- Search page -------------------------------------------------------------------------------

void TfmScript::buildSearchPage() {
    TabSearch = named(new QWidget(pcExec), "TabSearch");
    auto* page = new QVBoxLayout(TabSearch);
    auto* filters = new QHBoxLayout;
    edFindScript = named(new QLineEdit(TabSearch), "edFindScript");
    // Only the script filter is forced to upper case; the text and error filters keep the case
    // they were typed in.
    forceUpperCase(edFindScript);
    edFindFlt = named(new QLineEdit(TabSearch), "edFindFlt");
    edFindErr = named(new QLineEdit(TabSearch), "edFindErr");
    cbFIndStat = named(new QComboBox(TabSearch), "cbFIndStat");
    cbFIndStat->setEditable(true);
    // The combo is editable but never adds typed text to its entries; btFindClick reads its
    // current text, whether chosen or typed.
    cbFIndStat->setInsertPolicy(QComboBox::NoInsert);
    cbFIndStat->setMinimumWidth(150);
    cbFIndStat->addItems(statusEntries());
    cbFIndStat->setEditText(QStringLiteral("N - NOT EXECUTED"));
    btFind = named(new QPushButton(QStringLiteral("&Refresh"), TabSearch), "btFind");
    btFind->setAutoDefault(false);
    filters->addWidget(named(new QLabel(QStringLiteral("Script filter:"), TabSearch), "laFindScript"));
    filters->addWidget(edFindScript);
    filters->addWidget(named(new QLabel(QStringLiteral("Text filter:"), TabSearch), "laFindFlt"));
    filters->addWidget(edFindFlt);
    filters->addWidget(named(new QLabel(QStringLiteral("Filt./Error:"), TabSearch), "laFindErr"));
    filters->addWidget(edFindErr);
    filters->addWidget(named(new QLabel(QStringLiteral("Type:"), TabSearch), "laFindStat"));
    filters->addWidget(cbFIndStat);
    filters->addWidget(btFind);
    filters->addStretch();
    page->addLayout(filters);

    auto* split = new QSplitter(Qt::Vertical, TabSearch);
    dbgSearch = named(new ui::TThemedDBGrid(split), "dbgSearch");
    // The grid shows quFind's rows; btFindClick detaches it during each reload and attaches it
    // again afterwards.
    dbgSearch->setDataSet(&quFind);
    dbgSearch->setRowSelect(true);
    dbgSearch->setReadOnly(true);
    auto* texts = new QSplitter(Qt::Horizontal, split);
    meFindCont = named(new QPlainTextEdit(texts), "meFindCont");
    meFindCont->setReadOnly(true);
    meFindErr = named(new QPlainTextEdit(texts), "meFindErr");
    meFindErr->setReadOnly(true);
    // The statement text gets three parts of the width for each part given to the error text, and
    // the grid gets three parts of the height for each two given to the pair of texts.
    texts->setStretchFactor(0, 3);
    texts->setStretchFactor(1, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    page->addWidget(split, 1);
    pcExec->addWidget(TabSearch);

    connectClick(btFind, &QPushButton::clicked, [this] { btFindClick(); });
    // Enter in any of the three filter edits presses Refresh.
    for (QLineEdit* edit : {edFindScript, edFindFlt, edFindErr})
        connect(edit, &QLineEdit::returnPressed, btFind, &QPushButton::click);
    connectClick(cbFIndStat, &QComboBox::textActivated, [this] { cbShowTypeChange(); });
    connectClick(dbgSearch, &QAbstractItemView::doubleClicked, [this] { dbgSearchDblClick(); });
    connect(dbgSearch, &ui::TThemedDBGrid::currentRowChanged, this, [this] {
        // Both memos follow the grid's current row and are emptied when quFind is closed or has no
        // rows, so text from an earlier search is not left showing.
        const bool found = quFind.isOpen() && !quFind.isEmpty();
        meFindCont->setPlainText(found ? quFind.field(QStringLiteral("SCRIPT_CONT")).asMemo() : QString());
        meFindErr->setPlainText(found ? quFind.field(QStringLiteral("SCRIPT_ERR")).asString() : QString());
    });
}

// A search runs only on the first visit, while quFind is still closed; after that the page keeps
// its last results until Refresh is pressed.
void TfmScript::tbSearchClick() {
    showPage(TabSearch, false);
    if (!quFind.isOpen())
        btFindClick();
}

void TfmScript::btFindClick() {
    if (isRunning())
        return;
    // The filter is built from the widgets on the GUI thread before posting, so the worker reads
    // no widget.
    const FindFilter filter = FindFilter::fromEdits(edFindScript->text(), edFindFlt->text(), edFindErr->text(),
                                                    cbFIndStat->currentText(), ownerFilter());
    // The grid lets go of the rows while the worker sets them up and opens them.
    dbgSearch->setDataSet(nullptr);
    queue_->post(
        main_.osOracle,
        [this, filter] {
            // Setting up and opening both happen on the worker. The grid is attached again on
            // success and on failure alike, so it is never left without its data set.
            ScriptWindowReads::setUpFind(quFind, filter);
            quFind.open();
        },
        [this] { dbgSearch->setDataSet(&quFind); },
        [this](const dbaccess::OracleError& error) {
            dbgSearch->setDataSet(&quFind);
            showError(error.message());
        });
}

void TfmScript::dbgSearchDblClick() {
    // A double-click without a current row, or while a run is under way, is ignored.
    if (isRunning() || !quFind.isOpen() || quFind.isEmpty())
        return;
    // The script name and counter are read before the page switch and the list refresh move
    // quFind's context.
    const QString script = quFind.field(QStringLiteral("SCRIPT_NAME")).asString();
    const qint64 counter = quFind.field(QStringLiteral("SCRIPT_COUNTER")).asInteger();
    showPage(tabExec, true);
    cbAllScripts->setEditText(script);
    // The name is written both to the script filter and to the workspace's current script, so the
    // refreshed execution list is limited to this script.
    p_zadVnosFilterSkripta = script;
    main_.currentScript = script;
    cbShowType->setEditText(QStringLiteral("A-VSI"));
    // The list moves to the found row on the worker, which fetches as far as it needs.
    refreshList([counter](dbaccess::DataSet& list) { ScriptListEdits::goToCounter(list, counter); }, {});
}

// --- Statistics page ---------------------------------------------------------------------------

void TfmScript::buildStatPage() {
    tabStat = named(new QWidget(pcExec), "tabStat");
    auto* page = new QVBoxLayout(tabStat);
    auto* filters = new QHBoxLayout;
    Label12 = named(new QLabel(QStringLiteral("Script filter :"), tabStat), "Label12");
    edStatScript = named(new QLineEdit(tabStat), "edStatScript");
    forceUpperCase(edStatScript);
    cbN = named(new QCheckBox(QStringLiteral("Scripts with Not Executed"), tabStat), "cbN");
    cbE = named(new QCheckBox(QStringLiteral("Script with Errors"), tabStat), "cbE");
    cbD = named(new QCheckBox(QStringLiteral("Script with Deleted"), tabStat), "cbD");
    btStatRefresh = named(new QPushButton(QStringLiteral("&Refresh"), tabStat), "btStatRefresh");
    btShowScript = named(new QPushButton(QStringLiteral("&Show Script"), tabStat), "btShowScript");
    // Neither button is auto-default; Enter in the script filter presses Refresh through the
    // explicit connection below.
    for (QPushButton* b : {btStatRefresh, btShowScript})
        b->setAutoDefault(false);
    filters->addWidget(Label12);
    filters->addWidget(edStatScript);
    // The explicit QWidget* list is needed because the braced list mixes check boxes and push
    // buttons, whose pointer types could not be deduced as one.
    for (QWidget* w : std::initializer_list<QWidget*>{cbN, cbE, cbD, btStatRefresh, btShowScript})
        filters->addWidget(w);
    filters->addStretch();
    page->addLayout(filters);

    // The title row is the grid's header; one data row, empty until the first refresh.
    sgStat = named(new QTableWidget(1, 7, tabStat), "sgStat");
    sgStat->verticalHeader()->hide();
    sgStat->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgStat->setSelectionMode(QAbstractItemView::SingleSelection);
    sgStat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgStat->setWordWrap(false);
    // One width per column for the seven columns that showStatistics fills.
    const int widths[] = {119, 109, 91, 98, 94, 96, 64};
    for (int column = 0; column < 7; ++column)
        sgStat->setColumnWidth(column, widths[column]);
    page->addWidget(sgStat, 1);
    pcExec->addWidget(tabStat);

    connect(btStatRefresh, &QPushButton::clicked, this, [this] {
        // This handler checks admitClick itself instead of using connectClick, because it does
        // more than call btStatRefreshClick.
        if (!admitClick())
            return;
        btStatRefreshClick();
        // The button carries a modal result: pressed in a modally shown window, it closes it
        // once its rows are in.
        if (isModal() && isVisible())
            queue_->whenFree(main_.osOracle, [this] {
                if (isModal() && isVisible())
                    done(kRetry);
            });
    });
    connect(edStatScript, &QLineEdit::returnPressed, btStatRefresh, &QPushButton::click);
    connectClick(btShowScript, &QPushButton::clicked, [this] { btShowScriptClick(); });
    connectClick(sgStat, &QTableWidget::cellDoubleClicked, [this] { btShowScriptClick(); });
}

void TfmScript::tbStatClick() {
    showPage(tabStat, false);
    // A refresh runs when the first cell is missing or empty, which means before the first refresh
    // and also after a refresh that found nothing, because showStatistics then writes empty cells.
    const QTableWidgetItem* first = sgStat->item(0, 0);
    if (!first || first->text().isEmpty())
        btStatRefreshClick();
}

void TfmScript::btStatRefreshClick() {
    if (isRunning())
        return;
    // An empty script filter becomes "A"; any other text becomes a prefix pattern, for example
    // "PKG" becomes "PKG%".
    const QString filter = edStatScript->text().isEmpty() ? QStringLiteral("A") : edStatScript->text() + u'%';
    // The check boxes are read when the button is clicked, not when the rows arrive, so ticking
    // them during the run does not change this result.
    const StatCategories categories{cbN->isChecked(), cbE->isChecked(), cbD->isChecked()};
    // The worker writes the groups into shared storage and captures no window, and the rows are
    // built from those groups on the GUI thread.
    auto groups = std::make_shared<std::vector<StatGroup>>();
    queue_->post(
        main_.osOracle,
        [groups, &session = main_.osOracle, filter, owner = ownerFilter()] {
            *groups = ScriptStatistics::read(session, filter, owner);
        },
        [this, groups, categories] { showStatistics(ScriptStatistics::rows(*groups, categories)); },
        [this](const dbaccess::OracleError& error) { showError(error.message()); });
}

void TfmScript::showStatistics(const std::vector<StatRow>& rows) {
    // A grid always has one data row, empty when nothing was found.
    sgStat->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int row = 0; row < sgStat->rowCount(); ++row) {
        for (int column = 0; column < 7; ++column) {
            const QString text = row < static_cast<int>(rows.size())
                ? rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                : QString();
            // Every cell gets a new item, and setItem replaces the cell left by the previous
            // refresh.
            auto* cell = new QTableWidgetItem(text);
            cell->setToolTip(text);   // the date, with its time, is wider than its column
            sgStat->setItem(row, column, cell);
        }
    }
    // Selecting the top-left cell makes the first row the one that Show Script opens unless
    // another row is picked.
    sgStat->setCurrentCell(0, 0);
}

void TfmScript::btShowScriptClick() {
    if (isRunning())
        return;
    // With no current row, currentRow gives -1 and row 0 is used; a missing item leaves the script
    // field empty.
    const int row = std::max(0, sgStat->currentRow());
    const QTableWidgetItem* name = sgStat->item(row, 0);
    showPage(tabExec, true);
    cbAllScripts->setEditText(name ? name->text() : QString());
    p_zadVnosFilterSkripta = cbAllScripts->currentText();
    // The last checked category wins.
    if (cbD->isChecked())
        cbStat->setEditText(cbStat->itemText(2));
    if (cbN->isChecked())
        cbStat->setEditText(cbStat->itemText(0));
    if (cbE->isChecked())
        cbStat->setEditText(cbStat->itemText(3));
    // spFltScriptClick then filters the execution list by the script and status just set.
    spFltScriptClick();
}

// --- Errors window -----------------------------------------------------------------------------

void TfmScript::ToolButton2Click() {
    // The errors window is opened through the workspace's opener registered as "fmErrors".
    main_.windowOpeners.open(QStringLiteral("fmErrors"));
}

} // namespace deployment

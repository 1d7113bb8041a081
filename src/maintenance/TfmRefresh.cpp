// The refresh window: its components, the lists, the ticks and drags, the options and the
// transaction buttons. The run and the refresh files are in TfmRefreshRun.cpp.
#include "maintenance/TfmRefresh.h"

#include "access/OracleName.h"
#include "maintenance/RefreshLists.h"
#include "maintenance/RefreshQueries.h"
#include "maintenance/WidgetNames.h"
#include "platform/DialogTypes.h"
#include "platform/Dialogs.h"
#include "ui/SessionQueue.h"
#include "ui/StatementRunner.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace maintenance {

namespace {

const QString kTicked = QStringLiteral(" + ");
const QString kUnticked = QStringLiteral(" ");
const QString kRowMime = QStringLiteral("application/x-kalvendo-refresh-column");

QComboBox* combo(QWidget* parent, const char* name) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(170);
    return box;
}

QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* m = named(new QPlainTextEdit(parent), name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

void setSilver(QWidget* w, bool silver) { w->setStyleSheet(silver ? QStringLiteral("background-color: silver;") : QStringLiteral("background-color: white;")); }

int draggedRow(const QMimeData* data) {
    if (!data || !data->hasFormat(kRowMime)) return -1;
    bool ok = false;
    int row = QString::fromLatin1(data->data(kRowMime)).toInt(&ok);
    return ok ? row : -1;
}

} // namespace

TfmRefresh::TfmRefresh(workspace::Workspace& main, const QString& runSkriptaFile, QWidget* parent)
    : QDialog(parent), osOracleThread(main.environment()), quDyn(osOracleThread), spReadPipe(main.osOracle), runSkripta(runSkriptaFile), main_(main) {
    setObjectName(QStringLiteral("fmRefresh"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Refresh Tables"));
    resize(900, 560);   // wide enough for every page tab
    worker_ = new ui::StatementRunner(this);
    poll_ = new ui::StatementRunner(this);
    spReadPipe.setSql(refreshqueries::readPipe());
    spReadPipe.declareVariable(QStringLiteral("outniz"), dbaccess::VariableType::String, 4000);
    buildComponents();
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);
    connect(worker_, &ui::StatementRunner::finished, this, [this](quint64) { workerEnded(); });
    connect(poll_, &ui::StatementRunner::succeeded, this, [this](quint64) { pollAnswered(); });
    connect(poll_, &ui::StatementRunner::failed, this, [this](quint64, const dbaccess::OracleError& e) {
        meErr->appendPlainText(e.message());
        endSeen_ = true;
        pollAnswered();
    });

    // 1.-2. Empty counters on the Refresh page; the second session as the main session's user.
    laStatus->clear();
    for (QLabel* l : {laCounter, laUpdated, laInserted, laDeleted}) l->clear();
    pcRefresh->setCurrentWidget(tsRefresh);
    if (main_.osOracle.isConnected()) logOnRefreshSession();
    // 3.-4. The owner and link lists.
    pcRefresh->setTabVisible(pcRefresh->indexOf(tsScriptErrors), false);
    fillOwners(cbUserDest, false);
    fillOwners(cbUserSource, true);
    listQuery([](dbaccess::Session& session) { return RefreshLists::read(session, refreshqueries::links(), {}); },
              [this](const QStringList& links) {
                  // What the user has typed meanwhile stays.
                  QSignalBlocker block(cbDBLDest);
                  const QString typed = cbDBLDest->currentText();
                  cbDBLDest->clear();
                  cbDBLDest->addItem(QString());
                  for (const QString& link : links) cbDBLDest->addItem(link.section(QLatin1Char('.'), 0, 0));
                  cbDBLDest->setEditText(typed);
              });
    setTransactionButtons();
    // 5. A refresh file named at creation (the REFRESH command).
    if (!runSkripta.isEmpty()) {
        const QString file = runSkripta;
        runSkripta.clear();
        refreshFileRead_ = readRefreshFile(file);
    }
}

TfmRefresh::~TfmRefresh() = default;

void TfmRefresh::logOnRefreshSession() {
    // A slow logon must not stop the windows: it runs on the worker, first in the window's queue,
    // so that the lists and the actions queued behind it find the session logged on.
    setCursor(Qt::BusyCursor);
    sessionWork_->post(
        osOracleThread,
        [this, user = main_.osOracle.logonUsername(), password = main_.osOracle.logonPassword(), database = main_.osOracle.logonDatabase()] {
            osOracleThread.logon(user, password, database);
        },
        [this] {
            unsetCursor();
            setTransactionButtons();
        },
        [this](const dbaccess::OracleError& e) {
            unsetCursor();
            ui::showError(main_.dialogs(), e.message());
        });
}

void TfmRefresh::buildComponents() {
    auto* layout = new QVBoxLayout(this);
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Source"), this), 0, 0);
    names->addWidget(new QLabel(QStringLiteral("User:"), this), 0, 1);
    cbUserSource = combo(this, "cbUserSource");
    names->addWidget(cbUserSource, 0, 2);
    names->addWidget(new QLabel(QStringLiteral("Table:"), this), 0, 3);
    cbTableSource = combo(this, "cbTableSource");
    names->addWidget(cbTableSource, 0, 4);
    names->addWidget(new QLabel(QStringLiteral("Destination"), this), 1, 0);
    names->addWidget(new QLabel(QStringLiteral("User:"), this), 1, 1);
    cbUserDest = combo(this, "cbUserDest");
    names->addWidget(cbUserDest, 1, 2);
    names->addWidget(new QLabel(QStringLiteral("Table:"), this), 1, 3);
    cbTableDest = combo(this, "cbTableDest");
    names->addWidget(cbTableDest, 1, 4);
    names->addWidget(new QLabel(QStringLiteral("DB link:"), this), 1, 5);
    cbDBLDest = combo(this, "cbDBLDest");
    cbDBLDest->setToolTip(QStringLiteral("The source table is read through this database link"));
    names->addWidget(cbDBLDest, 1, 6);
    names->setColumnStretch(7, 1);
    layout->addLayout(names);

    auto* middle = new QHBoxLayout;
    auto* keyColumn = new QVBoxLayout;
    keyColumn->addWidget(new QLabel(QStringLiteral("Unique Key:"), this));
    lbUnique = named(new QListWidget(this), "lbUnique");
    setSilver(lbUnique, true);
    lbUnique->setAcceptDrops(true);
    lbUnique->viewport()->setAcceptDrops(true);
    lbUnique->viewport()->installEventFilter(this);
    keyColumn->addWidget(lbUnique);
    cbUpdate = named(new QCheckBox(QStringLiteral("Update records"), this), "cbUpdate");
    cbUpdate->setChecked(true);
    cbDelete = named(new QCheckBox(QStringLiteral("Delete records"), this), "cbDelete");
    keyColumn->addWidget(cbUpdate);
    keyColumn->addWidget(cbDelete);
    middle->addLayout(keyColumn, 1);

    auto* columnColumn = new QVBoxLayout;
    columnColumn->addWidget(new QLabel(QStringLiteral("Columns to test:"), this));
    sgSelCol = named(new QTableWidget(0, 2, this), "sgSelCol");
    sgSelCol->horizontalHeader()->hide();
    sgSelCol->verticalHeader()->hide();
    sgSelCol->setColumnWidth(0, 20);
    sgSelCol->setColumnWidth(1, 197);
    sgSelCol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgSelCol->setSelectionMode(QAbstractItemView::SingleSelection);
    sgSelCol->viewport()->installEventFilter(this);
    sgSelCol->hide();
    columnColumn->addWidget(sgSelCol, 1);
    // Keeps the caption at the top while the grid is hidden.
    columnColumn->addStretch(0);
    lbDestColType = named(new QListWidget(this), "lbDestColType");
    lbDestColType->hide();
    middle->addLayout(columnColumn, 1);

    pcRefresh = named(new QTabWidget(this), "pcRefresh");
    tsRefresh = named(new QWidget(pcRefresh), "tsRefresh");
    auto* counters = new QGridLayout(tsRefresh);
    laStatus = named(new QLabel(tsRefresh), "laStatus");
    laCounter = named(new QLabel(tsRefresh), "laCounter");
    laUpdated = named(new QLabel(tsRefresh), "laUpdated");
    laInserted = named(new QLabel(tsRefresh), "laInserted");
    laDeleted = named(new QLabel(tsRefresh), "laDeleted");
    const QStringList captions{QStringLiteral("State:"), QStringLiteral("Counter:"), QStringLiteral("Updated:"), QStringLiteral("Inserted:"),
                               QStringLiteral("Deleted:")};
    const QList<QLabel*> values{laStatus, laCounter, laUpdated, laInserted, laDeleted};
    for (int i = 0; i < values.size(); ++i) {
        counters->addWidget(new QLabel(captions[i], tsRefresh), i, 0);
        counters->addWidget(values[i], i, 1);
    }
    laSession = named(new QLabel(tsRefresh), "laSession");
    laSession->setWordWrap(true);
    counters->addWidget(laSession, values.size(), 0, 1, 2);
    counters->setColumnStretch(1, 1);
    counters->setRowStretch(values.size() + 1, 1);
    pcRefresh->addTab(tsRefresh, QStringLiteral("Refresh"));

    tsOptions = named(new QWidget(pcRefresh), "tsOptions");
    auto* options = new QGridLayout(tsOptions);
    cbPipe = named(new QCheckBox(QStringLiteral("Pipe ON "), tsOptions), "cbPipe");
    cbPipe->setToolTip(QStringLiteral("Use Pipe for Mesaging"));
    cbSequence = named(new QCheckBox(QStringLiteral("Sequence"), tsOptions), "cbSequence");
    cbSequence->setToolTip(QStringLiteral("Auto sequence"));
    paSequence = named(new QWidget(tsOptions), "paSequence");
    auto* sequence = new QHBoxLayout(paSequence);
    sequence->setContentsMargins(0, 0, 0, 0);
    sequence->addWidget(new QLabel(QStringLiteral("Field:"), paSequence));
    edSeqField = named(new QLineEdit(paSequence), "edSeqField");
    edSeqField->setAcceptDrops(true);
    edSeqField->installEventFilter(this);
    sequence->addWidget(edSeqField);
    sequence->addWidget(new QLabel(QStringLiteral("Sequence:"), paSequence));
    cbSeqName = combo(paSequence, "cbSeqName");
    sequence->addWidget(cbSeqName);
    paSequence->hide();
    cbProc = named(new QCheckBox(QStringLiteral("Procedure"), tsOptions), "cbProc");
    edProcedure = named(new QLineEdit(tsOptions), "edProcedure");
    edProcedure->hide();
    cbErrorON = named(new QCheckBox(QStringLiteral("Save Errors ON"), tsOptions), "cbErrorON");
    cbErrorON->setChecked(true);
    cbErrorON->setToolTip(QStringLiteral("Save Errors in ORVI_UTIL.ORVI_ERR table"));
    options->addWidget(cbPipe, 0, 0);
    options->addWidget(cbSequence, 1, 0);
    options->addWidget(paSequence, 1, 1);
    options->addWidget(cbProc, 2, 0);
    options->addWidget(edProcedure, 2, 1);
    options->addWidget(cbErrorON, 3, 0);
    options->setRowStretch(4, 1);
    options->setColumnStretch(1, 1);
    pcRefresh->addTab(tsOptions, QStringLiteral("Options"));

    auto page = [this](QWidget*& tab, const char* tabName, QPlainTextEdit*& m, const char* memoName, const QString& caption) {
        tab = named(new QWidget(pcRefresh), tabName);
        auto* l = new QVBoxLayout(tab);
        m = memo(tab, memoName);
        l->addWidget(m);
        pcRefresh->addTab(tab, caption);
    };
    page(tsErrors, "tsErrors", meErr, "meErr", QStringLiteral("Errors"));
    page(tsSQLBlock, "tsSQLBlock", meBlock, "meBlock", QStringLiteral("SQLBlock"));
    page(tsScriptErrors, "tsScriptErrors", meScriptErr, "meScriptErr", QStringLiteral("Script Errors"));
    meScriptErr->setPlainText(QString());
    page(tsHelp, "tsHelp", meHelp, "meHelp", QStringLiteral("RFS structure"));
    setSilver(meHelp, true);
    fillHelp();
    middle->addWidget(pcRefresh, 2);

    auto* buttons = new QVBoxLayout;
    btRefresh = button(this, "btRefresh", QStringLiteral("&Start refreshing"));
    btCommit = button(this, "btCommit", QStringLiteral("&Commit"));
    btRollback = button(this, "btRollback", QStringLiteral("&Rollback"));
    btRunSkript = button(this, "btRunSkript", QStringLiteral("&Run skript"));
    btRunSkript->setToolTip(QStringLiteral("Load Parameters from Script and Start Refreshing"));
    btSkript = button(this, "btSkript", QStringLiteral("Create PL/SQL"));
    btSkript->setToolTip(QStringLiteral("Create PL/SQL Script fo Refreshing"));
    Button1 = button(this, "Button1", QStringLiteral("&Exit"));
    for (QPushButton* b : {btRefresh, btCommit, btRollback, btRunSkript, btSkript}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    middle->addLayout(buttons);
    layout->addLayout(middle, 1);

    tmColumns = named(new QTimer(this), "tmColumns");
    tmColumns->setInterval(1000);
    tmColumns->setSingleShot(false);

    connect(cbUserSource, &QComboBox::currentTextChanged, this, &TfmRefresh::cbUserSourceChange);
    connect(cbUserDest, &QComboBox::currentTextChanged, this, &TfmRefresh::cbUserDestChange);
    connect(cbDBLDest, &QComboBox::currentTextChanged, this, &TfmRefresh::cbDBLDestChange);
    connect(cbTableSource, &QComboBox::currentTextChanged, this, &TfmRefresh::cbTableSourceChange);
    connect(cbTableDest->lineEdit(), &QLineEdit::editingFinished, this, &TfmRefresh::cbTableDestExit);
    connect(tmColumns, &QTimer::timeout, this, &TfmRefresh::tmColumnsTimer);
    connect(sgSelCol, &QTableWidget::cellClicked, this, &TfmRefresh::sgSelColClick);
    connect(lbUnique, &QListWidget::itemDoubleClicked, this, &TfmRefresh::lbUniqueDblClick);
    connect(cbProc, &QCheckBox::clicked, this, &TfmRefresh::cbProcClick);
    connect(cbSequence, &QCheckBox::clicked, this, &TfmRefresh::cbSequenceClick);
    connect(btRefresh, &QPushButton::clicked, this, &TfmRefresh::btRefreshClick);
    connect(btSkript, &QPushButton::clicked, this, &TfmRefresh::btSkriptClick);
    connect(btRunSkript, &QPushButton::clicked, this, &TfmRefresh::btRunSkriptClick);
    connect(btCommit, &QPushButton::clicked, this, &TfmRefresh::btCommitClick);
    connect(btRollback, &QPushButton::clicked, this, &TfmRefresh::btRollbackClick);
    connect(Button1, &QPushButton::clicked, this, &TfmRefresh::Button1Click);
}

void TfmRefresh::fillHelp() {
    // The file's keys as the reader maps them: OWNERS and TABLES name the destination.
    meHelp->setPlainText(QStringList{QString(),
                                     QStringLiteral("STRUCTURE OF RFS SCRIPT FILE:"),
                                     QString(),
                                     QString(),
                                     QStringLiteral("#comment"),
                                     QStringLiteral("OWNERS=          Destination Owner Name"),
                                     QStringLiteral("TABLES=          Destination Table Name"),
                                     QStringLiteral("DBLD=            Source Database Link"),
                                     QStringLiteral("OWNERD=          Source Owner Name"),
                                     QStringLiteral("TABLED=          Source Table Name"),
                                     QStringLiteral("FIELDS=          field1,field2...   Fields Checked for Update"),
                                     QStringLiteral("UPDATE=          True,False (default False)"),
                                     QStringLiteral("DELETE=          True,False (default False)"),
                                     QStringLiteral("UNIQUE=          field1 type1,... unique key structure"),
                                     QStringLiteral("SEQUENCE=        field_name,sequence_name"),
                                     QStringLiteral("COMMIT=          True,False  - Commit After Successful"),
                                     QStringLiteral("                 Execution"),
                                     QString(),
                                     QStringLiteral("#next table"),
                                     QStringLiteral("."),
                                     QStringLiteral("."),
                                     QStringLiteral("."),
                                     QString(),
                                     QStringLiteral("#                Obligatory at the End of File")}
                             .join(QLatin1Char('\n')));
}

bool TfmRefresh::running() const { return runActive_; }

bool TfmRefresh::sessionWorkIdle() const { return sessionWork_->isIdle(); }

void TfmRefresh::listQuery(std::function<QStringList(dbaccess::Session&)> read, std::function<void(const QStringList&)> show) {
    auto rows = std::make_shared<QStringList>();
    sessionWork_->post(
        main_.osOracle, [this, rows, read] { *rows = read(main_.osOracle); }, [rows, show] { show(*rows); },
        [this, show](const dbaccess::OracleError& e) {
            ui::showError(main_.dialogs(), e.message());
            show({});
        });
}

void TfmRefresh::afterLists(std::function<void()> then) { sessionWork_->whenFree(main_.osOracle, std::move(then)); }

namespace {

// Puts a list into an editable box, keeping the text the box shows when it arrives.
void fillBox(QComboBox* box, const QStringList& items) {
    QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

} // namespace

void TfmRefresh::fillOwners(QComboBox* box, bool throughLink) {
    const QString link = throughLink ? cbDBLDest->currentText().trimmed() : QString();
    if (!link.isEmpty() && !dbaccess::isOracleNamePath(link)) return;
    listQuery([link](dbaccess::Session& session) { return RefreshLists::read(session, refreshqueries::throughLink(refreshqueries::users(), link), {}); },
              [box](const QStringList& owners) { fillBox(box, owners); });
}

void TfmRefresh::fillTables(QComboBox* box, const QString& owner, bool throughLink) {
    const QString link = throughLink ? cbDBLDest->currentText().trimmed() : QString();
    if (!link.isEmpty() && !dbaccess::isOracleNamePath(link)) {
        fillBox(box, {});
        return;
    }
    listQuery(
        [link, owner = owner.toUpper()](dbaccess::Session& session) {
            return RefreshLists::read(session, refreshqueries::throughLink(refreshqueries::tables(), link), {{QStringLiteral("upor"), owner}});
        },
        [box](const QStringList& tables) { fillBox(box, tables); });
}

void TfmRefresh::cbUserSourceChange() {
    if (running()) return;
    fillTables(cbTableSource, cbUserSource->currentText(), true);
}

void TfmRefresh::cbUserDestChange() {
    if (running()) return;
    fillTables(cbTableDest, cbUserDest->currentText(), false);
}

void TfmRefresh::cbDBLDestChange() {
    if (running()) return;
    fillOwners(cbUserSource, true);
    fillOwners(cbUserDest, false);
}

void TfmRefresh::cbTableSourceChange() {
    if (running()) return;
    tmColumns->start();
}

void TfmRefresh::cbTableDestExit() {
    QSignalBlocker block(cbTableSource);
    cbTableSource->setEditText(cbTableSource->currentText().toUpper());
}

void TfmRefresh::tmColumnsTimer() {
    tmColumns->stop();
    if (running()) return;
    loadColumns();
}

void TfmRefresh::loadColumns(std::function<void()> then) {
    const QString owner = cbUserSource->currentText().toUpper();
    const QString table = cbTableSource->currentText().toUpper();
    const QString link = cbDBLDest->currentText().trimmed();
    lbDestColType->clear();
    cbSeqName->clear();
    sgSelCol->hide();
    sgSelCol->setRowCount(0);
    if (!link.isEmpty() && !dbaccess::isOracleNamePath(link)) {
        if (then) then();
        return;
    }
    auto found = std::make_shared<RefreshLists::Columns>();
    const auto show = [this, found, then] {
        const int rows = static_cast<int>(found->columns.size() / 2);
        lbDestColType->clear();
        sgSelCol->setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            lbDestColType->addItem(found->columns[2 * r + 1]);
            sgSelCol->setItem(r, 0, new QTableWidgetItem(kUnticked));
            sgSelCol->setItem(r, 1, new QTableWidgetItem(found->columns[2 * r]));
        }
        if (rows > 0) {
            sgSelCol->show();
            lbUnique->clear();
            for (qsizetype k = 0; k + 1 < found->key.size(); k += 2) lbUnique->addItem(found->key[k] + QLatin1Char(' ') + found->key[k + 1]);
        }
        if (then) then();
    };
    sessionWork_->post(
        main_.osOracle, [this, found, owner, table, link] { *found = RefreshLists::columns(main_.osOracle, owner, table, link); }, show,
        [this, found, show](const dbaccess::OracleError& e) {
            ui::showError(main_.dialogs(), e.message());
            *found = {};
            show();
        });
}

void TfmRefresh::sgSelColClick(int row, int column) {
    if (running() || column != 0 || row < 0 || row >= sgSelCol->rowCount()) return;
    QTableWidgetItem* tick = sgSelCol->item(row, 0);
    tick->setText(tick->text() == kTicked ? kUnticked : kTicked);
}

void TfmRefresh::lbUniqueDragDrop(int gridRow) {
    if (running() || gridRow < 0 || gridRow >= sgSelCol->rowCount()) return;
    const QString type = gridRow < lbDestColType->count() ? lbDestColType->item(gridRow)->text() : QString();
    lbUnique->addItem(sgSelCol->item(gridRow, 1)->text() + QLatin1Char(' ') + type);
}

void TfmRefresh::lbUniqueDblClick() {
    if (running()) return;
    const int row = lbUnique->currentRow();
    if (row >= 0) delete lbUnique->takeItem(row);
}

void TfmRefresh::edSeqFieldDragDrop(int gridRow) {
    if (running() || gridRow < 0 || gridRow >= sgSelCol->rowCount()) return;
    edSeqField->setText(sgSelCol->item(gridRow, 1)->text());
}

bool TfmRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgSelCol->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex index = sgSelCol->indexAt(press->position().toPoint());
        if (index.isValid() && index.column() == 1 && !running()) {
            sgSelCol->setCurrentCell(index.row(), 1);
            auto* data = new QMimeData;
            data->setData(kRowMime, QByteArray::number(index.row()));
            auto* drag = new QDrag(sgSelCol);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
            setSilver(lbUnique, true);
            return true;
        }
    }
    const bool keyList = watched == lbUnique->viewport();
    if (keyList || watched == edSeqField) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (draggedRow(drag->mimeData()) < 0 || running()) return false;
            drag->acceptProposedAction();
            if (keyList) setSilver(lbUnique, false);
            return true;
        }
        case QEvent::DragLeave:
            if (keyList) setSilver(lbUnique, true);
            return false;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const int row = draggedRow(drop->mimeData());
            if (row < 0) return false;
            if (keyList) {
                lbUniqueDragDrop(row);
                setSilver(lbUnique, true);
            } else {
                edSeqFieldDragDrop(row);
            }
            drop->acceptProposedAction();
            return true;
        }
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmRefresh::cbProcClick() { edProcedure->setVisible(cbProc->isChecked()); }

void TfmRefresh::cbSequenceClick() {
    paSequence->setVisible(cbSequence->isChecked());
    if (!cbSequence->isChecked()) return;
    auto all = std::make_shared<bool>(false);
    listQuery(
        [all, owner = cbUserDest->currentText(), table = cbTableDest->currentText()](dbaccess::Session& session) {
            return RefreshLists::sequences(session, owner, table, *all);
        },
        [this, all](const QStringList& found) {
            // Only when none holds the table's name does the list offer every sequence, with no choice made.
            cbSeqName->clear();
            if (!*all) cbSeqName->addItems(found);
            cbSeqName->setEditText(*all ? QString() : found.value(0));
            if (*all && cbSeqName->count() == 0) cbSeqName->addItems(found);
        });
}

void TfmRefresh::setTransactionButtons() {
    const bool open = osOracleThread.isConnected() && osOracleThread.inTransaction();
    btCommit->setEnabled(open && !runActive_);
    btRollback->setEnabled(open && !runActive_);
    if (open) return;
    laStatus->clear();
    for (QLabel* l : {laCounter, laUpdated, laInserted, laDeleted}) l->clear();
}

void TfmRefresh::btCommitClick() {
    settleRefresh(true);
}

void TfmRefresh::btRollbackClick() {
    settleRefresh(false);
}

void TfmRefresh::settleRefresh(bool commit) {
    if (running() || !sessionWork_->isIdle()) return;
    // The commit of a large refresh takes its time: it runs on the worker, and the buttons come
    // back with the session's answer.
    btCommit->setEnabled(false);
    btRollback->setEnabled(false);
    sessionWork_->post(
        osOracleThread, [this, commit] { commit ? osOracleThread.commit() : osOracleThread.rollback(); },
        [this] { setTransactionButtons(); },
        [this](const dbaccess::OracleError& e) {
            ui::showError(main_.dialogs(), e.message());
            setTransactionButtons();
        });
}

void TfmRefresh::Button1Click() { close(); }

void TfmRefresh::closeEvent(QCloseEvent* event) {
    // The block and its session must stay untouched until the worker has finished.
    if (running()) {
        event->ignore();
        return;
    }
    if (osOracleThread.isConnected() && osOracleThread.inTransaction()) {
        platform::MessageRequest ask;
        ask.kind = platform::MessageKind::Confirmation;
        ask.text = QStringLiteral("The refreshed rows are not committed. Commit them?");
        ask.buttons = platform::DialogButton::Yes | platform::DialogButton::No | platform::DialogButton::Cancel;
        const platform::DialogResult answer = main_.dialogs().messageBox(ask);
        if (answer == platform::DialogResult::Cancel || answer == platform::DialogResult::None) {
            event->ignore();
            return;
        }
        try {
            if (answer == platform::DialogResult::Yes) osOracleThread.commit();
            else osOracleThread.rollback();
        } catch (const dbaccess::OracleError& e) {
            ui::showError(main_.dialogs(), e.message());
            event->ignore();
            return;
        }
    }
    event->accept();
}

RefreshInputs TfmRefresh::inputs() const {
    RefreshInputs in;
    in.sourceOwner = cbUserSource->currentText();
    in.sourceTable = cbTableSource->currentText();
    in.link = cbDBLDest->currentText();
    in.destOwner = cbUserDest->currentText();
    in.destTable = cbTableDest->currentText();
    for (int i = 0; i < lbUnique->count(); ++i) in.keys << lbUnique->item(i)->text();
    for (int r = 0; r < sgSelCol->rowCount(); ++r)
        in.columns.append({sgSelCol->item(r, 1)->text(), sgSelCol->item(r, 0)->text() == kTicked});
    in.update = cbUpdate->isChecked();
    in.deleteRows = cbDelete->isChecked();
    in.sequence = cbSequence->isChecked();
    in.seqField = edSeqField->text();
    in.seqName = cbSeqName->currentText();
    in.procedure = cbProc->isChecked();
    in.procName = edProcedure->text();
    in.saveErrors = cbErrorON->isChecked();
    return in;
}

void TfmRefresh::setInputs(const RefreshInputs& in) {
    const QSignalBlocker b1(cbUserSource), b2(cbTableSource), b3(cbDBLDest), b4(cbUserDest), b5(cbTableDest);
    cbUserSource->setEditText(in.sourceOwner);
    cbTableSource->setEditText(in.sourceTable);
    cbDBLDest->setEditText(in.link);
    cbUserDest->setEditText(in.destOwner);
    cbTableDest->setEditText(in.destTable);
    lbUnique->clear();
    lbUnique->addItems(in.keys);
    for (int r = 0; r < sgSelCol->rowCount() && r < in.columns.size(); ++r) sgSelCol->item(r, 0)->setText(in.columns[r].ticked ? kTicked : kUnticked);
    cbUpdate->setChecked(in.update);
    cbDelete->setChecked(in.deleteRows);
    cbSequence->setChecked(in.sequence);
    paSequence->setVisible(in.sequence);
    edSeqField->setText(in.seqField);
    cbSeqName->setEditText(in.seqName);
}

} // namespace maintenance

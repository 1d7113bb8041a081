// The structure validation window's creation, layout, table list, analysis table by table and its result.
#include "maintenance/TfmValiStru.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "maintenance/IntegrityQueries.h"
#include "access/OracleName.h"
#include "workspace/TypedName.h"
#include "ui/EditRules.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace maintenance {

using ui::named;

TfmValiStru::TfmValiStru(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quTables(main.osOracle), quNapake(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmValiStru"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Validacija Struktur"));
    resize(640, 520);
    buildLayout();

    tiStart = named(new QTimer(this), "tiStart");
    tiStart->setInterval(500);
    connect(tiStart, &QTimer::timeout, this, &TfmValiStru::tiStartTimer);
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { tableAnalysed(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { tableAnalysed(run, error); });

    FormCreate();
    show();
}

TfmValiStru::~TfmValiStru() {
    // The grid lets go of the data sets before these go.
    dbgTables->setDataSet(nullptr);
}

void TfmValiStru::buildLayout() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Owner:"), this), "Label1");
    edUser = named(new QLineEdit(this), "edUser");
    ui::forceUpperCase(edUser);
    Label2 = named(new QLabel(QStringLiteral("Filter:"), this), "Label2");
    edTabFilter = named(new QLineEdit(this), "edTabFilter");
    ui::forceUpperCase(edTabFilter);
    btRefresh = named(new QPushButton(this), "btRefresh");
    btRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btRefresh->setToolTip(QStringLiteral("Refresh"));
    btRefresh->setDefault(true);
    btRepair = named(new QPushButton(QStringLiteral("&Repair"), this), "btRepair");
    btExit = named(new QPushButton(QStringLiteral("&Exit"), this), "btExit");
    for (QPushButton* b : {btRepair, btExit})
        b->setAutoDefault(false);
    top->addWidget(Label1);
    top->addWidget(edUser);
    top->addWidget(Label2);
    top->addWidget(edTabFilter);
    top->addWidget(btRefresh);
    top->addStretch();
    top->addWidget(btRepair);
    top->addWidget(btExit);
    layout->addLayout(top);

    paValid = named(new QWidget(this), "paValid");
    auto* valid = new QVBoxLayout(paValid);
    valid->setContentsMargins(0, 0, 0, 0);
    dbgTables = named(new ui::TThemedDBGrid(paValid), "dbgTables");
    dbgTables->setReadOnly(true);
    dbgTables->setRowSelect(true);
    valid->addWidget(dbgTables, 1);

    paGumbi = named(new QWidget(paValid), "paGumbi");
    auto* buttons = new QVBoxLayout(paGumbi);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* analysing = new QHBoxLayout;
    Label3 = named(new QLabel(QStringLiteral("ANALYZE TABLE:"), paGumbi), "Label3");
    laAnalTable = named(new QLabel(paGumbi), "laAnalTable");
    laAnalTable->setStyleSheet(QStringLiteral("color: red"));
    cbCascade = named(new QCheckBox(QStringLiteral("Cascade"), paGumbi), "cbCascade");
    analysing->addWidget(Label3);
    analysing->addWidget(laAnalTable, 1);
    analysing->addWidget(cbCascade);
    buttons->addLayout(analysing);
    auto* commands = new QHBoxLayout;
    btAnal = named(new QPushButton(QStringLiteral("Analyze selected table"), paGumbi), "btAnal");
    btAnalAll = named(new QPushButton(QStringLiteral("Analyze all tables"), paGumbi), "btAnalAll");
    btCancel = named(new QPushButton(QStringLiteral("Cancel"), paGumbi), "btCancel");
    for (QPushButton* b : {btAnal, btAnalAll, btCancel}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    commands->addStretch();
    buttons->addLayout(commands);
    meNapake = named(new QPlainTextEdit(paGumbi), "meNapake");
    meNapake->setReadOnly(true);
    meNapake->setMaximumHeight(120);
    buttons->addWidget(meNapake);
    valid->addWidget(paGumbi);
    paValid->hide();
    layout->addWidget(paValid, 1);
    // Keeps the owner row at the top while the list is hidden.
    layout->addStretch(0);

    connect(btRefresh, &QPushButton::clicked, this, [this] { btRefreshClick(); });
    connect(btRepair, &QPushButton::clicked, this, &TfmValiStru::btRepairClick);
    connect(btExit, &QPushButton::clicked, this, &TfmValiStru::btExitClick);
    connect(btAnal, &QPushButton::clicked, this, &TfmValiStru::btAnalClick);
    connect(btAnalAll, &QPushButton::clicked, this, &TfmValiStru::btAnalAllClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmValiStru::btCancelClick);
}

void TfmValiStru::FormCreate() {
    laAnalTable->clear();
    edUser->setText(main_.currOwner);
    pAuto = false;
    setCaptions();
    // The findings of the last validation go; the table is created where it is missing.
    dbaccess::Query prepare(main_.osOracle);
    try {
        prepare.setSqlText(queries::truncateInvalidRows());
        prepare.execute();
    } catch (const dbaccess::OracleError&) {
        try {
            prepare.setSqlText(queries::createInvalidRows());
            prepare.execute();
        } catch (const dbaccess::OracleError& error) {
            main_.dialogs().messageBox(platform::message(error.message(), platform::MessageKind::Error));
        }
    }
}

bool TfmValiStru::btRefreshClick() {
    if (!idle())
        return false;
    dbgTables->setDataSet(nullptr);
    quNapake.close();
    paGumbi->show();
    if (edUser->text().isEmpty()) {
        main_.dialogs().messageBox(platform::message(QStringLiteral("Owner is empty!"), platform::MessageKind::Warning));
        return false;
    }
    // The filter is a pattern, bound as a value; the owner names the tables' schema.
    if (!workspace::acceptTypedName(main_, edUser->text(), QStringLiteral("Owner"), QStringLiteral("Lastnik")))
        return false;
    const QString owner = dbaccess::dictionaryName(edUser->text());
    try {
        quTables.close();
        quTables.setSql(queries::tables());
        quTables.deleteVariables();
        quTables.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        quTables.declareVariable(QStringLiteral("tabFilter"), dbaccess::VariableType::String);
        quTables.setVariable(QStringLiteral("upor"), owner);
        quTables.setVariable(QStringLiteral("tabFilter"), edTabFilter->text() + u'%');
        quTables.open();
        if (quTables.isEmpty() && !ownerExists(edUser->text())) {
            quTables.close();
            main_.dialogs().messageBox(platform::message(
                QStringLiteral("Owner %1 does not exist!").arg(edUser->text()), platform::MessageKind::Warning));
            return false;
        }
    } catch (const dbaccess::OracleError& error) {
        main_.dialogs().messageBox(platform::message(error.message(), platform::MessageKind::Error));
        return false;
    }
    owner_ = owner;
    dbgTables->setDataSet(&quTables);
    paValid->show();
    return true;
}

bool TfmValiStru::ownerExists(const QString& owner) {
    dbaccess::Query check(main_.osOracle);
    check.setSql(queries::ownerExists());
    check.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    check.setVariable(QStringLiteral("upor"), owner);
    check.execute();
    return !check.eof() && check.field(QStringLiteral("NUM")).asInteger() > 0;
}

void TfmValiStru::btRepairClick() {
    main_.windowOpeners.open(QStringLiteral("fmRepairTable"));
}

void TfmValiStru::btAnalClick() {
    if (!idle() || !quTables.isOpen() || quTables.isEmpty() || dbgTables->dataSet() != &quTables)
        return;
    startAnalysis({quTables.field(QStringLiteral("TABLE_NAME")).asString()});
}

void TfmValiStru::btAnalAllClick() {
    if (!idle() || !quTables.isOpen() || dbgTables->dataSet() != &quTables)
        return;
    pKonec = false;
    QStringList tables;
    try {
        quTables.fetchAll();
        for (int row = 0; row < quTables.recordCount(); ++row)
            tables << quTables.field(row, 0).asString();
    } catch (const dbaccess::OracleError& error) {
        main_.dialogs().messageBox(platform::message(error.message(), platform::MessageKind::Error));
        return;
    }
    startAnalysis(tables);
}

void TfmValiStru::btCancelClick() {
    pKonec = true;
}

void TfmValiStru::btExitClick() {
    close();
}

void TfmValiStru::startAnalysis(QStringList tables) {
    // One run's findings together: the memo is emptied once, not before each table.
    meNapake->clear();
    failures_ = 0;
    invalidRows_ = 0;
    queue_ = std::move(tables);
    next_ = 0;
    analysing_ = true;
    for (QPushButton* b : {btRefresh, btAnal, btAnalAll})
        b->setEnabled(false);
    analyseNext();
}

void TfmValiStru::analyseNext() {
    if (pKonec || next_ >= queue_.size()) {
        analysing_ = false;
        pKonec = false;
        laAnalTable->clear();
        for (QPushButton* b : {btRefresh, btAnal, btAnalAll})
            b->setEnabled(true);
        showResult();
        return;
    }
    const QString& table = queue_[next_];
    laAnalTable->setText(table);
    if (queue_.size() > 1 && next_ < quTables.recordCount())
        quTables.setRecNo(next_ + 1);
    tableRun_ = runner_.execute(main_.osOracle, queries::analyzeTable(owner_, table, cbCascade->isChecked()));
}

void TfmValiStru::tableAnalysed(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    if (run != tableRun_ || !analysing_)
        return;
    // A failed analysis is a finding: the table could not be validated.
    if (error) {
        ++failures_;
        meNapake->appendPlainText(owner_ + u'.' + queue_[next_] + QStringLiteral(": ") +
                                  error->message().section(u'\n', 0, 0).trimmed());
    }
    laAnalTable->clear();
    ++next_;
    analyseNext();
}

void TfmValiStru::showResult() {
    dbgTables->setDataSet(nullptr);
    try {
        quNapake.close();
        quNapake.setSqlText(queries::invalidRows());
        quNapake.setQueryAllRecords(true);
        quNapake.open();
        invalidRows_ = quNapake.recordCount();
    } catch (const dbaccess::OracleError& error) {
        ++failures_;
        meNapake->appendPlainText(error.message().section(u'\n', 0, 0).trimmed());
    }
    if (invalidRows_ > 0) {
        dbgTables->setDataSet(&quNapake);
        paGumbi->hide();
    } else {
        quNapake.close();
        dbgTables->setDataSet(&quTables);
    }
    const bool found = foundSomething();
    emit analysisEnded(found);
    if (found && invalidRows_ > 0)
        return;
    if (pAuto) {
        // Nothing found: the automatic run has nothing to show. Failures stay on screen.
        if (!found)
            close();
        return;
    }
    main_.dialogs().messageBox(platform::message(nizKonec));
}

void TfmValiStru::tiStartTimer() {
    tiStart->stop();
    if (!btRefreshClick()) {
        // No list, no analysis: the automatic run ends with what the user was told.
        emit analysisEnded(true);
        return;
    }
    btAnalAllClick();
}

bool TfmValiStru::refuseWhileAnalysing() {
    if (idle())
        return false;
    ui::refuseWhileBusy(main_, QStringLiteral("The tables are still being analysed. Press Cancel and wait for the current table."),
                        QStringLiteral("Analiza tabel še teče. Pritisni Prekini in počakaj na trenutno tabelo."));
    return true;
}

void TfmValiStru::closeEvent(QCloseEvent* e) {
    if (refuseWhileAnalysing()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfmValiStru::reject() {
    if (refuseWhileAnalysing())
        return;
    QDialog::reject();
}

} // namespace maintenance

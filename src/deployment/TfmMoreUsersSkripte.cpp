// The manager's overview page "Izvedene skripte": installations with executed or missing scripts since a date, and their rows.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "deployment/InstallationQueries.h"
#include "deployment/TfmScript.h"
#include "ui/DataSetMemo.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace deployment {

void TfmMoreUsers::buildSkripteTab() {
    tabSkripte = new QWidget;
    tabSkripte->setObjectName(QStringLiteral("tabSkripte"));
    // dbgInstall gets its data set only at the first refresh.
    dbgInstall = readOnlyGrid(tabSkripte, "dbgInstall",
                              columnsOf({{"USERINDEX", 75}, {"USERNAME", 100}, {"FULLNAME", 170}, {"INSTANCE", 80},
                                         {"LASTSCRIPTDATE", 140}, {"LASTSCRIPTSTATUS", 125}}));
    dbgInstall->installEventFilter(this);
    dbgNapake = readOnlyGrid(tabSkripte, "dbgNapake",
                             columnsOf({{"SCRIPT_NAME", 160}, {"SCRIPT_COUNTER", 110}, {"SCRIPT_STAT", 90}, {"SCRIPT_DATE", 140}}));
    dbgSkripte = readOnlyGrid(tabSkripte, "dbgSkripte", columnsOf({{"SCRIPT_NAME", 160}}));
    dbgSkripte->hide();   // until the first refresh
    dbmSkripta = new ui::DataSetMemo(tabSkripte);
    dbmSkripta->setObjectName(QStringLiteral("dbmSkripta"));
    dbmNapaka = new ui::DataSetMemo(tabSkripte);
    dbmNapaka->setObjectName(QStringLiteral("dbmNapaka"));
    for (ui::DataSetMemo* memo : {dbmSkripta, dbmNapaka})
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The two memos show SCRIPT_CONT and SCRIPT_ERR of dbgNapake's current row, so they follow
    // that grid.
    dbmSkripta->setSource(dbgNapake->dataModel(), QStringLiteral("SCRIPT_CONT"));
    dbmNapaka->setSource(dbgNapake->dataModel(), QStringLiteral("SCRIPT_ERR"));

    cbZap = new QComboBox(tabSkripte);
    cbZap->setObjectName(QStringLiteral("cbZap"));
    cbZap->setEditable(true);
    // Editable, so any text typed in becomes choice.order, not only these four entries.
    cbZap->addItems({QStringLiteral("INDEX"), QStringLiteral("UPORABNIK"), QStringLiteral("ZADNJA SKRIPTA"), QStringLiteral("INSTANCA")});
    cbIzvedeno = new QCheckBox(QStringLiteral("izvedeno"), tabSkripte);
    cbIzvedeno->setObjectName(QStringLiteral("cbIzvedeno"));
    cbNapake = new QCheckBox(QStringLiteral("z napakami"), tabSkripte);
    cbNapake->setObjectName(QStringLiteral("cbNapake"));
    // The defaults list scripts with errors and scripts not executed.
    cbNapake->setChecked(true);
    cbNeizvedeno = new QCheckBox(QStringLiteral("neizvedeno"), tabSkripte);
    cbNeizvedeno->setObjectName(QStringLiteral("cbNeizvedeno"));
    cbNeizvedeno->setChecked(true);
    eddatumOD = new QLineEdit(tabSkripte);
    eddatumOD->setObjectName(QStringLiteral("eddatumOD"));
    eddatumOD->setMinimumWidth(150);   // a date with its time
    edSkripte = new QLineEdit(QStringLiteral("%"), tabSkripte);
    edSkripte->setObjectName(QStringLiteral("edSkripte"));
    rbManjkajoce = new QRadioButton(QStringLiteral("manjkajoče skripte"), tabSkripte);
    rbManjkajoce->setObjectName(QStringLiteral("rbManjkajoce"));
    btOsvezi = new QPushButton(QStringLiteral("&Osveži"), tabSkripte);
    btOsvezi->setObjectName(QStringLiteral("btOsvezi"));
    connect(btOsvezi, &QPushButton::clicked, this, &TfmMoreUsers::btOsveziClick);
    connect(rbManjkajoce, &QRadioButton::clicked, this, &TfmMoreUsers::rbManjkajoceClick);
    connect(dbgInstall, &QAbstractItemView::clicked, this, &TfmMoreUsers::dbgInstallCellClick);
    connect(dbgNapake, &QAbstractItemView::doubleClicked, this, &TfmMoreUsers::dbgNapakeDblClick);

    auto* memos = new QSplitter(Qt::Vertical);
    memos->addWidget(dbmSkripta);
    memos->addWidget(dbmNapaka);
    auto* detail = new QSplitter(Qt::Horizontal);
    detail->addWidget(dbgNapake);
    detail->addWidget(memos);
    auto* top = new QSplitter(Qt::Horizontal);
    top->addWidget(dbgInstall);
    top->addWidget(dbgSkripte);
    auto* both = new QSplitter(Qt::Vertical);
    both->addWidget(top);
    both->addWidget(detail);

    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("Zaporedje:"), tabSkripte));
    panel->addWidget(cbZap);
    panel->addWidget(cbIzvedeno);
    panel->addWidget(cbNapake);
    panel->addWidget(cbNeizvedeno);
    panel->addWidget(new QLabel(QStringLiteral("Izvedeno OD:"), tabSkripte));
    panel->addWidget(eddatumOD);
    panel->addWidget(new QLabel(QStringLiteral("Skripte"), tabSkripte));
    panel->addWidget(edSkripte);
    panel->addWidget(rbManjkajoce);
    panel->addWidget(btOsvezi);
    QPushButton* konec = nullptr;
    auto* layout = new QVBoxLayout(tabSkripte);
    layout->addWidget(both, 1);
    layout->addLayout(panel);
    layout->addWidget(closeButtonRow(konec, {}));
    pcMU->addTab(tabSkripte, QStringLiteral("Izvedene skripte"));
}

// Reads the controls again at every call, with the date text as typed and the main session's date
// format. Each refresh and each detail load therefore uses the current settings.
OverviewChoice TfmMoreUsers::overviewChoice() const {
    OverviewChoice choice;
    choice.order = cbZap->currentText();
    choice.executed = cbIzvedeno->isChecked();
    choice.withErrors = cbNapake->isChecked();
    choice.notExecuted = cbNeizvedeno->isChecked();
    choice.missing = rbManjkajoce->isChecked();
    choice.since = eddatumOD->text();
    choice.names = edSkripte->text();
    choice.dateFormat = main_.osOracle.dateFormat();
    return choice;
}

// Runs work on the main session. On error, the pending steps are cleared, the error is shown and
// then is skipped. Each call starts the operation, including calls made from inside a then.
void TfmMoreUsers::runOnMain(std::function<void()> work, std::function<void()> then) {
    steps_.add(main_.osOracle, std::move(work), [this, then = std::move(then)](const std::optional<dbaccess::OracleError>& error) {
        if (error) {
            steps_.clear();
            ui::showError(main_.dialogs(), error->message());
            return;
        }
        if (then)
            then();
    });
    startOperation();
}

void TfmMoreUsers::fillOverviewDate() {
    auto date = std::make_shared<QString>();
    runOnMain(
        [this, date] {
            dbaccess::Query latest(main_.osOracle);
            latest.setSql(InstallationQueries::overviewDate());
            latest.execute();
            *date = latest.eof() ? QString() : latest.field(0).asString();
        },
        [this, date] {
            eddatumOD->setText(*date);
            // The refresh uses the latest date that was just filled in.
            btOsveziClick();
        });
}

void TfmMoreUsers::btOsveziClick() {
    const OverviewChoice choice = overviewChoice();
    // The missing mode uses the second pair of data sets. Both are members, so capturing the
    // reference lives as long as the window.
    dbaccess::DataSet& installations = choice.missing ? quScr_Pregled2 : quSCR_Pregled1;
    // The three grids are detached while their data sets are reopened.
    for (ui::TThemedDBGrid* grid : {dbgSkripte, dbgInstall, dbgNapake})
        grid->setDataSet(nullptr);
    runOnMain(
        [this, choice, &installations] {
            // The stored-scripts list and the installations list are reopened in one step, with
            // the same choice bound to both.
            reopen(quSkripte, InstallationQueries::storedScripts(),
                   [&](dbaccess::SqlStatement& ds) { ScriptOverview::bindStoredScripts(ds, choice); });
            reopen(installations, ScriptOverview::installations(choice),
                   [&](dbaccess::SqlStatement& ds) { ScriptOverview::bindInstallations(ds, choice); });
        },
        [this, &installations] {
            dbgSkripte->setDataSet(&quSkripte);
            dbgSkripte->show();
            dbgInstall->setDataSet(&installations);
            // The detail follows the installations list's current row once the list is attached.
            showScriptDetail();
        });
}

void TfmMoreUsers::showScriptDetail() {
    const OverviewChoice choice = overviewChoice();
    dbaccess::DataSet* installations = dbgInstall->dataSet();
    // The owner is the current installation row's USERNAME, or empty when the list is missing,
    // closed or empty.
    const QString owner = installations && installations->isOpen() && !installations->isEmpty()
                              ? installations->field(QStringLiteral("USERNAME")).asString()
                              : QString();
    // The detail data set is chosen by the same missing mode as the list.
    dbaccess::DataSet& detail = choice.missing ? quNapake2 : quNapake1;
    dbgNapake->setDataSet(nullptr);
    runOnMain(
        [choice, owner, &detail] {
            reopen(detail, ScriptOverview::detail(choice),
                   [&](dbaccess::SqlStatement& ds) { ScriptOverview::bindDetail(ds, choice, owner); });
        },
        [this, &detail] { dbgNapake->setDataSet(&detail); });
}

void TfmMoreUsers::rbManjkajoceClick() {
    // Once on, the missing mode stays for the window's life: the memos have nothing to show.
    dbmSkripta->setSource(nullptr, QString());
    dbmNapaka->setSource(nullptr, QString());
    dbmSkripta->clear();
    dbmNapaka->clear();
    dbmSkripta->hide();
    dbmNapaka->hide();
}

void TfmMoreUsers::dbgInstallCellClick() {
    // Reads the choice again, so changed controls also affect the detail, not just the clicked
    // row.
    showScriptDetail();
}

void TfmMoreUsers::dbgNapakeDblClick() {
    dbaccess::DataSet* detail = dbgNapake->dataSet();
    // A double-click on an empty or closed list does nothing.
    if (!detail || !detail->isOpen() || detail->isEmpty())
        return;
    const QString name = detail->field(QStringLiteral("SCRIPT_NAME")).asString();
    // Opens, or brings forward, the "fmScript" window. A result that is not a TfmScript ends the
    // click.
    auto* script = qobject_cast<TfmScript*>(main_.windowOpeners.open(QStringLiteral("fmScript")));
    if (!script)
        return;
    // The script window loads the clicked name as if it had been chosen in its list.
    script->p_auto = false;
    script->cbAllScripts->setEditText(name);
    script->cbAllScriptsClick();
}

} // namespace deployment

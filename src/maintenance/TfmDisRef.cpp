// The disabled references window: the key list, the violating rows, copying their query and enabling a key.
#include "maintenance/TfmDisRef.h"

#include "access/OracleError.h"
#include "maintenance/IntegrityQueries.h"
#include "access/OracleName.h"
#include "workspace/TypedName.h"
#include "ui/EditRules.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace maintenance {

using ui::named;

TfmDisRef::TfmDisRef(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quConsNap(main.osOracle), quCol(main.osOracle), quColName(main.osOracle), quNapake(main.osOracle),
      main_(main) {
    setObjectName(QStringLiteral("fmDisRef"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Disabled referencies"));
    resize(820, 560);
    buildLayout();

    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { rowsArrived(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { rowsArrived(run, error); });

    FormCreate();
}

TfmDisRef::~TfmDisRef() {
    // The grids let go of the data sets before these go.
    dbgDisabled->setDataSet(nullptr);
    dbgNapake->setDataSet(nullptr);
}

void TfmDisRef::buildLayout() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Label3 = named(new QLabel(QStringLiteral("User:"), this), "Label3");
    edUser = named(new QLineEdit(this), "edUser");
    ui::forceUpperCase(edUser);
    edUser->setMaximumWidth(180);
    btRefrNap = named(new QPushButton(this), "btRefrNap");
    btRefrNap->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btRefrNap->setToolTip(QStringLiteral("Refresh"));
    btNapake = named(new QPushButton(QStringLiteral("&Errors"), this), "btNapake");
    btEnable = named(new QPushButton(QStringLiteral("Enable"), this), "btEnable");
    spCapture = ui::toolButton(this, "spCapture", QStyle::SP_DialogSaveButton, QStringLiteral("Copy query"));
    btExit = named(new QPushButton(QStringLiteral("Exit"), this), "btExit");
    for (QPushButton* b : {btRefrNap, btNapake, btEnable, btExit})
        b->setAutoDefault(false);
    top->addWidget(Label3);
    top->addWidget(edUser);
    top->addWidget(btRefrNap);
    top->addSpacing(12);
    top->addWidget(btNapake);
    top->addWidget(btEnable);
    top->addWidget(spCapture);
    top->addStretch();
    top->addWidget(btExit);
    layout->addLayout(top);

    auto* info = new QGridLayout;
    Label1 = named(new QLabel(QStringLiteral("TABLE:"), this), "Label1");
    laTabela = named(new QLabel(this), "laTabela");
    Label2 = named(new QLabel(QStringLiteral("Column:"), this), "Label2");
    laKolone = named(new QLabel(this), "laKolone");
    laStat = named(new QLabel(this), "laStat");
    laStat->setStyleSheet(QStringLiteral("color: red"));
    info->addWidget(Label1, 0, 0);
    info->addWidget(laTabela, 0, 1);
    info->addWidget(Label2, 1, 0);
    info->addWidget(laKolone, 1, 1);
    info->addWidget(laStat, 0, 2, 2, 1, Qt::AlignRight);
    info->setColumnStretch(1, 1);
    layout->addLayout(info);

    auto* split = new QSplitter(Qt::Vertical, this);
    dbgDisabled = named(new ui::TThemedDBGrid(split), "dbgDisabled");
    dbgDisabled->setReadOnly(true);
    dbgDisabled->setRowSelect(true);
    dbgDisabled->setColumns({{QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_NAME"), 200},
                             {QStringLiteral("CONSTRAINT_NAME"), QStringLiteral("CONSTRAINT_NAME"), 200},
                             {QStringLiteral("R_CONSTRAINT_NAME"), QStringLiteral("R_CONSTRAINT_NAME"), 200},
                             {QStringLiteral("OWNER"), QStringLiteral("OWNER"), 100},
                             {QStringLiteral("R_OWNER"), QStringLiteral("R_OWNER"), 100}});
    dbgNapake = named(new ui::TThemedDBGrid(split), "dbgNapake");
    dbgNapake->setReadOnly(true);
    dbgNapake->hide();
    split->addWidget(dbgDisabled);
    split->addWidget(dbgNapake);
    layout->addWidget(split, 1);

    connect(btRefrNap, &QPushButton::clicked, this, &TfmDisRef::btRefrNapClick);
    connect(btNapake, &QPushButton::clicked, this, &TfmDisRef::btNapakeClick);
    connect(btEnable, &QPushButton::clicked, this, &TfmDisRef::btEnableClick);
    connect(btExit, &QPushButton::clicked, this, &TfmDisRef::btExitClick);
    connect(spCapture, &QToolButton::clicked, this, &TfmDisRef::spCaptureClick);
    connect(dbgDisabled, &ui::TThemedDBGrid::currentRowChanged, this, [this] {
        if (idle())
            prepareKey();
    });
    connect(dbgDisabled, &QAbstractItemView::doubleClicked, this, &TfmDisRef::btNapakeClick);
}

void TfmDisRef::FormCreate() {
    laTabela->clear();
    laStat->clear();
    // An empty owner lists the disabled keys of every owner.
    edUser->setText(main_.currOwner.isEmpty() ? QString() : main_.connUser.toUpper());
    setCaptions();
    btRefrNapClick();
}

void TfmDisRef::showError(const QString& text) {
    main_.dialogs().messageBox(platform::message(text, platform::MessageKind::Error));
}

void TfmDisRef::btRefrNapClick() {
    // An empty owner stands for every owner; any other is a name by the rule.
    if (!idle() || (!edUser->text().isEmpty() &&
                    !workspace::acceptTypedName(main_, edUser->text(), QStringLiteral("User"), QStringLiteral("Lastnik"))))
        return;
    dbgDisabled->setDataSet(nullptr);
    try {
        quConsNap.close();
        quConsNap.setSql(queries::disabledKeys());
        quConsNap.deleteVariables();
        quConsNap.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        quConsNap.setVariable(QStringLiteral("upor"), dbaccess::dictionaryName(edUser->text()));
        quConsNap.setQueryAllRecords(true);
        quConsNap.open();
    } catch (const dbaccess::OracleError& error) {
        showError(error.message());
    }
    dbgDisabled->setDataSet(&quConsNap);
    prepareKey();
}

void TfmDisRef::prepareKey() {
    dbgNapake->hide();
    dbgNapake->setDataSet(nullptr);
    quNapake.close();
    laKolone->setText(QStringLiteral(" "));
    key_ = DisabledKey{};
    keyName_.clear();
    quNapake.setSqlText(QString());
    if (!quConsNap.isOpen() || quConsNap.isEmpty())
        return;
    key_.owner = quConsNap.field(QStringLiteral("OWNER")).asString();
    key_.table = quConsNap.field(QStringLiteral("TABLE_NAME")).asString();
    keyName_ = quConsNap.field(QStringLiteral("CONSTRAINT_NAME")).asString();
    const QString referencedKey = quConsNap.field(QStringLiteral("R_CONSTRAINT_NAME")).asString();
    try {
        quCol.close();
        quCol.setSql(queries::keyColumns());
        quCol.deleteVariables();
        quCol.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        quCol.declareVariable(QStringLiteral("cons_name"), dbaccess::VariableType::String);
        quCol.setVariable(QStringLiteral("upor"), key_.owner);
        quCol.setVariable(QStringLiteral("cons_name"), keyName_);
        quCol.setQueryAllRecords(true);
        quCol.open();
        QString columns = QStringLiteral(" ");
        for (bool more = !quCol.isEmpty(); more; quCol.next(), more = !quCol.eof()) {
            const QString column = quCol.field(QStringLiteral("COLUMN_NAME")).asString();
            key_.columns << column;
            columns += column + u' ';
        }
        quCol.close();
        laKolone->setText(columns);
        if (referencedKey.isEmpty())
            return;
        key_.referencedOwner = quConsNap.field(QStringLiteral("R_OWNER")).asString();
        quColName.close();
        quColName.setSql(queries::referencedColumns());
        quColName.deleteVariables();
        quColName.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        quColName.declareVariable(QStringLiteral("idxName"), dbaccess::VariableType::String);
        quColName.setVariable(QStringLiteral("upor"), key_.referencedOwner);
        quColName.setVariable(QStringLiteral("idxName"), referencedKey);
        quColName.setQueryAllRecords(true);
        quColName.open();
        for (bool more = !quColName.isEmpty(); more; quColName.next(), more = !quColName.eof()) {
            key_.referencedTable = quColName.field(QStringLiteral("TABLE_NAME")).asString();
            key_.referencedColumns << quColName.field(QStringLiteral("COLUMN_NAME")).asString();
        }
        quColName.close();
    } catch (const dbaccess::OracleError& error) {
        showError(error.message());
        return;
    }
    laTabela->setText(key_.owner + u'.' + key_.table);
    quNapake.setSqlText(DisabledReferenceQuery::build(key_));
}

void TfmDisRef::btNapakeClick() {
    // A key without a referenced table has no query to run.
    if (!idle() || quNapake.sqlText().isEmpty())
        return;
    laStat->setText(nizWorking);
    dbgNapake->setDataSet(nullptr);
    quNapake.close();
    readRun_ = runner_.open(quNapake, main_.osOracle);
}

void TfmDisRef::rowsArrived(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    if (run != readRun_)
        return;
    laStat->clear();
    if (error) {
        showError(error->message());
    } else {
        dbgNapake->setDataSet(&quNapake);
        dbgNapake->show();
    }
    emit rowsRead();
}

void TfmDisRef::spCaptureClick() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(quNapake.sqlText());
}

void TfmDisRef::btEnableClick() {
    if (!idle() || keyName_.isEmpty())
        return;
    laStat->setText(nizEnabling);
    // execDyn shows what stops the key (ORA-02298) itself.
    main_.execDyn(queries::enableKey(key_.owner, key_.table, keyName_));
    laStat->clear();
    btRefrNapClick();
}

void TfmDisRef::btExitClick() {
    close();
}

bool TfmDisRef::refuseWhileReading() {
    if (idle())
        return false;
    ui::refuseWhileBusy(main_, QStringLiteral("The rows are still being read. Wait until the reading ends."),
                        QStringLiteral("Branje zapisov še teče. Počakaj, da se konča."));
    return true;
}

void TfmDisRef::closeEvent(QCloseEvent* e) {
    if (refuseWhileReading()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfmDisRef::reject() {
    if (refuseWhileReading())
        return;
    QDialog::reject();
}

} // namespace maintenance

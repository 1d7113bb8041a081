// The disabled references window: the key list, the violating rows, copying their query and enabling a key.
#include "maintenance/TfmDisRef.h"

#include "access/OracleError.h"
#include "maintenance/DisabledReferences.h"
#include "access/OracleName.h"
#include "workspace/TypedName.h"
#include "ui/EditRules.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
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

// All four data sets use the main session osOracle. The session queue is made after buildLayout
// because it reports to laSession, and FormCreate comes last because it posts work to that queue.
TfmDisRef::TfmDisRef(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quConsNap(main.osOracle), quCol(main.osOracle), quColName(main.osOracle), quNapake(main.osOracle),
      main_(main) {
    setObjectName(QStringLiteral("fmDisRef"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Disabled referencies"));
    resize(820, 560);
    buildLayout();
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);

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
    // With auto-default off, Enter in edUser does not press one of these buttons.
    for (QPushButton* b : {btRefrNap, btNapake, btEnable, btExit})
        b->setAutoDefault(false);
    top->addWidget(Label3);
    top->addWidget(edUser);
    top->addWidget(btRefrNap);
    top->addSpacing(12);
    top->addWidget(btNapake);
    top->addWidget(btEnable);
    top->addWidget(spCapture);
    laSession = named(new QLabel(this), "laSession");
    top->addWidget(laSession, 1);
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
    // While rows are read, moving in the key grid does not reset quNapake or the row grid under
    // the running read.
    connect(dbgDisabled, &ui::TThemedDBGrid::currentRowChanged, this, [this] {
        if (!readingRows_)
            prepareKey();
    });
    // A double-click on a key does what the Errors button does.
    connect(dbgDisabled, &QAbstractItemView::doubleClicked, this, &TfmDisRef::btNapakeClick);
}

void TfmDisRef::FormCreate() {
    laTabela->clear();
    laStat->clear();
    // An empty owner lists the disabled keys of every owner.
    edUser->setText(main_.currOwner.isEmpty() ? QString() : main_.connUser.toUpper());
    setCaptions();
    listKeys();
}

void TfmDisRef::btRefrNapClick() {
    // Refused while rows are read or when admitClick turns the click down.
    if (readingRows_ || !sessionWork_->admitClick(main_.osOracle))
        return;
    listKeys();
}

void TfmDisRef::listKeys() {
    // An empty owner stands for every owner; any other is a name by the rule.
    if (readingRows_ || (!edUser->text().isEmpty() &&
                         !workspace::acceptTypedName(main_, edUser->text(), QStringLiteral("User"), QStringLiteral("Lastnik"))))
        return;
    // The grid lets go of the keys while the worker reads them again.
    dbgDisabled->setDataSet(nullptr);
    // Counts listings in flight so that only the last to end reattaches the grid. Two quick
    // refreshes raise it to 2; the first end drops it to 1 and returns, and the second reaches 0
    // and shows the keys. An error also runs shown, so the count still comes down.
    ++listingsPending_;
    const auto shown = [this] {
        if (--listingsPending_ > 0)
            return;
        dbgDisabled->setDataSet(&quConsNap);
        prepareKey();
    };
    // The owner is normalised by dictionaryName when the job is posted, so later edits to the
    // field do not change it.
    sessionWork_->post(
        main_.osOracle, [this, owner = dbaccess::dictionaryName(edUser->text())] { DisabledReferences::openKeys(quConsNap, owner); },
        shown,
        [this, shown](const dbaccess::OracleError& error) {
            ui::showError(main_.dialogs(), error);
            shown();
        });
}

// Clears the previous key first, so with no open or no nonempty key list the window has no key.
// Enable then sees an empty keyName_ and Errors an empty query, and both do nothing.
void TfmDisRef::prepareKey() {
    dbgNapake->hide();
    dbgNapake->setDataSet(nullptr);
    quNapake.close();
    laKolone->setText(QStringLiteral(" "));
    key_ = DisabledKey{};
    keyName_.clear();
    quNapake.setSqlText(QString());
    // Each call takes a new number, and a description that ends after a newer call sees a
    // different keyRead_ and is dropped. For example, moving from key A to B quickly gives reads 1
    // and 2, and A's result, ending with 1, is not shown.
    const quint64 read = ++keyRead_;
    if (dbgDisabled->dataSet() != &quConsNap || !quConsNap.isOpen() || quConsNap.isEmpty())
        return;
    const DisabledReferences::KeyRow row{quConsNap.field(QStringLiteral("OWNER")).asString(),
                                         quConsNap.field(QStringLiteral("TABLE_NAME")).asString(),
                                         quConsNap.field(QStringLiteral("CONSTRAINT_NAME")).asString(),
                                         quConsNap.field(QStringLiteral("R_OWNER")).asString(),
                                         quConsNap.field(QStringLiteral("R_CONSTRAINT_NAME")).asString()};
    // Owner, table and name are set at once from the row, so Enable works before the description
    // ends.
    key_.owner = row.owner;
    key_.table = row.table;
    keyName_ = row.name;
    // The worker fills the shared result and the end callback reads it later; both hold it, so it
    // outlives either.
    auto key = std::make_shared<DisabledKey>();
    sessionWork_->post(
        main_.osOracle, [this, key, row] { *key = DisabledReferences::describe(quCol, quColName, row); },
        [this, key, row, read] {
            if (read != keyRead_)
                return;
            key_ = *key;
            QString columns = QStringLiteral(" ");
            for (const QString& column : key_.columns)
                columns += column + u' ';
            laKolone->setText(columns);
            // A key without a referenced key shows its columns but gets no table and no query.
            if (row.referencedKey.isEmpty())
                return;
            laTabela->setText(key_.owner + u'.' + key_.table);
            quNapake.setSqlText(DisabledReferenceQuery::build(key_));
        },
        [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
}

void TfmDisRef::btNapakeClick() {
    if (readingRows_ || !sessionWork_->admitClick(main_.osOracle))
        return;
    // After the current key's description, which gives the query.
    sessionWork_->whenFree(main_.osOracle, [this] {
        // A key without a referenced table has no query to run.
        if (readingRows_ || quNapake.sqlText().isEmpty())
            return;
        // readingRows_ is checked again inside, since another click could have started a read
        // while this one waited. Setting it blocks refresh, Enable, closing and key changes until
        // rowsArrived.
        readingRows_ = true;
        laStat->setText(nizWorking);
        dbgNapake->setDataSet(nullptr);
        sessionWork_->post(
            main_.osOracle, [this] { DisabledReferences::openRows(quNapake); }, [this] { rowsArrived(std::nullopt); },
            [this](const dbaccess::OracleError& error) { rowsArrived(error); });
    });
}

void TfmDisRef::rowsArrived(const std::optional<dbaccess::OracleError>& error) {
    // The flag is cleared first so the window accepts clicks again whatever the outcome. On an
    // error the row grid keeps no data set, and rowsRead is emitted either way.
    readingRows_ = false;
    laStat->clear();
    if (error) {
        ui::showError(main_.dialogs(), *error);
    } else {
        dbgNapake->setDataSet(&quNapake);
        dbgNapake->show();
    }
    emit rowsRead();
}

void TfmDisRef::spCaptureClick() {
    // The text may be empty when the key has no referenced key.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(quNapake.sqlText());
}

void TfmDisRef::btEnableClick() {
    // keyName_ comes from the current row in prepareKey. Owner, table and name are copied into the
    // job so a later key change does not alter it. After success or failure, the keys are listed
    // again.
    if (readingRows_ || keyName_.isEmpty() || !sessionWork_->admitClick(main_.osOracle))
        return;
    laStat->setText(nizEnabling);
    const auto enabled = [this] {
        laStat->clear();
        listKeys();
    };
    sessionWork_->post(
        main_.osOracle, [this, owner = key_.owner, table = key_.table, key = keyName_] {
            DisabledReferences::enable(main_.osOracle, owner, table, key);
        },
        enabled,
        [this, enabled](const dbaccess::OracleError& error) {
            // What stops the key (ORA-02298).
            ui::showError(main_.dialogs(), error);
            enabled();
        });
}

void TfmDisRef::btExitClick() {
    close();
}

// Returns true, after telling the user, while rows are read.
bool TfmDisRef::refuseWhileReading() {
    if (!readingRows_)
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

// Escape reaches reject, not closeEvent, so both need the check.
void TfmDisRef::reject() {
    if (refuseWhileReading())
        return;
    QDialog::reject();
}

} // namespace maintenance

// The errors window's creation, layout, listings, compile errors, dropping and closing.
#include "deployment/TfmErrors.h"

#include "access/OracleError.h"
#include "ui/TThemedDBGrid.h"
#include "deployment/WindowParts.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace deployment {

using parts::forceUpperCase;
using parts::named;

// The three data objects share main.osOracle. buildTools creates paTools, which is looked up by
// its object name right after.
TfmErrors::TfmErrors(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quInvalid(main.osOracle), quErrors(main.osOracle), objects(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmErrors"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Status of Procedures,Functions,Triggers..."));
    resize(860, 560);

    auto* layout = new QVBoxLayout(this);
    buildTools();
    layout->addWidget(findChild<QWidget*>(QStringLiteral("paTools")));
    auto* body = new QHBoxLayout;
    buildPages();
    buildRightPanel();
    body->addWidget(PCMain, 1);
    body->addWidget(paDesno);
    layout->addLayout(body, 1);

    // Must exist before FormCreate, which lists the invalid objects at once through it. Its status
    // goes to laSession.
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);

    FormCreate();
}

TfmErrors::~TfmErrors() {
    // The grids let go of the data sets before these go.
    DBGrid1->setDataSet(nullptr);
    DBGrid2->setDataSet(nullptr);
}

void TfmErrors::buildTools() {
    auto* tools = named(new QWidget(this), "paTools");
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    tbInvalid = parts::hintedToolButton(tools, "tbInvalid", QStringLiteral("Invalid objects"));
    tbSP = parts::hintedToolButton(tools, "tbSP", QStringLiteral("Status of Procedures,Functions,Triggers"));
    tbErrors = parts::hintedToolButton(tools, "tbErrors", QStringLiteral("User Errors"));
    tbCompile = parts::hintedToolButton(tools, "tbCompile", QStringLiteral("Compile"));
    // Compile is enabled only by listInvalid, so it applies only to the invalid listing.
    tbCompile->setEnabled(false);
    tbCompileAll = parts::hintedToolButton(tools, "tbCompileAll", QStringLiteral("Recompile All"));
    tbSource = parts::hintedToolButton(tools, "tbSource", QStringLiteral("Edit source"));
    tbExit = parts::hintedToolButton(tools, "tbExit", QStringLiteral("Exit"));
    for (QToolButton* b : {tbInvalid, tbSP, tbErrors, tbCompile, tbCompileAll, tbSource, tbExit})
        row->addWidget(b);
    row->addSpacing(16);
    laOwner = named(new QLabel(QStringLiteral("Owner:"), tools), "laOwner");
    edOwner = named(new QLineEdit(tools), "edOwner");
    forceUpperCase(edOwner);
    edOwner->setMaximumWidth(200);
    cbPrekini = named(new QCheckBox(QStringLiteral("Cancel"), tools), "cbPrekini");
    cbPrekini->setStyleSheet(QStringLiteral("color: red"));
    // Stays hidden here. The refusal message in refuseWhileCompiling asks the user to check it.
    cbPrekini->hide();
    row->addWidget(laOwner);
    row->addWidget(edOwner);
    row->addSpacing(16);
    row->addWidget(cbPrekini);
    row->addStretch();
    laSession = named(new QLabel(tools), "laSession");
    row->addWidget(laSession);

    connect(tbInvalid, &QToolButton::clicked, this, &TfmErrors::tbInvalidClick);
    connect(tbSP, &QToolButton::clicked, this, &TfmErrors::tbSPClick);
    connect(tbErrors, &QToolButton::clicked, this, &TfmErrors::tbErrorsClick);
    connect(tbCompile, &QToolButton::clicked, this, &TfmErrors::tbCompileClick);
    connect(tbCompileAll, &QToolButton::clicked, this, &TfmErrors::tbCompileAllClick);
    connect(tbSource, &QToolButton::clicked, this, &TfmErrors::tbSourceClick);
    connect(tbExit, &QToolButton::clicked, this, &TfmErrors::tbExitClick);
}

void TfmErrors::buildPages() {
    // A stack with no tabs: the empty page, the listing page and the errors page, switched with
    // setCurrentWidget.
    PCMain = named(new QStackedWidget(this), "PCMain");
    TabEmpty = named(new QWidget(PCMain), "TabEmpty");
    PCMain->addWidget(TabEmpty);

    tabInvalid = named(new QWidget(PCMain), "tabInvalid");
    auto* invalidPage = new QVBoxLayout(tabInvalid);
    invalidPage->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = named(new ui::TThemedDBGrid(tabInvalid), "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({{QStringLiteral("OBJECT_NAME"), QStringLiteral("OBJECT_NAME"), 260},
                         {QStringLiteral("OBJECT_TYPE"), QStringLiteral("OBJECT_TYPE"), 120},
                         {QStringLiteral("STATUS"), QStringLiteral("STATUS"), 70},
                         {QStringLiteral("LAST_MODIFICATION"), QStringLiteral("LAST_MODIFICATION"), 150}});
    invalidPage->addWidget(DBGrid1);
    PCMain->addWidget(tabInvalid);

    tabErrors = named(new QWidget(PCMain), "tabErrors");
    auto* errorsPage = new QVBoxLayout(tabErrors);
    errorsPage->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, tabErrors);
    DBGrid2 = named(new ui::TThemedDBGrid(split), "DBGrid2");
    DBGrid2->setReadOnly(true);
    DBGrid2->setColumns({{QStringLiteral("NAME"), QStringLiteral("NAME"), 260},
                         {QStringLiteral("TYPE"), QStringLiteral("TYPE"), 120},
                         {QStringLiteral("LINE"), QStringLiteral("LINE"), 60},
                         {QStringLiteral("POSITION"), QStringLiteral("POSITION"), 70}});
    meText = named(new QPlainTextEdit(split), "meText");
    meText->setReadOnly(true);
    split->addWidget(DBGrid2);
    split->addWidget(meText);
    // At a 3:1 ratio the error grid gets three quarters of the height and the error text one
    // quarter.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    errorsPage->addWidget(split);
    PCMain->addWidget(tabErrors);

    // A double click compiles only while Compile is enabled, that is, in the invalid listing.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (tbCompile->isEnabled())
            tbCompileClick();
    });
    // Moving in the error grid shows that row's TEXT in meText.
    connect(DBGrid2, &ui::TThemedDBGrid::currentRowChanged, this, &TfmErrors::showCurrentError);
}

void TfmErrors::buildRightPanel() {
    paDesno = named(new QWidget(this), "paDesno");
    paDesno->setFixedWidth(190);
    auto* panel = new QVBoxLayout(paDesno);
    panel->setContentsMargins(0, 0, 0, 0);
    laSearch = named(new QLabel(QStringLiteral("Search:"), paDesno), "laSearch");
    edSearch = named(new QLineEdit(paDesno), "edSearch");
    forceUpperCase(edSearch);
    btRefresh = named(new QPushButton(QStringLiteral("."), paDesno), "btRefresh");
    // As the default button, it is pressed by Enter in the search field, which refreshes the
    // listing.
    btRefresh->setDefault(true);
    btDropObject = named(new QPushButton(QStringLiteral("&Drop object"), paDesno), "btDropObject");
    btDropObject->setAutoDefault(false);
    gbOrder = named(new QGroupBox(QStringLiteral("Order:"), paDesno), "gbOrder");
    auto* order = new QVBoxLayout(gbOrder);
    rbType = named(new QRadioButton(QStringLiteral("type"), gbOrder), "rbType");
    rbObject = named(new QRadioButton(QStringLiteral("name"), gbOrder), "rbObject");
    rbLast = named(new QRadioButton(QStringLiteral("last modification"), gbOrder), "rbLast");
    // The last-modification order is selected at start; chosenOrder also returns it whenever
    // neither other button is checked.
    rbLast->setChecked(true);
    cbInvalid = named(new QCheckBox(QStringLiteral("Invalid"), gbOrder), "cbInvalid");
    for (QWidget* w : std::initializer_list<QWidget*>{rbType, rbObject, rbLast, cbInvalid})
        order->addWidget(w);
    auto* search = new QHBoxLayout;
    search->addWidget(edSearch);
    search->addWidget(btRefresh);
    panel->addWidget(laSearch);
    panel->addLayout(search);
    panel->addWidget(btDropObject);
    panel->addWidget(gbOrder);
    panel->addStretch();

    connect(btRefresh, &QPushButton::clicked, this, &TfmErrors::btRefreshClick);
    connect(btDropObject, &QPushButton::clicked, this, &TfmErrors::btDropObjectClick);
    for (QRadioButton* rb : {rbType, rbObject, rbLast})
        connect(rb, &QRadioButton::clicked, this, &TfmErrors::rbTypeClick);
}

void TfmErrors::FormCreate() {
    setCaptions();
    currAction.clear();
    tbCompile->setEnabled(false);
    // Appends user@server to the title set by setCaptions.
    setWindowTitle(windowTitle() + QStringLiteral("  (") + main_.connUser + u'@' + main_.connServer + u')');
    if (edOwner->text().isEmpty())
        edOwner->setText(main_.currOwner);
    listInvalid();
}

QString TfmErrors::owner() const {
    return edOwner->text();
}

InvalidObjects::Order TfmErrors::chosenOrder() const {
    if (rbType->isChecked())
        return InvalidObjects::Order::Type;
    if (rbObject->isChecked())
        return InvalidObjects::Order::Name;
    return InvalidObjects::Order::LastModification;
}

void TfmErrors::openListing(InvalidObjects::Listing listing) {
    // listing_ is remembered so rbTypeClick can reopen the same kind.
    listing_ = listing;
    // The grid lets go of the rows while the worker reads them again.
    DBGrid1->setDataSet(nullptr);
    PCMain->setCurrentWidget(tabInvalid);
    // Overlapping requests are counted, and only the last to finish reattaches the grid and emits
    // listed. For example, two quick clicks raise the count to 2; the first completion brings it
    // to 1 and returns, the second brings it to 0 and shows the rows.
    ++listingsPending_;
    const auto shown = [this] {
        if (--listingsPending_ > 0)
            return;
        DBGrid1->setDataSet(&quInvalid);
        emit listed();
    };
    sessionWork_->post(
        main_.osOracle,
        [this, listing, order = chosenOrder(), variables = listVariables_] {
            InvalidObjects::openListing(quInvalid, listing, order, variables.owner, variables.stat, variables.ime);
        },
        shown,
        [this, shown](const dbaccess::OracleError& error) {
            ui::showError(main_.dialogs(), error);
            // On an error the count still goes down, so a later success can reattach the grid.
            shown();
        });
}

bool TfmErrors::listingShown() const {
    // True only while the grid shows quInvalid and that data set is open.
    return DBGrid1->dataSet() == &quInvalid && quInvalid.isOpen();
}

// The panel is always shown. Its search, order and drop parts appear only for the full listing.
void TfmErrors::showListingLayout(bool full) {
    paDesno->show();
    for (QWidget* w : std::initializer_list<QWidget*>{gbOrder, btDropObject, laSearch, edSearch})
        w->setVisible(full);
}

void TfmErrors::tbInvalidClick() {
    // Refused while a compile pass runs, or when the session queue does not admit the click.
    if (passKind_ != PassKind::None || !sessionWork_->admitClick(main_.osOracle))
        return;
    listInvalid();
}

// It has no admitClick check, so FormCreate can call it directly; the Invalid button adds that
// check.
void TfmErrors::listInvalid() {
    if (passKind_ != PassKind::None)
        return;
    currAction = QStringLiteral("INVALID");
    // The values are owner, status and name pattern. "%" matches every name.
    listVariables_ = {owner(), QStringLiteral("INVALID"), QStringLiteral("%")};
    openListing(InvalidObjects::Listing::Invalid);
    setWindowTitle(nizInvalid);
    tbCompile->setEnabled(true);
    showListingLayout(false);
}

void TfmErrors::tbSPClick() {
    if (passKind_ != PassKind::None || !sessionWork_->admitClick(main_.osOracle))
        return;
    currAction = QStringLiteral("ALL");
    listVariables_ = {owner(), QStringLiteral("ALL"), QStringLiteral("%")};
    openListing(InvalidObjects::Listing::All);
    setWindowTitle(nizState);
    tbCompile->setEnabled(false);
    showListingLayout(true);
}

void TfmErrors::btRefreshClick() {
    // Outside the "ALL" listing, Refresh acts as the Invalid button.
    if (currAction != QStringLiteral("ALL")) {
        tbInvalidClick();
        return;
    }
    if (passKind_ != PassKind::None || !sessionWork_->admitClick(main_.osOracle))
        return;
    // The search text is wrapped in wildcards; for example, PKG gives "%PKG%". Invalid narrows the
    // status.
    listVariables_ = {owner(), cbInvalid->isChecked() ? QStringLiteral("INVALID") : QStringLiteral("ALL"),
                      u'%' + edSearch->text() + u'%'};
    openListing(InvalidObjects::Listing::All);
}

void TfmErrors::rbTypeClick() {
    if (passKind_ != PassKind::None || !sessionWork_->admitClick(main_.osOracle))
        return;
    // Reopens the same kind with the same variables; only the order differs.
    openListing(listing_);
}

void TfmErrors::tbErrorsClick() {
    if (passKind_ != PassKind::None || !sessionWork_->admitClick(main_.osOracle))
        return;
    paDesno->hide();
    DBGrid2->setDataSet(nullptr);
    meText->clear();
    // Uses the same counting as openListing, so only the last of overlapping reads attaches
    // quErrors.
    ++errorReadsPending_;
    const auto shown = [this] {
        if (--errorReadsPending_ > 0)
            return;
        DBGrid2->setDataSet(&quErrors);
        // Fills meText for the row that is current once the rows are attached.
        showCurrentError();
    };
    sessionWork_->post(
        main_.osOracle, [this, owner = owner()] { InvalidObjects::openErrors(quErrors, owner); }, shown,
        [this, shown](const dbaccess::OracleError& error) {
            ui::showError(main_.dialogs(), error);
            shown();
        });
    PCMain->setCurrentWidget(tabErrors);
    setWindowTitle(nizErrors);
    tbCompile->setEnabled(false);
}

void TfmErrors::showCurrentError() {
    const int row = DBGrid2->currentRow();
    // The text is cleared when the grid is not showing open errors, or when the row lies outside 0
    // to recordCount - 1.
    if (DBGrid2->dataSet() != &quErrors || !quErrors.isOpen() || row < 0 || row >= quErrors.recordCount()) {
        meText->clear();
        return;
    }
    meText->setPlainText(quErrors.field(row, quErrors.fieldIndex(QStringLiteral("TEXT"))).asString());
}

void TfmErrors::firstRow() {
    // Selects the first row, only when the listing is shown and holds rows.
    if (listingShown() && !quInvalid.isEmpty())
        DBGrid1->dataModel()->setCurrentRow(0);
}

void TfmErrors::btDropObjectClick() {
    const int row = DBGrid1->currentRow();
    // This needs an idle window, a shown listing and a current row before anything is posted.
    if (!idle() || !listingShown() || row < 0 || !sessionWork_->admitClick(main_.osOracle))
        return;
    // The object is taken from the row now, so the worker drops exactly what was selected at the
    // click.
    const ObjectRef object = InvalidObjects::objectAt(quInvalid, row);
    const QString named = object.owner + u'.' + object.name;
    sessionWork_->post(
        main_.osOracle, [this, object] { objects.drop(object); },
        [this, named, object] { ui::showMessage(main_.dialogs(), named + u' ' + object.type + QStringLiteral("  ") + nizDroped); },
        [this, named, object](const dbaccess::OracleError& error) {
            ui::showError(main_.dialogs(),
                          nizErrDrop + u' ' + named + u' ' + object.type + QStringLiteral("\n\n") + error.message());
        });
}

void TfmErrors::tbExitClick() {
    close();
}

bool TfmErrors::refuseWhileCompiling() {
    // Returns false when idle. Otherwise it passes the English and the Slovenian text to
    // refuseWhileBusy and returns true.
    if (idle())
        return false;
    parts::refuseWhileBusy(main_,
                           QStringLiteral("The objects are still being compiled. Check Cancel and wait until the current "
                                          "object is done."),
                           QStringLiteral("Objekti se še prevajajo. Označi Prekini in počakaj, da se trenutni objekt prevede."));
    return true;
}

void TfmErrors::closeEvent(QCloseEvent* e) {
    if (refuseWhileCompiling()) {
        // Ignoring the event keeps the window, and so its data sets, alive while compiling goes
        // on.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfmErrors::reject() {
    // Esc asks for the same as the close button, and gets the same answer while compiling.
    if (refuseWhileCompiling())
        return;
    QDialog::reject();
}

} // namespace deployment

// The triggers window: the list by owner and status, its memo, and ALTER TRIGGER for one or all.
#include "maintenance/TfmDisTrigg.h"

#include "access/OracleName.h"
#include "maintenance/PipeQueries.h"
#include "maintenance/TriggerSwitch.h"
#include "maintenance/WidgetNames.h"
#include "ui/DataSetMemo.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace maintenance {

// Both queries run on the workspace's shared session osOracle. quTrigg is the read-only list,
// bound by "upor" for the owner and "status". quDyn is handed to alterTriggers for the statements
// it runs.
TfmDisTrigg::TfmDisTrigg(workspace::Workspace& main, QWidget* parent)
    : MaintenanceWindow(main, parent), quTrigg(main.osOracle), quDyn(main.osOracle) {
    setObjectName(QStringLiteral("fmDisTrigg"));
    // Closing the window deletes it, which runs the destructor that takes quTrigg out of the grid.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Disabled Triggers"));
    resize(760, 520);
    quTrigg.setSql(pipequeries::triggers());
    quTrigg.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quTrigg.declareVariable(QStringLiteral("status"), dbaccess::VariableType::String);
    quTrigg.setReadOnly(true);
    quTrigg.setReadBuffer(1);

    auto* layout = new QVBoxLayout(this);
    dbgTrigg = named(new ui::TThemedDBGrid(this), "dbgTrigg");
    dbgTrigg->setReadOnly(true);
    dbgTrigg->setRowSelect(true);
    dbgTrigg->setColumns({{QStringLiteral("TABLE_OWNER"), QStringLiteral("TABLE_OWNER"), 110},
                          {QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_NAME"), 180},
                          {QStringLiteral("TRIGGER_NAME"), QStringLiteral("TRIGGER_NAME"), 200},
                          {QStringLiteral("TRIGGER_BODY"), QStringLiteral("TRIGGER_BODY"), 200}});
    layout->addWidget(dbgTrigg, 2);
    dbmBody = named(new ui::DataSetMemo(this), "dbmBody");
    // The memo reads TRIGGER_BODY through the grid's model, so it follows the grid's current row.
    dbmBody->setSource(dbgTrigg->dataModel(), QStringLiteral("TRIGGER_BODY"));
    layout->addWidget(dbmBody, 1);

    auto* panel = new QGridLayout;
    laOwner = named(new QLabel(QStringLiteral("Owner: "), this), "laOwner");
    edOwner = named(new QLineEdit(this), "edOwner");
    rbDisabled = named(new QRadioButton(QStringLiteral("Disabled"), this), "rbDisabled");
    // Disabled is checked at start, so the first refresh lists the owner's disabled triggers.
    rbDisabled->setChecked(true);
    rbEnabled = named(new QRadioButton(QStringLiteral("Enabled"), this), "rbEnabled");
    cbShowMemo = named(new QCheckBox(QStringLiteral("Show Memo"), this), "cbShowMemo");
    cbAll = named(new QCheckBox(QStringLiteral("All"), this), "cbAll");
    btRefresh = named(new QPushButton(QStringLiteral("&Refresh"), this), "btRefresh");
    btEnable = named(new QPushButton(QStringLiteral("&Enable"), this), "btEnable");
    btEnable->setDefault(true);
    btDisable = named(new QPushButton(QStringLiteral("&Disable"), this), "btDisable");
    btEnd = named(new QPushButton(QStringLiteral("Close"), this), "btEnd");
    // Clearing autoDefault keeps these three buttons from becoming the default when they get
    // focus, so Enter stays on Enable.
    for (QPushButton* b : {btRefresh, btDisable, btEnd}) b->setAutoDefault(false);
    panel->addWidget(laOwner, 0, 0);
    panel->addWidget(edOwner, 0, 1);
    panel->addWidget(rbDisabled, 0, 2);
    panel->addWidget(rbEnabled, 1, 2);
    panel->addWidget(cbShowMemo, 0, 3);
    panel->addWidget(cbAll, 1, 3);
    panel->addWidget(btRefresh, 0, 5);
    panel->addWidget(btEnable, 0, 6);
    panel->addWidget(btDisable, 1, 6);
    panel->addWidget(btEnd, 1, 5);
    // Column 4 holds nothing and takes all spare width, pushing the buttons in columns 5 and 6 to
    // the right edge.
    panel->setColumnStretch(4, 1);
    layout->addLayout(panel);

    connect(btRefresh, &QPushButton::clicked, this, &TfmDisTrigg::btRefreshClick);
    connect(btEnable, &QPushButton::clicked, this, &TfmDisTrigg::btEnableClick);
    connect(btDisable, &QPushButton::clicked, this, &TfmDisTrigg::btDisableClick);
    connect(btEnd, &QPushButton::clicked, this, &TfmDisTrigg::btEndClick);
    connect(cbShowMemo, &QCheckBox::clicked, this, &TfmDisTrigg::cbShowMemoClick);
    // Runs after every widget exists, since it fills edOwner, hides the memo and sets the
    // captions.
    FormCreate();
}

// The destructor body runs before the member quTrigg is destroyed, while the grid, a child widget,
// lives on until the base class deletes it. Detaching here leaves the grid no pointer to a dead
// data set.
TfmDisTrigg::~TfmDisTrigg() { attachList(false); }

void TfmDisTrigg::FormCreate() {
    edOwner->setText(main_.currOwner);
    cbShowMemo->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to hide the memo.
    cbShowMemoClick();
    setCaptions();
}

void TfmDisTrigg::setCaptions() {
    nizWrongOwner = QStringLiteral("Invalid owner name: %1");
    // Same pattern as the other windows: English first, Slovenian over it only for an exact "SLO".
    if (main_.currLanguage != QLatin1String("SLO")) return;
    nizWrongOwner = QStringLiteral("Napačno ime lastnika: %1");
    setWindowTitle(QStringLiteral("Triggerji"));
    laOwner->setText(QStringLiteral("Lastnik:"));
    rbDisabled->setText(QStringLiteral("Izklopljeni"));
    rbEnabled->setText(QStringLiteral("Vklopljeni"));
    cbShowMemo->setText(QStringLiteral("Prikaži trigger"));
    btRefresh->setText(QStringLiteral("&Osveži"));
    btEnable->setText(QStringLiteral("&Vklopi"));
    btDisable->setText(QStringLiteral("&Izklopi"));
    btEnd->setText(QStringLiteral("&Zapri"));
}

// Each activation re-reads the list with the owner and status shown at that moment.
void TfmDisTrigg::FormActivate() { btRefreshClick(); }

void TfmDisTrigg::attachList(bool attach) { dbgTrigg->setDataSet(attach ? &quTrigg : nullptr); }

void TfmDisTrigg::btRefreshClick() {
    // Status and owner are copied at the click, so the step uses them even if the widgets change
    // before it runs.
    const QString status = rbDisabled->isChecked() ? QStringLiteral("DISABLED") : QStringLiteral("ENABLED");
    const QString owner = edOwner->text();
    // The grid is taken off the data set while the query is closed and reopened, so it never reads
    // a half-reopened list.
    attachList(false);
    // The first callable reopens the query; the second re-attaches the grid on success. The third
    // re-attaches it and shows the error on failure, so the grid comes back either way.
    steps().add(
        [this, status, owner] {
            quTrigg.close();
            quTrigg.setVariable(QStringLiteral("status"), status);
            quTrigg.setVariable(QStringLiteral("upor"), owner);
            quTrigg.open();
        },
        [this] { attachList(true); },
        [this](const dbaccess::OracleError& error) {
            attachList(true);
            showError(error);
        });
}

void TfmDisTrigg::alterAllTriggers(const QString& mode) {
    // The owner is not checked here; alter checks it before calling.
    const QString owner = edOwner->text();
    attachList(false);
    // The list is walked from its first row; a failing ALTER stops the walk and the list is not
    // read again, so the triggers not yet reached stay as they were.
    steps().add(
        [this, owner, mode] {
            QStringList names;
            // The loop also ends at once when the list is closed or empty, so nothing is altered
            // then. All names are gathered before the first ALTER.
            for (quTrigg.first(); quTrigg.isOpen() && !quTrigg.eof() && !quTrigg.isEmpty(); quTrigg.next())
                names << quTrigg.field(QStringLiteral("TRIGGER_NAME")).asString();
            // The grid is detached while this runs, so moving the cursor with first and next does
            // not show in it.
            alterTriggers(quDyn, owner, names, mode);
        },
        [this] {
            attachList(true);
            // The list is re-read on success, so with the status filter the changed triggers drop
            // out. For example, Enable on the Disabled list leaves it empty when every ALTER
            // succeeded.
            btRefreshClick();
        },
        [this](const dbaccess::OracleError& error) {
            attachList(true);
            showError(error);
        });
}

void TfmDisTrigg::alter(const QString& mode) {
    const QString owner = edOwner->text();
    // An owner that fails the name check stops everything with a message showing the typed text;
    // no statement is queued.
    if (!dbaccess::isOracleName(owner)) {
        showMessage(nizWrongOwner.arg(owner));
        return;
    }
    // With All checked every listed trigger is altered. Otherwise only the grid's current row is
    // altered.
    if (cbAll->isChecked()) {
        alterAllTriggers(mode);
        return;
    }
    // A closed or empty list leaves nothing to alter, and nothing is shown.
    if (!quTrigg.isOpen() || quTrigg.isEmpty()) return;
    // The list holds the triggers of the owner exactly as typed, which is the dictionary's form.
    const QStringList names{quTrigg.field(QStringLiteral("TRIGGER_NAME")).asString()};
    // No completion step follows, so the list is not re-read and the row keeps its old status
    // until Refresh.
    steps().add([this, owner, names, mode] { alterTriggers(quDyn, owner, names, mode); });
}

void TfmDisTrigg::btEnableClick() { alter(QStringLiteral("ENABLE")); }

void TfmDisTrigg::btDisableClick() { alter(QStringLiteral("DISABLE")); }

// A hidden widget takes no room in the box layout, so the grid gets the memo's share of the
// height.
void TfmDisTrigg::cbShowMemoClick() { dbmBody->setVisible(cbShowMemo->isChecked()); }

// The window is deleted on close because WA_DeleteOnClose is set in the constructor.
void TfmDisTrigg::btEndClick() { close(); }

} // namespace maintenance

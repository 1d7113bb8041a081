// The manager's page "Invalidni objekti": an owner's invalid objects, their texts, and their re-creation on the installation's database.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "access/SqlStatement.h"
#include "deployment/InstallationQueries.h"
#include "deployment/InvalidRecreation.h"
#include "deployment/ObjectDdl.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace deployment {

namespace {

// The returned binder declares :lastnik as a string variable and sets it to owner. owner is held
// by value, so the binder still works in a later step after the caller's string is gone.
std::function<void(dbaccess::SqlStatement&)> ownerBind(const QString& owner) {
    return [owner](dbaccess::SqlStatement& statement) {
        statement.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
        statement.setVariable(QStringLiteral("lastnik"), owner);
    };
}

} // namespace

void TfmMoreUsers::buildInvalidTab() {
    tabInvalid = new QWidget;
    tabInvalid->setObjectName(QStringLiteral("tabInvalid"));
    // dbgPrevedi shows quInst. DBGUserNapake shows quInvalid until a re-creation attaches
    // quInvalidTmp to it.
    dbgPrevedi = readOnlyGrid(tabInvalid, "dbgPrevedi",
                              columnsOf({{"USERINDEX", 75}, {"USERNAME", 100}, {"INSTANCE", 80}, {"USER_PLOM", 90}, {"USER_FAKTUR", 95}}));
    dbgPrevedi->setDataSet(&quInst);
    dbgPrevedi->installEventFilter(this);
    DBGUserNapake = readOnlyGrid(tabInvalid, "DBGUserNapake", columnsOf({{"OBJECT_NAME", 240}, {"OBJECT_TYPE", 120}, {"STATUS", 80}}));
    DBGUserNapake->setDataSet(&quInvalid);
    DBGUserNapake->installEventFilter(this);
    meProcedura = new QPlainTextEdit(tabInvalid);
    meProcedura->setObjectName(QStringLiteral("meProcedura"));
    meProcedura->setLineWrapMode(QPlainTextEdit::NoWrap);
    meTmp = new QPlainTextEdit(tabInvalid);
    meTmp->setObjectName(QStringLiteral("meTmp"));
    // meTmp is placed in the layout but stays hidden.
    meTmp->hide();
    laLastnik = new QLabel(tabInvalid);
    laLastnik->setObjectName(QStringLiteral("laLastnik"));
    // Makes checkable tool buttons. spInvalidPlom starts down; the pair is kept exclusive only by
    // the two click handlers, not by a button group.
    const auto speedButton = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(tabInvalid);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setCheckable(true);
        return b;
    };
    spInvalidPlom = speedButton("spInvalidPlom", QStringLiteral("PLOM"));
    spInvalidPlom->setChecked(true);
    spInvalidFaktur = speedButton("spInvalidFaktur", QStringLiteral("DIRERU"));
    btPrevediInvalide = new QPushButton(QStringLiteral("Prevedi vse invalidne objekte"), tabInvalid);
    btPrevediInvalide->setObjectName(QStringLiteral("btPrevediInvalide"));
    cbSamoInvalidni = new QCheckBox(QStringLiteral("samoInvalidni"), tabInvalid);
    cbSamoInvalidni->setObjectName(QStringLiteral("cbSamoInvalidni"));
    cbSamoInvalidni->setToolTip(QStringLiteral("prikaži vse uporabnike z invalidnimi objekti"));
    btInvalidRefresh = new QPushButton(QStringLiteral("&Osveži"), tabInvalid);
    btInvalidRefresh->setObjectName(QStringLiteral("btInvalidRefresh"));
    // Choosing an installation clears the object text before selectOwner runs.
    connect(dbgPrevedi, &QAbstractItemView::clicked, this, [this] {
        meProcedura->clear();
        selectOwner();
    });
    connect(DBGUserNapake, &QAbstractItemView::clicked, this, &TfmMoreUsers::DBGUserNapakeCellClick);
    connect(spInvalidPlom, &QToolButton::clicked, this, &TfmMoreUsers::spInvalidPlomClick);
    connect(spInvalidFaktur, &QToolButton::clicked, this, &TfmMoreUsers::spInvalidFakturClick);
    connect(btPrevediInvalide, &QPushButton::clicked, this, &TfmMoreUsers::btPrevediInvalideClick);
    connect(btInvalidRefresh, &QPushButton::clicked, this, [this] { openInstallations(); });

    auto* grids = new QSplitter(Qt::Horizontal);
    grids->addWidget(dbgPrevedi);
    grids->addWidget(DBGUserNapake);
    auto* both = new QSplitter(Qt::Vertical);
    both->addWidget(grids);
    both->addWidget(meProcedura);
    QPushButton* konec = nullptr;
    auto* layout = new QVBoxLayout(tabInvalid);
    layout->addWidget(both, 1);
    layout->addWidget(meTmp);
    layout->addWidget(closeButtonRow(konec, {new QLabel(QStringLiteral("Lastnik:  "), tabInvalid), laLastnik, spInvalidPlom,
                                             spInvalidFaktur, btPrevediInvalide, cbSamoInvalidni, btInvalidRefresh}));
    pcMU->addTab(tabInvalid, QStringLiteral("Invalidni objekti"));
}

void TfmMoreUsers::openInvalid(const QString& owner) {
    // The grid is detached while quInvalid is reopened on the main session for owner, fully
    // fetched and moved to its first row. The completion attaches the grid again even when the
    // query failed.
    DBGUserNapake->setDataSet(nullptr);
    steps_.add(
        main_.osOracle,
        [this, owner] {
            reopen(quInvalid, InstallationQueries::invalidObjects(), ownerBind(owner));
            quInvalid.fetchAll();
            quInvalid.first();
        },
        [this](const std::optional<dbaccess::OracleError>& error) {
            if (error)
                ui::showError(main_.dialogs(), error->message());
            DBGUserNapake->setDataSet(&quInvalid);
        });
    startOperation();
}

void TfmMoreUsers::spInvalidPlomClick() {
    // The two buttons are one group that may also be both up.
    if (spInvalidPlom->isChecked())
        spInvalidFaktur->setChecked(false);
    // selectOwner runs after either toggle, including when the click leaves both buttons up.
    selectOwner();
}

void TfmMoreUsers::spInvalidFakturClick() {
    if (spInvalidFaktur->isChecked())
        spInvalidPlom->setChecked(false);
    selectOwner();
}

void TfmMoreUsers::DBGUserNapakeCellClick() {
    // The text is cleared first, so a click on an empty or closed list leaves the memo empty.
    meProcedura->clear();
    dbaccess::DataSet* objects = DBGUserNapake->dataSet();
    if (!objects || !objects->isOpen() || objects->isEmpty())
        return;
    // The label shows trenutniLastnik, the owner passed to the DDL builder.
    laLastnik->setText(trenutniLastnik);
    try {
        // The DDL is built at once on the main session from the current row's name and type. An
        // OracleError is shown, and the memo stays empty.
        meProcedura->setPlainText(ObjectDdl::buildObjectDdl(main_.osOracle, trenutniLastnik,
                                                            objects->field(QStringLiteral("OBJECT_NAME")).asString(),
                                                            objects->field(QStringLiteral("OBJECT_TYPE")).asString()));
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
    }
}

void TfmMoreUsers::btPrevediInvalideClick() {
    // One installation for the whole operation: the list's current row.
    selectOwner();
    const std::optional<Installation> selected = selectedInstallation();
    if (!selected)
        return;
    // The credentials follow trenutniLastnik: a value equal to currUserAsPlom uses the PLOM pair,
    // and any other value, an empty one included, uses the FAKTUR pair.
    if (trenutniLastnik == main_.currUserAsPlom)
        compileInvalidOnInstance(selected->instance, main_.currUserAsPlom, main_.currPassAsPlom);
    else
        compileInvalidOnInstance(selected->instance, main_.currUserAsFaktur, main_.currPassAsFaktur);
    // These run right after the re-creation is queued and started, not when it ends.
    main_.pAutoG = false;
    meProcedura->clear();
}

void TfmMoreUsers::compileInvalidOnInstance(const QString& database, const QString& user, const QString& password) {
    // compileOnInstance only queues steps; this method adds the final reload of the main list and
    // starts the operation.
    compileOnInstance(database, user, password);
    // However the re-creation ends, the main session's list is shown again.
    steps_.add([this] { openInvalid(trenutniLastnik); });
    startOperation();
}

void TfmMoreUsers::compileOnInstance(const QString& database, const QString& user, const QString& password) {
    // All the work happens on osOracleTMP after a logon as user. If that logon fails, logonPlain
    // clears the pending steps, and the queued reload goes with them.
    logonPlain(database, user, password, [this, user] {
        // The grid is detached while quInvalidTmp is reopened for user, and is attached to it
        // again in the completion before the error check, so an error never leaves it detached.
        DBGUserNapake->setDataSet(nullptr);
        steps_.add(
            osOracleTMP,
            [this, user] {
                reopen(quInvalidTmp, InstallationQueries::invalidObjects(), ownerBind(user));
                quInvalidTmp.fetchAll();
            },
            [this, user](const std::optional<dbaccess::OracleError>& error) {
                DBGUserNapake->setDataSet(&quInvalidTmp);
                // clear empties every pending step, including the openInvalid queued by
                // compileInvalidOnInstance, so it is queued again before the error is shown.
                if (error) {
                    steps_.clear();
                    steps_.add([this] { openInvalid(trenutniLastnik); });
                    ui::showError(main_.dialogs(), error->message());
                    return;
                }
                // One InvalidRecreation is shared by every object's step. The shared_ptr keeps it
                // alive until the last of those steps has run, and its texts pass through
                // substituted.
                auto recreation = std::make_shared<InvalidRecreation>(main_.osOracle, osOracleTMP,
                                                                      [this](const QString& text) { return substituted(text); });
                // The rows are read when the list arrives, so the set of objects is fixed then.
                // Each step gets its own ObjectRef; for example, three invalid rows give three
                // steps.
                for (int row = 0; row < quInvalidTmp.recordCount(); ++row) {
                    const ObjectRef object{user, quInvalidTmp.field(row, quInvalidTmp.fieldIndex(QStringLiteral("OBJECT_NAME"))).asString(),
                                           quInvalidTmp.field(row, quInvalidTmp.fieldIndex(QStringLiteral("OBJECT_TYPE"))).asString()};
                    steps_.add(osOracleTMP, [recreation, user, object] { recreation->recreate(user, object); },
                               [this](const std::optional<dbaccess::OracleError>& failure) {
                                   // The first failure stops the re-creation; objects after it are
                                   // not tried.
                                   if (!failure)
                                       return;
                                   // The re-creation stops here; the rest of the operation restores the state.
                                   steps_.clear();
                                   steps_.add([this] { openInvalid(trenutniLastnik); });
                                   ui::showError(main_.dialogs(), failure->message());
                               });
                }
                // After the last object, the grid is detached and quInvalidTmp is reopened to show
                // what is still invalid. The completion ignores any error, attaches the grid again
                // and logs off the second session.
                steps_.add([this] { DBGUserNapake->setDataSet(nullptr); });
                steps_.add(
                    osOracleTMP,
                    [this] {
                        quInvalidTmp.close();
                        quInvalidTmp.open();
                    },
                    [this](const auto&) {
                        DBGUserNapake->setDataSet(&quInvalidTmp);
                        instance_.logoff();
                    });
            });
    });
}

} // namespace deployment

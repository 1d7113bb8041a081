// The index utility: lists the indexes that back no constraint and drops them all at once.
#include "sqltools/TfmSQLUtl.h"

#include "access/OracleName.h"
#include "platform/Dialogs.h"
#include "sqltools/IndexDrops.h"
#include "sqltools/SourceBrowserQueries.h"
#include "ui/TThemedDBGrid.h"
#include "ui/NamedWidgets.h"
#include "workspace/TypedName.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace sqltools {

// Builds a window that lists the indexes returned by the indexesWithoutConstraint query for one
// owner and two name filters, and drops all the listed ones in one job. Refresh binds the three
// query variables and opens the read-only data set on the statement runner. Drop asks for
// confirmation, then runs IndexDrops::dropAll on the same runner over the names the last
// successful Refresh captured. Both jobs share the runner's succeeded, failed and finished
// handlers, and the refreshing_ flag tells them apart. Each button does nothing while the runner
// is busy, so only one job runs at a time.
TfmSQLUtl::TfmSQLUtl(workspace::Workspace& main, QWidget* parent)
    : QWidget(parent), quDropIndexes(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmSQLUtl"));
    // Closing the window through Exit or its frame destroys the widget, so each use needs a newly
    // constructed one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("SQL-utilities"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    mmSQLUtil = ui::named(new QMenuBar(this), "mmSQLUtil");
    mmDropIndexes = mmSQLUtil->addAction(QStringLiteral("Drop indexes"));
    mmDropIndexes->setObjectName(QStringLiteral("mmDropIndexes"));
    mmDropIndexes->setToolTip(QStringLiteral("Drop indexes(not PK or FK)"));
    mmExit = mmSQLUtil->addAction(QStringLiteral("&Exit"));
    mmExit->setObjectName(QStringLiteral("mmExit"));
    // setMenuBar puts the bar above everything in the layout rather than as a row inside it.
    layout->setMenuBar(mmSQLUtil);

    // The stack holds a blank page and the index page; the constructor ends on the blank one, and
    // only the Drop indexes menu action switches to the list.
    pcSQLUtil = ui::named(new QStackedWidget(this), "pcSQLUtil");
    tabNull = ui::named(new QWidget(pcSQLUtil), "tabNull");
    tabDropIndexes = ui::named(new QWidget(pcSQLUtil), "tabDropIndexes");
    auto* page = new QVBoxLayout(tabDropIndexes);
    laTitle = new QLabel(QStringLiteral("DROP INDEXES"), tabDropIndexes);
    QFont bold = laTitle->font();
    bold.setBold(true);
    laTitle->setFont(bold);
    page->addWidget(laTitle);
    auto* boxes = new QGridLayout;
    edIdxFilter = ui::named(new QLineEdit(tabDropIndexes), "edIdxFilter");
    edOwner = ui::upperCaseEdit(tabDropIndexes, "edOwner");
    edTabFilter = ui::named(new QLineEdit(tabDropIndexes), "edTabFilter");
    boxes->addWidget(new QLabel(QStringLiteral("Index Filter:"), tabDropIndexes), 0, 0);
    boxes->addWidget(edIdxFilter, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Owner:"), tabDropIndexes), 1, 0);
    boxes->addWidget(edOwner, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Table Filter:"), tabDropIndexes), 2, 0);
    boxes->addWidget(edTabFilter, 2, 1);
    page->addLayout(boxes);
    dbgDropIndexes = ui::named(new ui::TThemedDBGrid(tabDropIndexes), "dbgDropIndexes");
    page->addWidget(dbgDropIndexes, 1);
    auto* bar = new QHBoxLayout;
    btRefresh = ui::named(new QPushButton(QStringLiteral("Refresh"), tabDropIndexes), "btRefresh");
    btRefresh->setDefault(true);
    btDrop = ui::named(new QPushButton(QStringLiteral("&Drop Indexes"), tabDropIndexes), "btDrop");
    bar->addWidget(btRefresh);
    bar->addWidget(btDrop);
    bar->addStretch();
    page->addLayout(bar);
    pcSQLUtil->addWidget(tabNull);
    pcSQLUtil->addWidget(tabDropIndexes);
    layout->addWidget(pcSQLUtil, 1);

    // setQueryAllRecords asks for every row, which the success handler relies on when it walks
    // recordCount to collect the names.
    quDropIndexes.setReadOnly(true);
    quDropIndexes.setQueryAllRecords(true);
    quDropIndexes.setSql(queries::indexesWithoutConstraint());
    // Declares the three string variables that btRefreshClick sets before every open.
    for (const char* name : {"oper", "indexName", "tableName"})
        quDropIndexes.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);

    connect(mmDropIndexes, &QAction::triggered, this, &TfmSQLUtl::mmDropIndexesClick);
    connect(mmExit, &QAction::triggered, this, &TfmSQLUtl::mmExitClick);
    connect(btRefresh, &QPushButton::clicked, this, &TfmSQLUtl::btRefreshClick);
    connect(btDrop, &QPushButton::clicked, this, &TfmSQLUtl::btDropClick);
    // Serves both jobs. After a refresh it copies column 1 of each row into listedIndexes_, the
    // names a later Drop acts on, and attaches the data set to the grid again. After a drop it
    // shows a message only when the job stored a failure text.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64) {
        if (refreshing_) {
            listedIndexes_.clear();
            for (int row = 0; row < quDropIndexes.recordCount(); ++row)
                listedIndexes_ << quDropIndexes.field(row, 1).asString();
            // The grid is attached again only here or in the failure handler, because Refresh
            // detaches it before closing the data set.
            dbgDropIndexes->setDataSet(&quDropIndexes);
        } else if (!failedIndex_.isEmpty()) {
            main_.dialogs().messageBox(platform::message(failedIndex_, platform::MessageKind::Error));
        }
    });
    // After a failed refresh the grid is attached again so it is not left without a data set. The
    // error text is shown for either job.
    connect(&runner_, &ui::StatementRunner::failed, this, [this](quint64, const dbaccess::OracleError& error) {
        if (refreshing_)
            dbgDropIndexes->setDataSet(&quDropIndexes);
        main_.dialogs().messageBox(platform::message(error.message(), platform::MessageKind::Error));
    });
    // finished follows success and failure alike, so the buttons are always enabled again and
    // listeners of workFinished always hear of the end.
    connect(&runner_, &ui::StatementRunner::finished, this, [this](quint64) {
        setBusy(false);
        emit workFinished();
    });

    pcSQLUtil->setCurrentWidget(tabNull);
    // The owner box starts with the connected user.
    edOwner->setText(main.connUser);
}

TfmSQLUtl::~TfmSQLUtl() {
    // Members such as quDropIndexes are destroyed before the QWidget base deletes the child grid,
    // so the grid is detached first and never points at a destroyed data set.
    dbgDropIndexes->setDataSet(nullptr);
}

void TfmSQLUtl::mmDropIndexesClick() {
    pcSQLUtil->setCurrentWidget(tabDropIndexes);
}

void TfmSQLUtl::mmExitClick() {
    close();
}

// Disables both buttons while a job runs and enables them again from the finished handler.
void TfmSQLUtl::setBusy(bool busy) {
    btRefresh->setEnabled(!busy);
    btDrop->setEnabled(!busy);
}

void TfmSQLUtl::btRefreshClick() {
    // A click during a running job is ignored rather than queued.
    if (runner_.isRunning())
        return;
    // An empty owner lists every owner's indexes; any other is a name by the rule.
    if (!edOwner->text().isEmpty() &&
        !workspace::acceptTypedName(main_, edOwner->text(), QStringLiteral("Owner"), QStringLiteral("Lastnik")))
        return;
    const QString owner = dbaccess::dictionaryName(edOwner->text());
    // Detached before close so the grid does not show the closed data set while the worker reads.
    dbgDropIndexes->setDataSet(nullptr);
    quDropIndexes.close();
    quDropIndexes.setVariable(QStringLiteral("oper"), owner);
    // Each filter gets a trailing %, so an empty box binds a lone %.
    quDropIndexes.setVariable(QStringLiteral("indexName"), edIdxFilter->text() + u'%');
    quDropIndexes.setVariable(QStringLiteral("tableName"), edTabFilter->text() + u'%');
    listedOwner_ = owner;
    // Cleared now and refilled only on success, so after a failed refresh a Drop acts on an empty
    // list.
    listedIndexes_.clear();
    // Tells the shared runner handlers that this job is a read.
    refreshing_ = true;
    setBusy(true);
    // The result arrives later through the runner's succeeded or failed signal, not on return.
    runner_.open(quDropIndexes, main_.osOracle);
}

void TfmSQLUtl::btDropClick() {
    if (runner_.isRunning())
        return;
    platform::MessageRequest request;
    request.text = QStringLiteral("Are you sure");
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    // Any answer other than Yes, including closing the box, cancels the drop.
    if (main_.dialogs().messageBox(request) != platform::DialogResult::Yes)
        return;
    // With refreshing_ false, the success handler reports a failure instead of re-reading rows.
    // failedIndex_ is cleared so an earlier failure is not shown again.
    refreshing_ = false;
    failedIndex_.clear();
    // Owner and names are copied here and captured by value, so the job does not read the members
    // while it runs.
    const QString owner = listedOwner_;
    const QStringList indexes = listedIndexes_;
    dbaccess::Session& session = main_.osOracle;
    setBusy(true);
    // The session is captured by reference, so the workspace's session must outlive the job. The
    // lambda only stores the failure text; the success handler shows it on the GUI side after the
    // job ends.
    runner_.run(session, [this, &session, owner, indexes] {
        const std::optional<IndexDropFailure> failure = IndexDrops::dropAll(session, owner, indexes);
        if (failure)
            failedIndex_ = QStringLiteral("ERROR ON DELETING INDEX :") + failure->index + u'\n' + failure->error.message();
    });
}

} // namespace sqltools

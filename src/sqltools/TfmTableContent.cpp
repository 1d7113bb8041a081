// The constraint tree of one table: primary key, indexes, foreign keys, unique keys, check constraints and triggers.
#include "sqltools/TfmTableContent.h"

#include "platform/Dialogs.h"
#include "workspace/Workspace.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sqltools {

// Shows a window-modal dialog whose tree has six fixed top-level groups, filled with the
// constraint entries that ConstraintTree::read returns for the table named by cUpor, cTabela and
// cDBL. Every window activation queues FormActivate, which runs that read on the statement runner.
// On success showGroups replaces each group's children with the matching list; on failure an error
// box appears, and filled is emitted either way. The three name fields are read at each
// activation, so they need to be set before the dialog is shown.
TfmTableContent::TfmTableContent(workspace::Workspace& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("fmTableContent"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Show Table Constructors"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    TvTable = new QTreeWidget(this);
    TvTable->setObjectName(QStringLiteral("TvTable"));
    TvTable->setHeaderHidden(true);
    TvTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Group order matters: showGroups pairs these items with its lists by position.
    for (const char* group : {"primary key ", "indices", "referential constraint", "unique constraints",
                              "check constraint", "triggers"})
        new QTreeWidgetItem(TvTable, {QString::fromLatin1(group)});
    layout->addWidget(TvTable, 1);
    auto* bar = new QHBoxLayout;
    btShowExit = new QPushButton(QStringLiteral("&Exit"), this);
    btShowExit->setObjectName(QStringLiteral("btShowExit"));
    btShowExit->setDefault(true);
    bar->addStretch();
    bar->addWidget(btShowExit);
    layout->addLayout(bar);

    connect(btShowExit, &QPushButton::clicked, this, &TfmTableContent::btShowExitClick);
    // read_ is written by the worker job and read here only after the job has succeeded.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64) { showGroups(read_); });
    connect(&runner_, &ui::StatementRunner::failed, this, [this](quint64, const dbaccess::OracleError& error) {
        main_.dialogs().messageBox(platform::message(error.message(), platform::MessageKind::Error));
    });
    // Emitted after success and after failure alike.
    connect(&runner_, &ui::StatementRunner::finished, this, [this](quint64) { emit filled(); });
}

QList<QTreeWidgetItem*> TfmTableContent::groups() const {
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < TvTable->topLevelItemCount(); ++i)
        items << TvTable->topLevelItem(i);
    return items;
}

bool TfmTableContent::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &TfmTableContent::FormActivate);
    return QDialog::event(e);
}

void TfmTableContent::FormActivate() {
    // An activation during a running read is dropped, not queued for later.
    if (runner_.isRunning())
        return;
    // The names are copied on the GUI thread and captured by value, so later edits to the fields
    // do not reach a running read.
    const QString owner = cUpor;
    const QString table = cTabela;
    const QString dbl = cDBL;
    dbaccess::Session& session = main_.osOracle;
    runner_.run(session, [this, &session, owner, table, dbl] { read_ = ConstraintTree::read(session, owner, table, dbl); });
}

void TfmTableContent::showGroups(const ConstraintGroups& read) {
    // Same order as the groups built in the constructor; entries[i] fills tops[i].
    const QList<QStringList> entries{read.primaryKey, read.indices, read.referential,
                                     read.unique,     read.check,   read.triggers};
    const QList<QTreeWidgetItem*> tops = groups();
    for (int i = 0; i < tops.size(); ++i) {
        // Old children are detached and deleted first, so a second activation replaces entries
        // instead of appending: a group with 2 entries still has 2 after re-reading.
        qDeleteAll(tops[i]->takeChildren());
        for (const QString& entry : entries[i])
            new QTreeWidgetItem(tops[i], {entry});
    }
    TvTable->expandAll();
}

void TfmTableContent::btShowExitClick() {
    close();
}

} // namespace sqltools

// The reference tree of a table: the tables its foreign keys reference, followed recursively, or the tables that reference its primary key.
#include "sqltools/TfmRef.h"

#include "platform/Dialogs.h"
#include "sqltools/SessionReferenceLookup.h"
#include "ui/NamedWidgets.h"
#include "workspace/Workspace.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sqltools {

namespace {

void addEntries(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TreeNode>& entries) {
    for (const TreeNode& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent, {entry.text}) : new QTreeWidgetItem(tree, {entry.text});
        addEntries(item, tree, entry.children);
    }
}

} // namespace

TfmRef::TfmRef(workspace::Workspace& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("fmRef"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("REFERENCES/DEPENDENCES"));
    resize(640, 460);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    Label1 = ui::named(new QLabel(QStringLiteral("User:"), this), "Label1");
    edUser = ui::upperCaseEdit(this, "edUser");
    Label2 = ui::named(new QLabel(QStringLiteral("Table:"), this), "Label2");
    edTabela = ui::upperCaseEdit(this, "edTabela");
    btPrikazi = ui::named(new QPushButton(QStringLiteral("&References"), this), "btPrikazi");
    btPrikazi->setDefault(true);
    btDep = ui::named(new QPushButton(QStringLiteral("&Dependences"), this), "btDep");
    boxes->addWidget(Label1, 0, 0);
    boxes->addWidget(edUser, 0, 1);
    boxes->addWidget(btPrikazi, 0, 2);
    boxes->addWidget(Label2, 1, 0);
    boxes->addWidget(edTabela, 1, 1);
    boxes->addWidget(btDep, 1, 2);
    boxes->setColumnStretch(1, 1);
    layout->addLayout(boxes);
    tvRef = ui::named(new QTreeWidget(this), "tvRef");
    tvRef->setHeaderHidden(true);
    tvRef->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tvRef, 1);
    auto* bar = new QHBoxLayout;
    btExit = ui::named(new QPushButton(QStringLiteral("&Exit"), this), "btExit");
    bar->addStretch();
    bar->addWidget(btExit);
    layout->addLayout(bar);

    connect(btPrikazi, &QPushButton::clicked, this, &TfmRef::btPrikaziClick);
    connect(btDep, &QPushButton::clicked, this, &TfmRef::btDepClick);
    connect(btExit, &QPushButton::clicked, this, &TfmRef::btExitClick);
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64) {
        tvRef->clear();
        addEntries(nullptr, tvRef, read_);
        tvRef->expandAll();
    });
    connect(&runner_, &ui::StatementRunner::failed, this, [this](quint64, const dbaccess::OracleError& error) {
        main_.dialogs().messageBox(platform::message(error.message(), platform::MessageKind::Error));
    });
    connect(&runner_, &ui::StatementRunner::finished, this, [this](quint64) {
        setBusy(false);
        emit filled();
    });
}

bool TfmRef::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &TfmRef::FormActivate);
    return QDialog::event(e);
}

void TfmRef::FormActivate() {
    edUser->setText(currUser);
    edTabela->setText(currTable);
}

void TfmRef::btPrikaziClick() {
    walk(true);
}

void TfmRef::btDepClick() {
    walk(false);
}

void TfmRef::walk(bool references) {
    if (runner_.isRunning())
        return;
    setBusy(true);
    const QString owner = edUser->text();
    const QString table = edTabela->text();
    dbaccess::Session& session = main_.osOracle;
    runner_.run(session, [this, &session, owner, table, references] {
        const ReferenceLookup lookup = sessionReferenceLookup(session);
        read_ = references ? referenceTree(lookup, owner, table) : dependencyTree(lookup, owner, table);
    });
}

void TfmRef::setBusy(bool busy) {
    btPrikazi->setEnabled(!busy);
    btDep->setEnabled(!busy);
}

void TfmRef::btExitClick() {
    close();
}

} // namespace sqltools

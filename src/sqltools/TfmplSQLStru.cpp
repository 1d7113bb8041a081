// The PL/SQL source browser: an owner's stored code by kind, its source read-only, saved to a file or handed to a PL/SQL editor.
#include "sqltools/TfmplSQLStru.h"

#include "access/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/WindowsPath.h"
#include "sqltools/CompilableSource.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/SourceBrowser.h"
#include "sqltools/SourceBrowserQueries.h"
#include "sqltools/TfmEditPL.h"
#include "ui/CodeEditor.h"
#include "ui/CodeEditorToolBar.h"
#include "workspace/WindowOpeners.h"
#include "ui/NamedWidgets.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sqltools {

TfmplSQLStru::TfmplSQLStru(workspace::Workspace& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName(QStringLiteral("fmplSQLStru"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    laUpor = new QLabel(this);
    cbUpor = ui::named(new QComboBox(this), "cbUpor");
    cbUpor->setEditable(true);
    cbUpor->setMinimumContentsLength(16);
    laObjekt = new QLabel(this);
    edObjekt = ui::upperCaseEdit(this, "edObjekt");
    edObjekt->setToolTip(QStringLiteral("Object Name Filter "));
    laFilter = new QLabel(this);
    edFilter = ui::named(new QLineEdit(QStringLiteral("%"), this), "edFilter");
    edFilter->setToolTip(QStringLiteral("Text Filter"));
    btRefresh = ui::named(new QPushButton(this), "btRefresh");
    btExit = ui::named(new QPushButton(this), "btExit");
    boxes->addWidget(laUpor, 0, 0);
    boxes->addWidget(cbUpor, 0, 1);
    boxes->addWidget(laObjekt, 0, 2);
    boxes->addWidget(edObjekt, 0, 3);
    boxes->addWidget(laFilter, 0, 4);
    boxes->addWidget(edFilter, 0, 5);
    boxes->addWidget(btRefresh, 0, 6);
    boxes->addWidget(btExit, 0, 7);
    boxes->setColumnStretch(8, 1);
    layout->addLayout(boxes);

    auto* split = new QSplitter(Qt::Horizontal, this);
    tvSQL = ui::named(new QTreeWidget(split), "tvSQL");
    tvSQL->setHeaderHidden(true);
    tvSQL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const char* kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "PACKAGE BODY", "TRIGGER"})
        new QTreeWidgetItem(tvSQL, {QString::fromLatin1(kind)});
    auto* right = new QWidget(split);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    meSource = ui::named(new ui::CodeEditor(right), "meSource");
    meSource->setReadOnly(true);
    meSourceBar = new ui::CodeEditorToolBar(*meSource, main.dialogs(),
                                            {ui::CodeEditorToolBar::Command::FontSize, ui::CodeEditorToolBar::Command::Copy,
                                             ui::CodeEditorToolBar::Command::SelectAll, ui::CodeEditorToolBar::Command::Find},
                                            right);
    auto* bar = new QHBoxLayout;
    spButton = ui::named(new QToolButton(right), "spButton");
    spButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    spButton->setToolTip(QStringLiteral("Save"));
    SpeedButton1 = ui::named(new QToolButton(right), "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton1->setToolTip(QStringLiteral("Edit,Compile"));
    bar->addWidget(meSourceBar);
    bar->addWidget(spButton);
    bar->addWidget(SpeedButton1);
    bar->addStretch();
    column->addLayout(bar);
    column->addWidget(meSource, 1);
    split->addWidget(tvSQL);
    split->addWidget(right);
    split->setSizes({260, 640});
    layout->addWidget(split, 1);

    dlgSaveAs.defaultExtension = QStringLiteral("sql");
    dlgSaveAs.filter = QStringLiteral("SQL Files|*.sql");

    connect(btRefresh, &QPushButton::clicked, this, &TfmplSQLStru::btRefreshClick);
    connect(btExit, &QPushButton::clicked, this, &TfmplSQLStru::btExitClick);
    connect(tvSQL, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvSQLClick(node); });
    connect(spButton, &QToolButton::clicked, this, &TfmplSQLStru::spButtonClick);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64) {
        if (show_)
            show_();
    });
    connect(&runner_, &ui::StatementRunner::failed, this, [this](quint64, const dbaccess::OracleError& error) {
        main_.dialogs().messageBox(platform::message(error.message(), platform::MessageKind::Error));
    });
    connect(&runner_, &ui::StatementRunner::finished, this, [this](quint64) {
        show_ = nullptr;
        setBusy(false);
        emit readFinished();
    });
    FormCreate();
}

void TfmplSQLStru::setCaptions() {
    const bool slo = main_.currLanguage == QStringLiteral("SLO");
    setWindowTitle(slo ? QStringLiteral("PL/SQL bloki") : QStringLiteral("PL/SQL Block structures"));
    laUpor->setText(slo ? QStringLiteral("Upor.:") : QStringLiteral("Owner:"));
    laObjekt->setText(slo ? QStringLiteral("Ime:") : QStringLiteral("Name:"));
    laFilter->setText(QStringLiteral("Filter:"));
    btRefresh->setText(slo ? main_.nizRefresh : QStringLiteral("Refresh"));
    btExit->setText(slo ? main_.nizExit : QStringLiteral("E&xit"));
}

void TfmplSQLStru::FormCreate() {
    setCaptions();
    zacLista.clear();
    tnProc = tvSQL->topLevelItem(0);
    tnFunc = tvSQL->topLevelItem(1);
    tnpack = tvSQL->topLevelItem(2);
    tnPackB = tvSQL->topLevelItem(3);
    tnTrigger = tvSQL->topLevelItem(4);
    meSource->clear();
    dlgSaveAs.initialFolder = main_.CurrentEditInitDir;
    cbUpor->setEditText(main_.currOwner.toUpper());
    // The owner list and the tree in one read.
    const QString owner = cbUpor->currentText();
    dbaccess::Session& session = main_.osOracle;
    read(
        [this, &session, owner] {
            dbaccess::DataSet users(session);
            openReadOnly(users, queries::allUsers(), {});
            users_ = columnValues(users, QStringLiteral("USERNAME"));
            objects_ = SourceBrowser::objects(session, owner, QString(), QStringLiteral("%"));
        },
        [this, owner] {
            cbUpor->addItems(users_);
            cbUpor->setEditText(owner);
            showObjects();
        });
}

void TfmplSQLStru::read(std::function<void()> work, std::function<void()> show) {
    show_ = std::move(show);
    setBusy(true);
    runner_.run(main_.osOracle, std::move(work));
}

void TfmplSQLStru::setBusy(bool busy) {
    for (QWidget* control : {static_cast<QWidget*>(btRefresh), static_cast<QWidget*>(tvSQL),
                             static_cast<QWidget*>(spButton), static_cast<QWidget*>(SpeedButton1)})
        control->setEnabled(!busy);
}

void TfmplSQLStru::btRefreshClick() {
    if (runner_.isRunning())
        return;
    const QString owner = cbUpor->currentText();
    const QString name = edObjekt->text();
    const QString filter = edFilter->text();
    dbaccess::Session& session = main_.osOracle;
    read([this, &session, owner, name, filter] { objects_ = SourceBrowser::objects(session, owner, name, filter); },
         [this] { showObjects(); });
}

void TfmplSQLStru::showObjects() {
    const QList<QTreeWidgetItem*> tops{tnProc, tnFunc, tnpack, tnPackB, tnTrigger};
    for (QTreeWidgetItem* top : tops)
        qDeleteAll(top->takeChildren());
    for (const auto& [type, name] : objects_) {
        for (QTreeWidgetItem* top : tops)
            if (top->text(0) == type)
                new QTreeWidgetItem(top, {name});
    }
}

void TfmplSQLStru::tvSQLClick(QTreeWidgetItem* node) {
    if (!node || runner_.isRunning())
        return;
    tvSQL->setCurrentItem(node);
    if (!node->parent()) {
        meSource->clear();
        return;
    }
    const QString owner = cbUpor->currentText();
    const QString name = node->text(0);
    const QString type = node->parent()->text(0).toUpper();
    dbaccess::Session& session = main_.osOracle;
    meSource->hide();
    read([this, &session, owner, name, type] { zacLista = SourceBrowser::source(session, owner, name, type); },
         [this] { meSource->setTextLines(zacLista); });
    connect(this, &TfmplSQLStru::readFinished, meSource, &QWidget::show, Qt::SingleShotConnection);
}

void TfmplSQLStru::spButtonClick() {
    dlgSaveAs.initialFolder = main_.CurrentEditInitDir;
    const QString path = main_.dialogs().saveFile(dlgSaveAs);
    if (path.isEmpty())
        return;
    if (!meSource->saveToFile(platform::WindowsPath::fromEnvironment().toLocal(path)))
        main_.dialogs().messageBox(platform::message(path, platform::MessageKind::Error));
}

TfmEditPL* TfmplSQLStru::SpeedButton1Click() {
    auto* editor = qobject_cast<TfmEditPL*>(main_.windowOpeners.open(QStringLiteral("fmEditPL")));
    if (!editor)
        return nullptr;
    const QStringList lines = firstLineRule(meSource->textLines(), cbUpor->currentText());
    editor->setSourceText(lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return editor;
}

void TfmplSQLStru::btExitClick() {
    close();
}

} // namespace sqltools

// TfmInstUsers: the record pages over quInstUsers, the name filter and the operating-system template.
#include "deployment/TfmInstUsers.h"

#include "access/OracleError.h"
#include "deployment/InstallationUsers.h"
#include "platform/DialogTypes.h"
#include "platform/Dialogs.h"
#include "ui/DataMemo.h"
#include "ui/DataSetLineEdit.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetNavigator.h"
#include "ui/NamedWidgets.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace deployment {

namespace {

// Field name shared by the template check and the template write in pcInstalationsChange; it must
// stay the field that dbmOS is bound to.
const QString kInstOs = QStringLiteral("INST_OS");

// Makes a named line edit bound to one field of the shared model, so it shows and edits that field
// of the current record; `parent` owns it.
ui::DataSetLineEdit* fieldEdit(QWidget* parent, const char* name, ui::DataSetModel* model, const char* field) {
    auto* edit = ui::named(new ui::DataSetLineEdit(parent), name);
    edit->setSource(model, QString::fromLatin1(field));
    return edit;
}

// Names and instances are kept in upper case as they are typed.
void typeUpperCase(QLineEdit* edit) {
    // textEdited fires only on typing, not on setText, so the upper-casing below does not call
    // itself again; text that is already upper case returns early and the caret is left alone.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (text == text.toUpper())
            return;
        // setText moves the caret to the end, so the position is saved first and put back; typing
        // in the middle of "abc" keeps the caret where the letter went.
        const int caret = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(caret);
    });
}

ui::DataMemo* fieldMemo(QWidget* page, const char* name, ui::DataSetModel* model, const char* field) {
    auto* memo = ui::named(new ui::DataMemo(page), name);
    memo->bind(model, QString::fromLatin1(field));
    return memo;
}

// Builds one tab page filled by a single memo bound to `field`, and hands the memo back through
// `memo` so the caller's member points at it.
QWidget* memoPage(QTabWidget* tabs, const char* name, const QString& caption, ui::DataMemo*& memo, ui::DataSetModel* model,
                  const char* memoName, const char* field) {
    auto* page = ui::named(new QWidget(tabs), name);
    memo = fieldMemo(page, memoName, model, field);
    (new QVBoxLayout(page))->addWidget(memo);
    tabs->addTab(page, caption);
    return page;
}

} // namespace

// Every data control binds to dsInstUsers, which wraps quInstUsers on the main session; the
// session queue is made only after the widgets, because it reports into laSession, and the first
// read comes last.
TfmInstUsers::TfmInstUsers(workspace::Workspace& main, QWidget* parent)
    : QWidget(parent, Qt::Window), quInstUsers(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmInstUsers"));
    setWindowTitle(QStringLiteral("Users Instalation Parameters"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 520);

    // The query is prepared before the model is attached to it.
    InstallationUsers::prepare(quInstUsers);
    dsInstUsers = new ui::DataSetModel(this);
    dsInstUsers->setDataSet(&quInstUsers);
    ui::DataSetEvents events;
    // A false answer from the hook refuses the post and keeps the record in edit.
    events.beforePost = [this] { return quInstUsersBeforePost(); };
    dsInstUsers->setEvents(std::move(events));

    pcInstalations = ui::named(new QTabWidget(this), "pcInstalations");
    tabParam = ui::named(new QWidget(pcInstalations), "tabParam");
    // "&&" shows a literal ampersand on the tab instead of marking a shortcut letter.
    pcInstalations->addTab(tabParam, QStringLiteral("Parameters&&Files"));
    laInstalation = new QLabel(QStringLiteral("Instalation:"), tabParam);
    laOracle = new QLabel(QStringLiteral("ORACLE:"), tabParam);
    laVersion = new QLabel(QStringLiteral("Version:"), tabParam);
    laInstance = new QLabel(QStringLiteral("Oracle Instance:"), tabParam);
    laLastVersion = new QLabel(QStringLiteral("Last Version:"), tabParam);
    laLastInstalation = new QLabel(QStringLiteral("Last Instalation:"), tabParam);
    dbeInstDesc = fieldEdit(tabParam, "dbeInstDesc", dsInstUsers, "INST_DESC");
    // Typing is limited to 50 characters here and to 4 for the instance below.
    dbeInstDesc->setMaxLength(50);
    typeUpperCase(dbeInstDesc);
    dbeInstVersion = fieldEdit(tabParam, "dbeInstVersion", dsInstUsers, "INST_VERSION");
    dbeInstInstance = fieldEdit(tabParam, "dbeInstInstance", dsInstUsers, "INST_INSTANCE");
    dbeInstInstance->setMaxLength(4);
    typeUpperCase(dbeInstInstance);
    dbeInstCurrent = fieldEdit(tabParam, "dbeInstCurrent", dsInstUsers, "INST_CURRENT");
    dbeInstLast = fieldEdit(tabParam, "dbeInstLast", dsInstUsers, "INST_LAST");
    dbmFiles = fieldMemo(tabParam, "dbmFiles", dsInstUsers, "INST_FILES");
    auto* fields = new QGridLayout(tabParam);
    fields->addWidget(laInstalation, 0, 0);
    fields->addWidget(dbeInstDesc, 0, 1, 1, 3);
    fields->addWidget(laOracle, 1, 0);
    fields->addWidget(laVersion, 2, 0);
    fields->addWidget(dbeInstVersion, 2, 1);
    fields->addWidget(laInstance, 2, 2);
    fields->addWidget(dbeInstInstance, 2, 3);
    fields->addWidget(laLastVersion, 3, 0);
    fields->addWidget(dbeInstCurrent, 3, 1);
    fields->addWidget(laLastInstalation, 3, 2);
    fields->addWidget(dbeInstLast, 3, 3);
    fields->addWidget(dbmFiles, 4, 0, 1, 4);
    fields->setRowStretch(4, 1);
    tabInit = memoPage(pcInstalations, "tabInit", QStringLiteral("Oracle Init File"), dbmInit, dsInstUsers, "dbmInit", "INST_INIT");
    tabOraOS = memoPage(pcInstalations, "tabOraOS", QStringLiteral("Operating System"), dbmOS, dsInstUsers, "dbmOS", "INST_OS");
    tabSave = memoPage(pcInstalations, "tabSave", QStringLiteral("Archiving"), dbmSave, dsInstUsers, "dbmSave", "INST_SAVE");
    tabInstHints =
        memoPage(pcInstalations, "tabInstHints", QStringLiteral("Instalation Hints"), dbmHints, dsInstUsers, "dbmHints", "INST_HINTS");

    DBNavigator1 = ui::named(new ui::DataSetNavigator(this), "DBNavigator1");
    DBNavigator1->setModel(dsInstUsers);
    // Only an explicit Yes deletes; No or closing the box keeps the record.
    DBNavigator1->setDeleteConfirmation([this] {
        return main_.dialogs().messageBox({QStringLiteral("Delete record?"), QString(), platform::MessageKind::Confirmation,
                                           platform::DialogButton::Yes | platform::DialogButton::No}) ==
               platform::DialogResult::Yes;
    });
    // The filter starts as "%", which matches every user.
    edUpor = ui::named(new QLineEdit(QStringLiteral("%"), this), "edUpor");
    typeUpperCase(edUpor);
    btRefresh = ui::named(new QPushButton(QStringLiteral("Refresh"), this), "btRefresh");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DBNavigator1);
    bottom->addWidget(edUpor);
    bottom->addWidget(btRefresh);
    laSession = ui::named(new QLabel(this), "laSession");
    bottom->addWidget(laSession, 1);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcInstalations, 1);
    layout->addLayout(bottom);

    connect(btRefresh, &QPushButton::clicked, this, &TfmInstUsers::btRefreshClick);
    connect(pcInstalations, &QTabWidget::currentChanged, this, &TfmInstUsers::pcInstalationsChange);
    auto showError = [this](const dbaccess::OracleError& error) { ui::showMessage(main_.dialogs(), error.message()); };
    connect(dsInstUsers, &ui::DataSetModel::errorOccurred, this, showError);
    // The memos report their own data errors, so each one is wired to the same message box as the
    // model.
    for (ui::DataMemo* memo : {dbmFiles, dbmInit, dbmOS, dbmSave, dbmHints})
        connect(memo, &ui::DataMemo::errorOccurred, this, showError);

    // Built after the widgets because it writes into laSession; readRows needs it, so it must
    // exist before the first read.
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);
    setCaptions();
    // The first read takes all rows ("%"), whatever the filter edit later holds.
    readRows(QStringLiteral("%"));
    pcInstalations->setCurrentWidget(tabParam);
}

// Each read detaches the controls and raises readsPending_; `shown` runs on success and on error
// alike and re-attaches only when the count falls to zero. Two quick refreshes: 2, then the first
// end gives 1 and stays detached, the second gives 0 and attaches.
void TfmInstUsers::readRows(const QString& filter) {
    // The controls let go of the rows while the worker reads them again.
    dsInstUsers->setDataSet(nullptr);
    ++readsPending_;
    const auto shown = [this] {
        if (--readsPending_ == 0)
            dsInstUsers->setDataSet(&quInstUsers);
    };
    // The worker fills quInstUsers on the main session; the success callback and the error
    // callback both end in `shown`.
    sessionWork_->post(
        main_.osOracle, [this, filter] { InstallationUsers::read(quInstUsers, filter); }, shown,
        [this, shown](const dbaccess::OracleError& error) {
            ui::showMessage(main_.dialogs(), error.message());
            shown();
        });
}

// The model is a child widget and is destroyed only after quInstUsers has gone, so it lets go of
// the data set here.
TfmInstUsers::~TfmInstUsers() {
    dsInstUsers->setDataSet(nullptr);
}

// Only the "SLO" language changes captions; any other value keeps the English ones set in the
// constructor, and laOracle keeps its caption in both.
void TfmInstUsers::setCaptions() {
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    laInstalation->setText(QStringLiteral("Instalacija:"));
    laVersion->setText(QStringLiteral("Verzija:"));
    laInstance->setText(QStringLiteral("Instanca:"));
    laLastVersion->setText(QStringLiteral("Zadnja verzija:"));
    laLastInstalation->setText(QStringLiteral("Zadnja instalacija:"));
    pcInstalations->setTabText(pcInstalations->indexOf(tabInit), QStringLiteral("Init.ora datoteka"));
    pcInstalations->setTabText(pcInstalations->indexOf(tabInstHints), QStringLiteral("Instalacijski dodatki"));
    pcInstalations->setTabText(pcInstalations->indexOf(tabOraOS), QStringLiteral("Operacijski sistem"));
    pcInstalations->setTabText(pcInstalations->indexOf(tabSave), QStringLiteral("Arhiviranje"));
    pcInstalations->setTabText(pcInstalations->indexOf(tabParam), QStringLiteral("Parametri"));
}

// The Parameters page is shown first, before any check can return.
void TfmInstUsers::btRefreshClick() {
    pcInstalations->setCurrentWidget(tabParam);
    // The main session's own open transaction: reopening would let this window's commits take
    // another window's pending work with them.
    if (main_.osOracle.inTransaction()) {
        ui::showMessage(main_.dialogs(), QStringLiteral("Finish Transaction!"));
        return;
    }
    // A false answer from the queue drops the click without reading.
    if (!sessionWork_->admitClick(main_.osOracle))
        return;
    // The filter matches names by prefix: "AB" becomes "AB%", and an empty edit becomes "%", which
    // matches all.
    readRows(edUpor->text().isEmpty() ? QStringLiteral("%") : edUpor->text() + u'%');
}

// Three lines, each ending in CR LF: "OS" padded with 19 spaces, "HARD DISK" with 4 and "MEMORY"
// with 8, before their colons.
QString TfmInstUsers::osTemplate() {
    return QStringLiteral("OS") + QString(19, u' ') + QStringLiteral(":   \r\n") + QStringLiteral("HARD DISK")
        + QString(4, u' ') + QStringLiteral(":   \r\n") + QStringLiteral("MEMORY") + QString(8, u' ') + QStringLiteral(":  \r\n");
}

// Acts only when the Operating System page is entered while the model is attached, that is, no
// read is pending, and the query is open.
void TfmInstUsers::pcInstalationsChange(int index) {
    if (pcInstalations->widget(index) != tabOraOS || dsInstUsers->dataSet() != &quInstUsers || !quInstUsers.isOpen())
        return;
    // Only a record being edited or inserted takes the template: showing a page never changes a
    // record that is only browsed.
    const dbaccess::DataSetState state = quInstUsers.state();
    if (state != dbaccess::DataSetState::Edit && state != dbaccess::DataSetState::Insert)
        return;
    // An INST_OS that already has text is never overwritten.
    if (!quInstUsers.field(kInstOs).asString().isEmpty())
        return;
    // The value is written through the model, so the bound memo shows it at once.
    dsInstUsers->setFieldValue(kInstOs, osTemplate());
}

// The fields are checked in order and the first empty one stops the post: with both empty, only
// INST_DESC is named.
bool TfmInstUsers::quInstUsersBeforePost() {
    for (const QString& field : {QStringLiteral("INST_DESC"), QStringLiteral("INST_INSTANCE")}) {
        if (quInstUsers.field(field).asString().isEmpty()) {
            ui::showMessage(main_.dialogs(), QStringLiteral("Field '") + field + QStringLiteral("' must have a value."));
            return false;
        }
    }
    return true;
}

} // namespace deployment

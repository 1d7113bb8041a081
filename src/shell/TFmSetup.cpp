// The settings editor: shows the main window's settings, applies edits to them and writes MONITOR.INI.
#include "shell/TFmSetup.h"

#include "access/OracleError.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "shell/SpecialParameters.h"
#include "shell/TKript.h"
#include "ui/SessionQueue.h"
#include "ui/WindowMessages.h"
#include "workspace/SessionSetup.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace shell {

namespace {

const QString ecm1 = QStringLiteral("ECM1");

} // namespace

TFmSetup::TFmSetup(workspace::Workspace& main, QWidget* parent, std::optional<QPoint> foldedMainPlace)
    : QDialog(parent), main_(main), foldedMainPlace_(foldedMainPlace)
{
    setObjectName(QStringLiteral("FmSetup"));
    setWindowTitle(QStringLiteral("FmSetup"));
    setModal(true);

    buildMenu();
    pcSetup = new QTabWidget(this);
    pcSetup->setObjectName(QStringLiteral("pcSetup"));
    pcSetup->tabBar()->hide();
    TabParam = buildParamPage();
    pcSetup->addTab(TabParam, QString());
    TabSM = buildMacroPage();
    pcSetup->addTab(TabSM, QStringLiteral("Shortcuts/Macros"));
    TabPrazno = new QWidget;
    TabPrazno->setObjectName(QStringLiteral("TabPrazno"));
    currMemo = new QPlainTextEdit(TabPrazno);
    currMemo->setObjectName(QStringLiteral("currMemo"));
    currMemo->setVisible(false);
    pcSetup->addTab(TabPrazno, QString());
    tabOrviSys = buildSpecialPage();
    pcSetup->addTab(tabOrviSys, QString());

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mmSetup);
    layout->addWidget(pcSetup);

    tiAutoSave = new QTimer(this);
    tiAutoSave->setObjectName(QStringLiteral("tiAutoSave"));
    tiAutoSave->setInterval(500);
    connect(tiAutoSave, &QTimer::timeout, this, &TFmSetup::tiAutoSaveTimer);

    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main_);

    FormCreate();
}

TFmSetup::~TFmSetup() = default;

bool TFmSetup::settingsIdle() const
{
    return sessionWork_->isIdle();
}

void TFmSetup::FormCreate()
{
    setCaptions();
    trenUser = main_.connUser;
    autoSave = false;
    edMacroFile->setText(main_.currMacroFile);
    fillParamPage();
    pcSetup->setCurrentWidget(TabParam);
    // The macro grids are filled when the editor opens and on Read only, so that what was typed
    // into them survives a message box and a failed save.
    edShortFile->setText(main_.currMacroFile);
    btReadClick();
}

void TFmSetup::fillParamPage()
{
    const workspace::Workspace& m = main_;
    edDateFormat->setText(m.currentDateFormat);
    edUser->setText(m.connUser);
    edPassword->setText(m.connPassword);
    edServer->setText(m.connServer);
    cbSavePassword->setChecked(m.currShrani == ecm1);
    edSorvaneUser->setText(m.CurrentUserIpl);
    edLanguage->setText(m.currLanguage);
    edPasswordUtil->setText(m.connPasswordUtil);
    edLastnik->setText(m.currOwnerFile);
    cbEditPLFont->setCurrentText(m.currEditPLFont);
    cbForceOCI->setCurrentText(m.currForceOCI);
    edDesc->setText(m.currDescriptor);
    edMDQDir->setText(m.CurrentMDQInitDir);
    edMDQFile->setText(m.CurrentMDQLast);
    edPartDir->setText(m.CurrentPartInitDir);
    edPartFile->setText(m.CurrentPartFile);
    edPLDir->setText(m.TmpCurrentEditInitDir);
    edPLFont->setText(m.currEditPLFont);
    edVerUser->setText(m.currVerOwner);
    edVerType->setText(m.currVerType);
    edVerFile->setText(m.currVerFile);
    edLastVer->setText(m.GetLastVer(m.connServer, m.connUser));
    edPrProject->setText(m.CurrentActiveProject);
    edPrType->setText(m.CurrentActiveType);
    edScriptDir->setText(m.currentScriptDir);
    edScriptFile->setText(m.currentScript);
    edMacroFile->setText(m.currMacroFile);
    edRefreshDir->setText(m.currentRefreshDir);
    edCompareDir->setText(m.CurrentCheckInitDir);
    cbSmall->setChecked(m.currMinimizedMain == QStringLiteral("D"));
    edTop->setText(QString::number(foldedMainPlace_ ? foldedMainPlace_->y() : m.currMinTop));
    edLeft->setText(QString::number(foldedMainPlace_ ? foldedMainPlace_->x() : m.currMinLeft));
    edComment->setText(m.currCommentsFile);
    edShowLog->setText(m.currShowLogType);
    edLoader->setText(m.currLoader);
    edLargeRB->setText(m.currLargeRBName);
    edSorvaneDir->setText(m.currSORVANEDir);
    cbUnicode->setChecked(m.currUnicode);
    cbCharSet->setCurrentText(m.currCharset);
    edCubeCompany->setText(m.currCubeCompany);
}

void TFmSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFmSetup::FormActivate()
{
    if (autoSave)
        tiAutoSave->start();
}

bool TFmSetup::applySettings(bool closeWhenApplied, std::function<void()> thenSave)
{
    workspace::Workspace& m = main_;
    m.currEditPLFont = cbEditPLFont->currentText();
    m.currForceOCI = cbForceOCI->currentText();
    // Upper-cased as the connect dialog and the command line take a user.
    m.connUser = edUser->text().toUpper();
    m.connPassword = edPassword->text();
    m.connPasswordUtil = edPasswordUtil->text();
    m.connServer = edServer->text();
    m.CurrentMDQInitDir = edMDQDir->text();
    m.CurrentMDQLast = edMDQFile->text();
    m.CurrentPartInitDir = edPartDir->text();
    m.CurrentPartFile = edPartFile->text();
    m.currOwner = edLastnik->text();
    m.currOwnerFile = edLastnik->text();
    m.currVerOwner = edVerUser->text();

    platform::IniFile ini(platform::ProgramFolder::filePath(QStringLiteral("MONITOR.INI")));
    const bool lastVersionSaved =
        m.ShraniLastVer(m.connServer, m.connUser, edLastVer->text(), ini) != workspace::MainSettings::LastVersionSave::Failed;
    if (!lastVersionSaved)
        ui::showError(main_.dialogs(), nizNotSaved + ini.path());

    m.currVerFile = edVerFile->text();
    m.currVerType = edVerType->text();
    m.CurrentActiveProject = edPrProject->text();
    m.CurrentActiveType = edPrType->text();
    m.currLargeRBName = edLargeRB->text();
    m.currLanguage = edLanguage->text();
    m.currLoader = edLoader->text();
    m.currSORVANEDir = edSorvaneDir->text();
    m.TmpCurrentEditInitDir = edPLDir->text();
    m.currEditPLFont = edPLFont->text();
    m.currentScript = edScriptFile->text();
    m.currentScriptDir = edScriptDir->text();
    m.CurrentCheckInitDir = edCompareDir->text();
    m.currentRefreshDir = edRefreshDir->text();
    m.CurrentUserIpl = edSorvaneUser->text();
    m.currMacroFile = edMacroFile->text();
    m.currShowLogType = edShowLog->text();
    m.currDescriptor = edDesc->text();
    m.currUnicode = cbUnicode->isChecked();
    m.currCharset = cbCharSet->currentText();

    m.currCommentsFile = edComment->text();
    if (!m.currCommentsFile.endsWith(QLatin1Char('\\')))
        m.currCommentsFile += QLatin1Char('\\');

    m.currShrani = cbSavePassword->isChecked() ? ecm1 : QStringLiteral("N");
    m.currCubeCompany = edCubeCompany->text();

    takeDateFormat(closeWhenApplied, lastVersionSaved ? std::move(thenSave) : std::function<void()>());
    return lastVersionSaved;
}

void TFmSetup::takeDateFormat(bool closeWhenApplied, std::function<void()> then)
{
    const QString format = edDateFormat->text();
    const auto taken = [this, format, closeWhenApplied, then] {
        main_.currentDateFormat = format;
        if (closeWhenApplied)
            close();
        if (then)
            then();
    };
    // Without a session the format cannot be tried; the next logon applies it and says so then.
    if (!main_.osOracle.isConnected()) {
        taken();
        return;
    }
    // Another window's statement may hold the main session: the format waits for it on the
    // worker. The editor stays open meanwhile, and being modal it lets no window start a
    // statement before the format has reached the session.
    if (!sessionWork_->admitClick(main_.osOracle))
        return;
    auto accepted = std::make_shared<bool>(false);
    sessionWork_->post(
        main_.osOracle, [this, format, accepted] { *accepted = workspace::applyDateFormat(main_, main_.osOracle, format); },
        [this, accepted, taken, then] {
            if (*accepted) {
                taken();
                return;
            }
            platform::MessageRequest request;
            request.text = workspace::wrongDateFormatText();
            main_.dialogs().messageBox(request);
            // The old format stays; the other settings are saved all the same.
            if (then)
                then();
        },
        [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
}

void TFmSetup::btSaveToDiskClick()
{
    if (!settingsIdle())
        return;   // a click on its way already
    // The file keeps the typed place of the folded window; one that is not a whole number would
    // be lost at the next start, so it is refused before anything changes.
    const std::optional<int> top = workspace::wholeNumber(edTop->text());
    const std::optional<int> left = workspace::wholeNumber(edLeft->text());
    if (!top || !left) {
        ui::showMessage(main_.dialogs(), nizNumberNOK);
        (top ? edLeft : edTop)->setFocus();
        return;
    }

    // Written once the session has answered about the date format, so that the file keeps the
    // format the session took. A last version that could not be written is reported, and the
    // editor stays open so that nothing typed is lost.
    applySettings(false, [this, top = *top, left = *left] { saveToDisk(top, left); });
}

void TFmSetup::saveToDisk(int top, int left)
{
    workspace::MainSettings saved = main_;
    saved.currMinTop = top;
    saved.currMinLeft = left;
    saved.currLanguage = edLanguage->text();
    platform::IniFile ini(platform::ProgramFolder::filePath(QStringLiteral("MONITOR.INI")));
    bool written = saved.writeSettings(ini, main_.connUser, main_.connServer);
    if (main_.currShrani == ecm1)
        written = TKript::shraniGeslo(main_.connServer, main_.connUser, main_.connPassword, trenUser) && written;
    if (!written) {
        ui::showError(main_.dialogs(), nizNotSaved + ini.path());
        return;
    }
    close();
}

void TFmSetup::btChangeParamClick()
{
    if (!settingsIdle())
        return;   // a click on its way already
    applySettings(true);
}

void TFmSetup::btExitClick()
{
    close();
}

void TFmSetup::mmExitClick()
{
    close();
}

bool TFmSetup::shraniParameter(const QString& sprem, const QString& vrednost, const QString& opis)
{
    SpecialParameters parameters(main_.quOracle);
    try {
        switch (parameters.save(sprem, vrednost, opis)) {
        case SpecialParameters::Outcome::Saved:
            return true;
        case SpecialParameters::Outcome::NoTable:
            ui::showError(main_.dialogs(), nizErrNiTabele);
            return false;
        case SpecialParameters::Outcome::WorkOpen:
            ui::showError(main_.dialogs(), main_.currLanguage == QStringLiteral("SLO")
                            ? QStringLiteral("Parameter ni shranjen: okno ima na glavni povezavi nepotrjeno delo. "
                                             "Potrdi ali prekliči ga v tem oknu.")
                            : QStringLiteral("The parameter was not saved: a window holds uncommitted work on the main "
                                             "session. Commit or roll it back in that window first."));
            return false;
        }
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error.message());
    }
    return false;
}

void TFmSetup::sysSysSaveClick()
{
    // What could not be saved stays in the editor.
    if (shraniParameter(QStringLiteral("OracleVersion"), edSysVersion->text(), QString()))
        close();
}

void TFmSetup::edDescExit()
{
    const QString descriptor = edDesc->text();
    if (!descriptor.startsWith(QLatin1Char('#')))
        return;
    if (!workspace::wholeNumber(descriptor.mid(1, 10))) {
        ui::showMessage(main_.dialogs(), nizTabNOK);
        edDesc->setText(main_.currDescriptor);
    }
}

void TFmSetup::cbSmallClick()
{
    main_.currMinimizedMain = cbSmall->isChecked() ? QStringLiteral("D") : QStringLiteral("N");
}

void TFmSetup::tiAutoSaveTimer()
{
    tiAutoSave->stop();
    // Closes the editor once saved; a failure is reported and leaves it open.
    btSaveToDiskClick();
}

void TFmSetup::mmSpecialClick()
{
    pcSetup->setCurrentWidget(tabOrviSys);
    QString value;
    QString description;
    main_.BeriParameter(QStringLiteral("OracleVersion"), value, description);
    edSysVersion->setText(value);
}

void TFmSetup::mmParamsClick()
{
    pcSetup->setCurrentWidget(TabParam);
}

} // namespace shell

// The connect dialog: its controls, captions in both languages, and the logon with its admission rule.
#include "shell/TfmConnect.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "shell/ConnectLoginData.h"
#include "shell/ConnectRules.h"
#include "shell/TKript.h"
#include "ui/WindowMessages.h"
#include "workspace/AliasFile.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

// The admission check is bound to the workspace's main session. buildControls must run before
// FormCreate, which sets the controls' captions.
TfmConnect::TfmConnect(workspace::Workspace& main, platform::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), main_(main), dialogs_(dialogs), admission_(main.osOracle) {
    setObjectName(QStringLiteral("fmConnect"));
    setWindowTitle(QStringLiteral("Connect"));
    buildControls();
    FormCreate();
}

TfmConnect::~TfmConnect() = default;

void TfmConnect::buildControls() {
    // Returns the widget with its own type, so each member keeps its exact class.
    auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    laUser = make(new QLabel(QStringLiteral("User:"), this), "laUser");
    edUser = make(new QLineEdit(this), "edUser");
    laPassword = make(new QLabel(QStringLiteral("Password:"), this), "laPassword");
    edPassword = make(new QLineEdit(this), "edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    laDatabase = make(new QLabel(QStringLiteral("Database:"), this), "laDatabase");
    cbDatabases = make(new QComboBox(this), "cbDatabases");
    // An alias is chosen from the list; an easy-connect string (host:port/service) or a net
    // service name of the client's own tnsnames.ora can be typed.
    cbDatabases->setEditable(true);
    // NoInsert keeps typed connect strings out of the list. The text stays only in the edit field.
    cbDatabases->setInsertPolicy(QComboBox::NoInsert);
    cbConnect = make(new QCheckBox(QStringLiteral("Save "), this), "cbConnect");
    cbSysdba = make(new QCheckBox(QStringLiteral("Sysdba"), this), "cbSysdba");
    btConnect = make(new QPushButton(QStringLiteral("&Connect"), this), "btConnect");
    btConnect->setDefault(true);
    btExit = make(new QPushButton(QStringLiteral("&Exit"), this), "btExit");
    btExit->setAutoDefault(false);
    // A single-shot timer of one second. When it fires, tiAutoTimer presses Connect. Nothing here
    // starts it.
    tiAuto = make(new QTimer(this), "tiAuto");
    tiAuto->setInterval(1000);
    tiAuto->setSingleShot(true);
    laUser->setBuddy(edUser);
    laPassword->setBuddy(edPassword);
    laDatabase->setBuddy(cbDatabases);

    auto* fields = new QGridLayout;
    fields->addWidget(laUser, 0, 0);
    fields->addWidget(edUser, 0, 1);
    fields->addWidget(laPassword, 1, 0);
    fields->addWidget(edPassword, 1, 1);
    fields->addWidget(laDatabase, 2, 0);
    fields->addWidget(cbDatabases, 2, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbConnect);
    boxes->addWidget(cbSysdba);
    boxes->addStretch();
    fields->addLayout(boxes, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btConnect);
    buttons->addWidget(btExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setFixedWidth(320);

    connect(btConnect, &QPushButton::clicked, this, [this] { btConnectClick(); });
    connect(btExit, &QPushButton::clicked, this, [this] { btExitClick(); });
    connect(tiAuto, &QTimer::timeout, this, [this] { tiAutoTimer(); });
}

void TfmConnect::FormCreate() {
    // The English error prefix is the default. "SLO" replaces it below together with the captions.
    napakaConn = connectErrorPrefix(QStringLiteral("ANG"));
    if (main_.currLanguage == QStringLiteral("SLO")) {
        laUser->setText(QStringLiteral("Uporabnik:"));
        laPassword->setText(QStringLiteral("Geslo:"));
        laDatabase->setText(QStringLiteral("Baza:"));
        cbConnect->setText(QStringLiteral("Shrani:"));
        btConnect->setText(QStringLiteral("Prijava"));
        btExit->setText(QStringLiteral("Izhod"));
        napakaConn = connectErrorPrefix(QStringLiteral("SLO"));
    }
    // Cleared at each creation, so the login data go to the registry only when something sets this
    // flag after construction.
    FSaveLoginData = false;
}

// FormActivate runs on every show, so the fields are refilled from the workspace each time the
// dialog appears.
void TfmConnect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not on the owner window, which may be folded into a corner.
    if (const QScreen* where = screen())
        move(where->availableGeometry().center() - rect().center());
    FormActivate();
}

void TfmConnect::FormActivate() {
    edUser->setText(main_.connUser);
    // The user name is compared without case: "orvi_util" also gets connPasswordUtil, and every
    // other user gets connPassword.
    edPassword->setText(edUser->text().toUpper() == QStringLiteral("ORVI_UTIL") ? main_.connPasswordUtil
                                                                               : main_.connPassword);

    const workspace::AliasFile aliases(main_.aliasFolder(platform::ProgramFolder::path()));
    // The aliases are registered with the environment first, so that netServiceNames lists them.
    // The names are shown upper-cased.
    aliases.registerWith(main_.environment());
    cbDatabases->clear();
    for (const QString& name : main_.environment().netServiceNames())
        cbDatabases->addItem(name.toUpper());
    // A connect string given on the command line (an embedded file, an easy-connect string),
    // not an alias, is offered as it was given; a bare name must be one of the aliases.
    const bool connectString = main_.connServer.contains(u':') || main_.connServer.contains(u'/');
    if (connectString && cbDatabases->findText(main_.connServer, Qt::MatchFixedString) < 0)
        cbDatabases->addItem(main_.connServer);
    // The first item is selected by default. An empty list selects nothing.
    cbDatabases->setCurrentIndex(cbDatabases->count() > 0 ? 0 : -1);
    unknownDatabase_.clear();
    // A remembered server selects its item, ignoring case. If the name is unknown, for example
    // "PROD" with no such alias, the field is blanked and the name is kept in unknownDatabase_ so
    // that Connect can report it.
    if (!main_.connServer.isEmpty()) {
        const int at = cbDatabases->findText(main_.connServer, Qt::MatchFixedString);
        cbDatabases->setCurrentIndex(at);
        if (at < 0) {
            cbDatabases->setEditText(QString());
            unknownDatabase_ = main_.connServer;
        }
    }

    // With a known user, the cursor goes straight to the password.
    if (!edUser->text().isEmpty())
        edPassword->setFocus();
}

// True when this dialog logs on the workspace's main session. Otherwise it serves another session,
// and only connForm's caption changes.
bool TfmConnect::isMainSession() const {
    return doaOracle == &main_.osOracle;
}

void TfmConnect::btConnectClick() {
    // Messages below give the focus back to the dialog, which refills its fields; the logon
    // works on the values as they were when Connect was pressed.
    const QString user = edUser->text();
    const QString password = edPassword->text();
    const QString database = cbDatabases->currentText().trimmed();
    const bool slovenian = main_.currLanguage == QStringLiteral("SLO");
    // The unknown database is reported only while the field is still blank. A name typed since
    // then is tried instead.
    if (database.isEmpty() && !unknownDatabase_.isEmpty()) {
        ui::showError(dialogs_, slovenian ? QStringLiteral("Baze \"%1\" ni v TNSNAMES.INI!").arg(unknownDatabase_)
                              : QStringLiteral("The database \"%1\" is not in TNSNAMES.INI!").arg(unknownDatabase_));
        logonFailed();
        return;
    }
    // "/" logs on without a password: the server authenticates the client itself.
    if ((password.isEmpty() && user.trimmed() != QStringLiteral("/")) || database.isEmpty()) {
        ui::showError(dialogs_, slovenian ? QStringLiteral("Prazno geslo ali baza!") : QStringLiteral("Empty password or database!"));
        logonFailed();
        return;
    }

    const workspace::AliasFile aliases(main_.aliasFolder(platform::ProgramFolder::path()));
    // The alias file turns the chosen name into the string given to the logon.
    const QString connectString = aliases.connectString(database);
    try {
        // The session logs off before every attempt, so a failed attempt leaves it unconnected.
        doaOracle->logoff();
        doaOracle->logon(user, password, connectString,
                         cbSysdba->isChecked() ? dbaccess::LogonMode::SysDba : dbaccess::LogonMode::Normal);
    } catch (const dbaccess::OracleError& error) {
        ui::showMessage(dialogs_, connectMessage(napakaConn, error.message()));
        logonFailed();
        return;
    }

    // Admission is checked against the name the server reports, not the typed one. This matters
    // for "/".
    const QString logonUser = doaOracle->logonUsername();
    const ConnectAdmission::Result admission = admission_.check(logonUser);
    // A refused user is logged off again, so no session remains.
    if (admission.verdict == ConnectAdmission::Verdict::Refused) {
        ui::showMessage(dialogs_, refusalText(napakaConn, logonUser));
        doaOracle->logoff();
        logonFailed();
        return;
    }
    // A failed lookup is only reported, and the logon is kept.
    if (admission.verdict == ConnectAdmission::Verdict::LookupFailed)
        ui::showMessage(dialogs_, connectMessage(napakaConn, admission.error->message()));

    // This must come before takeLogon. takeLogon sets connServer to this database, and offerAlias
    // skips a database equal to connServer.
    offerAlias(aliases, database);
    takeLogon(user, password, database);
    accept();
}

void TfmConnect::offerAlias(const workspace::AliasFile& aliases, const QString& database) {
    // Only a connect string the user typed here is offered; unattended logons ask nothing.
    if (aliases.lists(database) || database == main_.connServer || main_.runReport().answersAlone())
        return;
    const bool slovenian = main_.currLanguage == QStringLiteral("SLO");
    const auto name = dialogs_.inputQuery(
        QStringLiteral("TNSNAMES.INI"),
        slovenian ? QStringLiteral("Shrani \"%1\" v TNSNAMES.INI pod imenom (prazno: ne shrani):").arg(database)
                  : QStringLiteral("Save \"%1\" in TNSNAMES.INI under the name (empty: do not save):").arg(database),
        QString());
    // Cancel or blank input saves nothing. The name is trimmed and upper-cased, so " prod2 "
    // becomes "PROD2".
    const QString alias = name ? name->trimmed().toUpper() : QString();
    if (alias.isEmpty())
        return;
    // A failed add only shows an error. The logon has already succeeded.
    if (!aliases.add(alias, database))
        ui::showError(dialogs_, QStringLiteral("TNSNAMES.INI: ") + (slovenian ? QStringLiteral("ni mogoče pisati.")
                                                                  : QStringLiteral("cannot be written.")));
}

void TfmConnect::logonFailed() {
    // Where nobody can type another password, the dialog gives up instead of waiting.
    if (main_.runReport().answersAlone()) {
        // reject ends the dialog without a logon.
        reject();
        return;
    }
    // Refilling resets the user and password from the workspace, which discards what was typed.
    FormActivate();
}

void TfmConnect::takeLogon(const QString& user, const QString& password, const QString& database) {
    // The current owner is replaced only when none is set or becomesDefaultOwner accepts this
    // user.
    if (main_.currOwner.isEmpty() || becomesDefaultOwner(user))
        main_.currOwner = user;

    if (cbConnect->isChecked()) {
        platform::IniFile ini(platform::ProgramFolder::filePath(QStringLiteral("MONITOR.INI")));
        // && stops at the first failed write, so CURR_SERVER is not written when CURR_USER fails.
        const bool written = ini.writeString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_USER"), user)
            && ini.writeString(QStringLiteral("PL/SQL"), QStringLiteral("CURR_SERVER"), database);
        // The password is stored only after both settings were written. Its fallback user is the
        // connUser from before this logon, which changes only further down.
        if (written)
            TKript::shraniGeslo(database, user, password, main_.connUser);
        else
            ui::showError(dialogs_, QStringLiteral("The login could not be saved in ") + ini.path());
    }

    // For example "  (scott@PROD)", with the user as typed.
    const QString connection = QStringLiteral("  (") + user + u'@' + database + u')';
    if (!isMainSession()) {
        // The other window's caption is rebuilt from its "sCaption" property, so repeated logons
        // do not pile up suffixes.
        if (connForm)
            connForm->setWindowTitle(connForm->property("sCaption").toString() + connection);
        return;
    }
    if (connForm)
        connForm->setWindowTitle(main_.mainString + connection);
    // The workspace keeps the user upper-cased, and its ORVI_UTIL password is kept apart from the
    // others.
    main_.connUser = user.toUpper();
    if (main_.connUser == QStringLiteral("ORVI_UTIL"))
        main_.connPasswordUtil = password;
    else
        main_.connPassword = password;
    main_.connServer = database;
    // The registry save runs only when FSaveLoginData was set. A failure is reported without
    // undoing the logon.
    if (FSaveLoginData && !SaveLoginData(user, password, database))
        ui::showError(dialogs_, QStringLiteral("The login data could not be saved in the registry."));
}

void TfmConnect::btExitClick() {
    // Without a main session the program has nothing to work on; with one, Exit only gives up
    // this logon, and the session and its windows' work stay as they are.
    if (isMainSession() && !doaOracle->isConnected())
        dialogs_.terminate(0);
    reject();
}

void TfmConnect::tiAutoTimer() {
    // The timer is stopped before Connect, so a failed logon that reopens the fields cannot fire
    // it again by itself.
    tiAuto->stop();
    btConnectClick();
}

} // namespace shell

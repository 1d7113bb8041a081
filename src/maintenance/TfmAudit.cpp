// The audit window: its page below the job row and its language routine.
#include "maintenance/TfmAudit.h"

#include "maintenance/AuditQueries.h"
#include "maintenance/WidgetNames.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

// The public constructor passes the audit job row statements on and then runs FormCreate. The
// delegated constructor does neither of these itself, so captions and the user check are set up
// only on this path.
TfmAudit::TfmAudit(workspace::Workspace& main, QWidget* parent) : TfmAudit(main, auditqueries::jobRow(false), parent) { FormCreate(); }

// Builds the audit page into the body of ServerJobWindow and relabels the base's Start and Stop
// buttons. Every query shares the workspace's osOracle session.
TfmAudit::TfmAudit(workspace::Workspace& main, ServerJobStatements statements, QWidget* parent)
    : ServerJobWindow(main, std::move(statements), parent),
      quNastaviAuditUpor(main.osOracle),
      quLoadParamAuditing(main.osOracle),
      quSaveParamAuditing(main.osOracle),
      quAuditTabele(main.osOracle),
      quAuditTrigger(main.osOracle),
      quAuditTriggON(main.osOracle),
      quAuditTrigg(main.osOracle) {
    setObjectName(QStringLiteral("fmAudit"));
    setWindowTitle(QStringLiteral("AUDIT"));
    resize(900, 560);
    btStart->setText(QStringLiteral("&Start Audit Server"));
    btStop->setText(QStringLiteral("&Stop Audit Server"));

    using namespace auditqueries;
    // Statements that take variables declare them here, and the rest run without any.
    quNastaviAuditUpor.setSql(nastaviAuditUpor());
    quNastaviAuditUpor.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quLoadParamAuditing.setSql(loadParamAuditing());
    quSaveParamAuditing.setSqlText(saveParamAuditing());
    quSaveParamAuditing.declareVariable(QStringLiteral("val"), dbaccess::VariableType::String);
    quAuditTabele.setSql(auditTabele());
    quAuditTrigger.setSql(auditTrigger());
    quAuditTrigger.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
    quAuditTriggON.setSql(auditTriggON());
    quAuditTrigg.setSql(auditTrigg());
    quAuditTrigg.declareVariable(QStringLiteral("triggStatus"), dbaccess::VariableType::String);

    auto* area = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* param = new QHBoxLayout;
    laParam = named(new QLabel(QStringLiteral("Auditing param:"), this), "laParam");
    cbAudit = named(new QComboBox(this), "cbAudit");
    // The box is editable, so a value other than TRUE or FALSE can also be typed.
    cbAudit->setEditable(true);
    cbAudit->addItems({QStringLiteral("TRUE"), QStringLiteral("FALSE")});
    btChangeAudit = button(this, "btChangeAudit", QStringLiteral("Change"));
    param->addWidget(laParam);
    param->addWidget(cbAudit);
    param->addWidget(btChangeAudit);
    param->addStretch();
    left->addLayout(param);
    meAudit = named(new QPlainTextEdit(this), "meAudit");
    meAudit->setReadOnly(true);
    meAudit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The stretch factors give the memo the spare height and the left column the spare width.
    left->addWidget(meAudit, 1);
    area->addLayout(left, 1);

    auto* right = new QGridLayout;
    laEnabledTriggers = named(new QLabel(this), "laEnabledTriggers");
    laDisabledTriggers = named(new QLabel(this), "laDisabledTriggers");
    // Both trigger counts start empty and are shown in bold.
    for (QLabel* count : {laEnabledTriggers, laDisabledTriggers})
        count->setStyleSheet(QStringLiteral("font-weight: bold"));
    right->addWidget(new QLabel(QStringLiteral("Enabled Audit Triggers : "), this), 0, 0);
    right->addWidget(laEnabledTriggers, 0, 1);
    right->addWidget(new QLabel(QStringLiteral("Disabled  Audit Triggers : "), this), 1, 0);
    right->addWidget(laDisabledTriggers, 1, 1);
    btEnableTrigg = button(this, "btEnableTrigg", QStringLiteral("Enable Triggers"));
    btDisableTrigg = button(this, "btDisableTrigg", QStringLiteral("Disable Triggers"));
    btRefresh = button(this, "btRefresh", QStringLiteral("&Refresh"));
    btExit = button(this, "btExit", QStringLiteral("&Exit"));
    right->addWidget(btEnableTrigg, 2, 0, 1, 2);
    right->addWidget(btDisableTrigg, 3, 0, 1, 2);
    // The stretch on row 4 pushes Refresh and Exit to the bottom, away from the trigger buttons.
    right->setRowStretch(4, 1);
    right->addWidget(btRefresh, 5, 0, 1, 2);
    right->addWidget(btExit, 6, 0, 1, 2);
    area->addLayout(right);
    body()->addLayout(area);

    connect(btChangeAudit, &QPushButton::clicked, this, &TfmAudit::btChangeAuditClick);
    connect(btRefresh, &QPushButton::clicked, this, &TfmAudit::btRefreshClick);
    connect(btEnableTrigg, &QPushButton::clicked, this, &TfmAudit::btEnableTriggClick);
    connect(btDisableTrigg, &QPushButton::clicked, this, &TfmAudit::btDisableTriggClick);
    // Exit closes the window directly, with no confirmation.
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
}

TfmAudit::~TfmAudit() = default;

// The captions come first, then the user check on the osOracle session. The window owns that check
// for its whole life.
void TfmAudit::FormCreate() {
    setCaptions();
    FdmUser = std::make_unique<TdmUsers>(main_.osOracle);
}

// English is set first and overwritten only for SLO. Any other language keeps these messages and
// the constructor's labels.
void TfmAudit::setCaptions() {
    nizStartGrant = QStringLiteral("User %1 need EXECUTE ANY PROCEDURE privilegee");
    nizStartError = QStringLiteral("Cannot start audit server !");
    nizStopError = QStringLiteral("Cannot stop audit server !");
    nizKillUser = QStringLiteral("JOB CAN BE STOP ONLY BY USER, WHO CREATE IT !");
    nizKillJobYes = QStringLiteral("JOB JE UGASNJEN!");
    nizKillJobNo = QStringLiteral("JOB SE UGAŠA. POČAKAJ IN OSVEŽI PODATKE...");
    if (main_.currLanguage != QLatin1String("SLO")) return;

    // Only the Slovenian branch touches widget texts, including the base window's labels and
    // buttons, so it needs every widget already built. FormCreate runs after the delegated
    // constructor has created them.
    setWindowTitle(QStringLiteral("AUDITING"));
    nizStartGrant = QStringLiteral("Uporabnik %1 potrebuje EXECUTE ANY PROCEDURE pravico");
    nizStartError = QStringLiteral("AUDIT zagon NEUSPEŠEN !");
    nizStopError = QStringLiteral("Ustavljanje auditiranja NEUSPEŠNO !");
    nizKillUser = QStringLiteral("PROCESS LAHKO USTAVI SAMO UPORABNIK, KI GA JE KREIRAL !");
    nizKillJobYes = QStringLiteral("PROCES USTAVLJEN!");
    nizKillJobNo = QStringLiteral("PROCES NI USTAVLJEN !");
    btStart->setText(QStringLiteral("Start AUDITINGA"));
    btStop->setText(QStringLiteral("Stop AUDITINGA"));
    laJob->setText(QStringLiteral("OPRAVILO:"));
    laUser->setText(QStringLiteral("Uporabnik :"));
    laBroken->setText(QStringLiteral("Ukinjen :"));
    btJobRefresh->setText(QStringLiteral("Osveži"));
    btStopJob->setText(QStringLiteral("Nasilno ustavi"));
    btChangeAudit->setText(QStringLiteral("Spremeni"));
    laParam->setText(QStringLiteral("Audit parameter:"));
    btRefresh->setText(QStringLiteral("&Osveži"));
    btExit->setText(QStringLiteral("&Izhod"));
}

} // namespace maintenance

// The pipes window: a list refreshed with its filters and order, and removal after a question.
#include "maintenance/TfmPipes.h"

#include "maintenance/PipeQueries.h"
#include "maintenance/WidgetNames.h"
#include "platform/DialogTypes.h"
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

TfmPipes::TfmPipes(workspace::Workspace& main, QWidget* parent)
    : MaintenanceWindow(main, parent), quPipes(main.osOracle), quClosePipe(main.osOracle) {
    setObjectName(QStringLiteral("fmPipes"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Editing Pipes"));
    resize(720, 460);
    for (const char* name : {"upor", "pipa", "allPipes"}) quPipes.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quPipes.setReadOnly(true);
    quClosePipe.setSql(pipequeries::closePipe());
    quClosePipe.declareVariable(QStringLiteral("ret"), dbaccess::VariableType::Integer);
    quClosePipe.declareVariable(QStringLiteral("pipa"), dbaccess::VariableType::String);

    auto* layout = new QVBoxLayout(this);
    dbgPipes = named(new ui::TThemedDBGrid(this), "dbgPipes");
    dbgPipes->setReadOnly(true);
    dbgPipes->setRowSelect(true);
    dbgPipes->setColumns({{QStringLiteral("OWNERID"), QStringLiteral("OWNERID"), 70}, {QStringLiteral("USERNAME"), QStringLiteral("USERNAME"), 110},
                          {QStringLiteral("TYPE"), QStringLiteral("TYPE"), 70}, {QStringLiteral("PIPE_SIZE"), QStringLiteral("PIPE_SIZE"), 80},
                          {QStringLiteral("NAME"), QStringLiteral("NAME"), 250}});
    layout->addWidget(dbgPipes, 1);

    auto* panel = new QGridLayout;
    laUser = named(new QLabel(QStringLiteral("Username:"), this), "laUser");
    edUser = named(new QLineEdit(this), "edUser");
    laPipe = named(new QLabel(QStringLiteral("Pipe:"), this), "laPipe");
    edPipe = named(new QLineEdit(this), "edPipe");
    rbUser = named(new QRadioButton(QStringLiteral("User"), this), "rbUser");
    rbPipe = named(new QRadioButton(QStringLiteral("Pipe"), this), "rbPipe");
    rbPipe->setChecked(true);
    rbSize = named(new QRadioButton(QStringLiteral("Size"), this), "rbSize");
    cbOnlyHanging = named(new QCheckBox(QStringLiteral("Only hanging pipes"), this), "cbOnlyHanging");
    btRefresh = named(new QPushButton(QStringLiteral("&Refresh"), this), "btRefresh");
    btRefresh->setDefault(true);
    btDelete = named(new QPushButton(QStringLiteral("&Close Pipe"), this), "btDelete");
    btKonec = named(new QPushButton(QStringLiteral("Close"), this), "btKonec");
    for (QPushButton* b : {btDelete, btKonec}) b->setAutoDefault(false);
    panel->addWidget(laUser, 0, 0);
    panel->addWidget(edUser, 0, 1);
    panel->addWidget(laPipe, 1, 0);
    panel->addWidget(edPipe, 1, 1);
    panel->addWidget(rbUser, 0, 2);
    panel->addWidget(rbPipe, 1, 2);
    panel->addWidget(rbSize, 2, 2);
    panel->addWidget(cbOnlyHanging, 2, 0, 1, 2);
    panel->addWidget(btRefresh, 0, 4);
    panel->addWidget(btDelete, 1, 4);
    panel->addWidget(btKonec, 2, 4);
    panel->setColumnStretch(3, 1);
    layout->addLayout(panel);

    connect(btRefresh, &QPushButton::clicked, this, &TfmPipes::btRefreshClick);
    connect(btDelete, &QPushButton::clicked, this, &TfmPipes::btDeleteClick);
    connect(btKonec, &QPushButton::clicked, this, &TfmPipes::btKonecClick);
    FormCreate();
}

TfmPipes::~TfmPipes() { dbgPipes->setDataSet(nullptr); }

void TfmPipes::FormCreate() {
    setCaptions();
    btRefreshClick();
}

void TfmPipes::setCaptions() {
    nizDeletePipe = QStringLiteral("Delete pipe ?");
    nizNoRights = QStringLiteral("Rights problem! Connect as SYS user!");
    if (main_.currLanguage != QLatin1String("SLO")) return;
    setWindowTitle(QStringLiteral("Ažuriranje pipe sistema"));
    nizDeletePipe = QStringLiteral("Brisanje ?");
    nizNoRights = QStringLiteral("Nimate pravic za brisanje! Prijavite se kot SYS uporabnik!");
    laUser->setText(QStringLiteral("Uporabnik:"));
    btRefresh->setText(QStringLiteral("&Osveži"));
    btKonec->setText(QStringLiteral("&Konec"));
}

void TfmPipes::btRefreshClick() {
    const QString order = rbUser->isChecked()   ? QStringLiteral("us.username,pi.name")
                          : rbPipe->isChecked() ? QStringLiteral("pi.name")
                                                : QStringLiteral("pi.pipe_size desc");
    const QString allPipes = cbOnlyHanging->isChecked() ? QStringLiteral("N") : QStringLiteral("*");
    const QString user = edUser->text().isEmpty() ? QStringLiteral("*") : edUser->text() + u'%';
    const QString pipe = edPipe->text().isEmpty() ? QStringLiteral("*") : edPipe->text() + u'%';
    dbgPipes->setDataSet(nullptr);
    steps().add(
        [this, order, allPipes, user, pipe] {
            quPipes.close();
            quPipes.setSql(pipequeries::pipes(order));
            quPipes.setVariable(QStringLiteral("upor"), user);
            quPipes.setVariable(QStringLiteral("pipa"), pipe);
            quPipes.setVariable(QStringLiteral("allPipes"), allPipes);
            quPipes.open();
        },
        [this] { dbgPipes->setDataSet(&quPipes); },
        [this](const dbaccess::OracleError& error) {
            dbgPipes->setDataSet(&quPipes);
            showError(error);
        });
}

void TfmPipes::btDeleteClick() {
    platform::MessageRequest question;
    question.text = nizDeletePipe;
    question.kind = platform::MessageKind::Confirmation;
    question.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    if (dialog(question, true) != platform::DialogResult::Yes) return;
    const QString name = quPipes.isOpen() && !quPipes.isEmpty() ? quPipes.field(QStringLiteral("NAME")).asString() : QString();
    steps().add(
        [this, name] {
            quClosePipe.setVariable(QStringLiteral("pipa"), name);
            quClosePipe.execute();
        },
        [this] { btRefreshClick(); },
        [this](const dbaccess::OracleError&) {
            platform::MessageRequest refused;
            refused.text = nizNoRights;
            refused.kind = platform::MessageKind::Error;
            dialog(refused, true);
            btRefreshClick();
        });
}

void TfmPipes::btKonecClick() { close(); }

} // namespace maintenance

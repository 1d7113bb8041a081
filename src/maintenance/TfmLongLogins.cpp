// Long-standing sessions: any failure of the query, a wrong date among them, is one message.
#include "maintenance/TfmLongLogins.h"

#include "maintenance/LongLoginsQueries.h"
#include "maintenance/WidgetNames.h"
#include "platform/DateTimeFormat.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

TfmLongLogins::TfmLongLogins(workspace::Workspace& main, QWidget* parent)
    : MaintenanceWindow(main, parent), quLongLogins(main.osOracle) {
    setObjectName(QStringLiteral("fmLongLogins"));
    resize(760, 420);
    quLongLogins.setSql(longloginsqueries::longLogins());
    quLongLogins.declareVariable(QStringLiteral("datum"), dbaccess::VariableType::String);
    quLongLogins.setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    dbLogini = named(new ui::TThemedDBGrid(this), "dbLogini");
    dbLogini->setReadOnly(true);
    dbLogini->hide();
    layout->addWidget(dbLogini, 1);
    auto* panel = new QHBoxLayout;
    laDatum = named(new QLabel(QStringLiteral("Logins smaller from :"), this), "laDatum");
    edDatum = named(new QLineEdit(this), "edDatum");
    edUra = named(new QLineEdit(QStringLiteral("23"), this), "edUra");
    edUra->setMaximumWidth(32);
    laDvopicje = named(new QLabel(QStringLiteral(":"), this), "laDvopicje");
    edMin = named(new QLineEdit(QStringLiteral("59"), this), "edMin");
    edMin->setMaximumWidth(32);
    laOblika = named(new QLabel(QStringLiteral("(DD.MM.YYYY)"), this), "laOblika");
    btRefresh = named(new QPushButton(QStringLiteral("&Refresh"), this), "btRefresh");
    btRefresh->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{laDatum, edDatum, edUra, laDvopicje, edMin, laOblika}) panel->addWidget(w);
    panel->addStretch();
    panel->addWidget(btRefresh);
    layout->addLayout(panel);
    connect(btRefresh, &QPushButton::clicked, this, &TfmLongLogins::btRefreshClick);
    FormCreate();
}

TfmLongLogins::~TfmLongLogins() { dbLogini->setDataSet(nullptr); }

void TfmLongLogins::FormCreate() { setCaptions(); }

void TfmLongLogins::setCaptions() {
    setWindowTitle(QStringLiteral("Logins smaller than..."));
    nizNepraviDatum = QStringLiteral("Incorrect date (DD.MM.YYYY  HH:MI)!");
    if (main_.currLanguage != QLatin1String("SLO")) return;
    setWindowTitle(QStringLiteral("Prijave daljše kot..."));
    laDatum->setText(QStringLiteral("Prijave manjše od:"));
    laOblika->setText(QStringLiteral("DD.MM.LLLL"));
    nizNepraviDatum = QStringLiteral("Napačen datum (DD.MM.LLLL  UU:MI)!");
}

void TfmLongLogins::btRefreshClick() {
    const QString datum = edDatum->text() + u' ' + edUra->text() + u':' + edMin->text();
    // The server would find a wrong date only while it compares a session with it, and
    // without sessions not at all.
    if (!platform::DateTimeFormat().parse(QStringLiteral("dd.mm.yyyy hh:nn"), datum)) {
        showMessage(nizNepraviDatum);
        return;
    }
    dbLogini->setDataSet(nullptr);
    steps().add(
        [this, datum] {
            quLongLogins.close();
            quLongLogins.setVariable(QStringLiteral("datum"), datum);
            quLongLogins.open();
        },
        [this] {
            dbLogini->setDataSet(&quLongLogins);
            dbLogini->show();
        },
        [this](const dbaccess::OracleError&) {
            dbLogini->setDataSet(&quLongLogins);
            showMessage(nizNepraviDatum);
        });
}

} // namespace maintenance

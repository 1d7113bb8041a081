// Long-standing sessions: any error of the query means the date or time was not understood.
#include "maintenance/TfmLongLogins.h"

#include "maintenance/WidgetNames.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace maintenance {

namespace {

// Sessions that have both a user and an OS user and logged on before :datum, which must read as
// DD.MM.YYYY HH24:MI; the username is cut to 15 characters.
QString longLogins() {
    return QStringList{QStringLiteral("select substr(username,1,15) username,logon_time ,"), QStringLiteral("  sid, status,osUser,program "),
                       QStringLiteral("  from v$session"), QStringLiteral("where username is not null and osUser is NOT NULL and"),
                       QStringLiteral("    logon_time<to_date(:datum,'DD.MM.YYYY HH24:MI')")}
        .join(u'\n');
}

} // namespace

// The single bind datum is declared as a string, so the server does the date parsing.
TfmLongLogins::TfmLongLogins(workspace::Workspace& main, QWidget* parent) : MaintenanceWindow(main, parent), quLongLogins(main.osOracle) {
    setObjectName(QStringLiteral("fmLongLogins"));
    setWindowTitle(QStringLiteral("Logins smaller than..."));
    resize(700, 420);
    quLongLogins.setSqlText(longLogins());
    quLongLogins.declareVariable(QStringLiteral("datum"), dbaccess::VariableType::String);
    quLongLogins.setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    dbLogini = named(new ui::TThemedDBGrid(this), "dbLogini");
    dbLogini->setReadOnly(true);
    dbLogini->hide();
    // The grid stays hidden until a refresh succeeds; a failed one attaches it but does not show
    // it.
    layout->addWidget(dbLogini, 1);
    // Until the first refresh the grid is hidden and the panel keeps to the bottom.
    auto* bottom = new QWidget(this);
    auto* panel = new QHBoxLayout(bottom);
    panel->setContentsMargins(0, 0, 0, 0);
    laDatum = named(new QLabel(QStringLiteral("Logins smaller from :"), this), "laDatum");
    edDatum = named(new QLineEdit(this), "edDatum");
    edUra = named(new QLineEdit(QStringLiteral("23"), this), "edUra");
    edMin = named(new QLineEdit(QStringLiteral("59"), this), "edMin");
    edUra->setMaximumWidth(40);
    edMin->setMaximumWidth(40);
    laFormat = named(new QLabel(QStringLiteral("(DD.MM.YYYY)"), this), "laFormat");
    btRefresh = named(new QPushButton(QStringLiteral("&Refresh"), this), "btRefresh");
    btRefresh->setDefault(true);
    panel->addWidget(laDatum);
    panel->addWidget(edDatum);
    panel->addWidget(edUra);
    panel->addWidget(new QLabel(QStringLiteral(":"), this));
    panel->addWidget(edMin);
    panel->addWidget(laFormat);
    panel->addStretch();
    panel->addWidget(btRefresh);
    layout->addWidget(bottom, 0, Qt::AlignBottom);
    connect(btRefresh, &QPushButton::clicked, this, &TfmLongLogins::btRefreshClick);
    FormCreate();
}

// Detaches the grid before the member data set is destroyed, since the grid, a child widget, is
// destroyed only later.
TfmLongLogins::~TfmLongLogins() { dbLogini->setDataSet(nullptr); }

// The message is set in English first and replaced only for SLO, so every other language keeps the
// English text.
void TfmLongLogins::FormCreate() {
    nizNepraviDatum = QStringLiteral("Incorrect date (DD.MM.YYYY  HH:MI)!");
    if (main_.currLanguage != QLatin1String("SLO")) return;
    setWindowTitle(QString::fromUtf8("Prijave daljše kot..."));
    laDatum->setText(QString::fromUtf8("Prijave manjše od:"));
    laFormat->setText(QStringLiteral("DD.MM.LLLL"));
    nizNepraviDatum = QStringLiteral("Napačen datum (DD.MM.LLLL  UU:MI)!");
}

void TfmLongLogins::btRefreshClick() {
    // Joins the three edits as "date hour:minute", the form to_date is given; the hour and minute
    // default to 23 and 59.
    const QString datum = edDatum->text() + u' ' + edUra->text() + u':' + edMin->text();
    // Detached while the query is closed and reopened; reattached in both outcomes.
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

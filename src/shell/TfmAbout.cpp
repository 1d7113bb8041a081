// The About box: program version, version history, installation hints and the command-line syntax.
#include "shell/TfmAbout.h"

#include "shell/TfmMainPicture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// One top-level line of an About tree and the lines under it. Texts are UTF-8 C strings, so
// non-ASCII letters survive the conversion.
struct Node {
    const char* text;
    std::initializer_list<const char*> children;
};

// Builds a header-less tree with one top-level item per node and its children one level below. The
// tree is fully expanded. The widget has no parent until addTab takes it.
QTreeWidget* tree(const QString& name, std::initializer_list<Node> nodes) {
    auto* view = new QTreeWidget;
    view->setObjectName(name);
    view->setHeaderHidden(true);
    for (const Node& node : nodes) {
        // Passing the view as parent appends the item as a top-level item, in the order of the
        // list.
        auto* top = new QTreeWidgetItem(view, {QString::fromUtf8(node.text)});
        for (const char* child : node.children)
            new QTreeWidgetItem(top, {QString::fromUtf8(child)});
    }
    // Expanded so every hint is visible without clicking.
    view->expandAll();
    return view;
}

} // namespace

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmAbout"));
    // With delete-on-close, anyone holding a pointer to this dialog must not use it after Exit or
    // the close button.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About PL-SQL Editor"));
    // The size is set before the centring at the end, because that centring uses rect(). With
    // 622×515, rect().center() is (310,257).
    resize(622, 515);

    auto* layout = new QVBoxLayout(this);
    paHeader = new QWidget(this);
    paHeader->setObjectName(QStringLiteral("paHeader"));
    auto* header = new QHBoxLayout(paHeader);
    imLogo = new QLabel(paHeader);
    imLogo->setObjectName(QStringLiteral("imLogo"));
    // The program picture is drawn at 64×40 as the logo.
    imLogo->setPixmap(drawMainPicture(QSize(64, 40)));
    // Shows "KALVENDO" with two spaces, then the application version. If no version was set on the
    // application, only the name shows.
    laMaker = new QLabel(QStringLiteral("KALVENDO  ") + QCoreApplication::applicationVersion(), paHeader);
    laMaker->setObjectName(QStringLiteral("laMaker"));
    laMaker->setStyleSheet(QStringLiteral("color: navy; font-size: 16px; font-weight: bold;"));
    header->addWidget(imLogo);
    // Stretch 1 lets the maker label take all header width the logo leaves.
    header->addWidget(laMaker, 1);
    layout->addWidget(paHeader);

    pcAbout = new QTabWidget(this);
    pcAbout->setObjectName(QStringLiteral("pcAbout"));
    // The version history has one node per version, each with its features as children.
    tvVersion = tree(QStringLiteral("tvVersion"), {
        {"0.1", {"Main window with menu, tool bar and picture", "Connect dialog with alias file TNSNAMES.INI",
                 "Settings file MONITOR.INI and settings editor", "Large rollback segment switch",
                 "Restricted session on and off, list of unrestricted sessions"}},
    });
    tvInstalation = tree(QStringLiteral("tvInstalation"), {
        {"Tables in ORVI_UTIL", {"ORVI_EXS - statements of deployment scripts", "ORVI_PL, ORVI_PL_TPL - projects and templates",
                                 "ORVI_HIST - command history", "ORVI_INSTALATIONS, ORVI_INST_USERS - installations",
                                 "SORVANESYS - special parameters (OracleVersion)"}},
        {"Procedures in ORVI_UTIL", {"PCKSTRUKTURE - structures", "activateLARGERB - large rollback segment",
                                     "ORVI_MONITOR - monitoring job"}},
        {"Rights", {"SELECT ANY DICTIONARY (from 10g) or SELECT ANY TABLE (till 10g)",
                    "ALTER SYSTEM and RESTRICTED SESSION for the restricted-session commands"}},
        {"Files in the program folder", {"MONITOR.INI - settings", "TNSNAMES.INI - database aliases (section ALIAS)",
                                         "KALVENDO.MCR - shortcuts and macros", "instance.txt - servers of an unattended run"}},
    });
    // Command-line syntax: the first node gives the general form, and each later node is one
    // command with its arguments.
    tvStartParameters = tree(QStringLiteral("tvStartParameters"), {
        {"kalvendo COMMAND value1 value2 value3", {"kalvendo @file - the commands of a file, one per line",
                                                    "kalvendo @MU_file - every installation listed in ORVI_INSTALATIONS"}},
        {"CONNECT user password server", {}},
        {"OWNER owner", {}},
        {"LANGUAGE SLO|ANG", {}},
        {"SAVELOGINDATA / USELOGINDATA / CLEARLOGINDATA", {}},
        {"LARGERB ON|OFF segment", {}},
        {"RESTRICTEDLOGIN ENABLE|DISABLE [STOP]", {}},
        {"SCRIPT script folder", {}},
        {"GRANT owner grantee", {}},
        {"COMPARE reference.sfg current.sfg differences", {}},
        {"CHECK_TABLES owner filter [CASCADE]", {}},
        {"SISTEM report", {}},
        {"IZVEDISQL statements", {}},
        {"REFRESH definition.rfs", {}},
        {"LASTVERSIONCHECK script1,script2,...", {}},
        {"IMPORT loader-arguments", {}},
        {"VERSION versionfile owner [types]", {}},
        {"ERRORS owner|AUDIT", {}},
        {"SHOWLOG kind", {}},
    });
    // The tabs appear in the order they are added, so Version is shown first.
    pcAbout->addTab(tvVersion, QStringLiteral("Version"));
    pcAbout->addTab(tvInstalation, QStringLiteral("Instalation Hints"));
    pcAbout->addTab(tvStartParameters, QStringLiteral("Start Parameters"));
    // Stretch 1 gives all extra dialog height to the tabs, not to the header or the button row.
    layout->addWidget(pcAbout, 1);

    paBottom = new QWidget(this);
    paBottom->setObjectName(QStringLiteral("paBottom"));
    auto* bottom = new QHBoxLayout(paBottom);
    // The stretch pushes Exit to the right edge.
    bottom->addStretch();
    btExit = new QPushButton(QStringLiteral("&Exit"), paBottom);
    btExit->setObjectName(QStringLiteral("btExit"));
    bottom->addWidget(btExit);
    layout->addWidget(paBottom);
    connect(btExit, &QPushButton::clicked, this, [this] { btExitClick(); });

    // Centres on the primary screen's available area. For a 1920×1040 area at the origin, the
    // centre is (959,519), so the dialog moves to (649,262). Without a screen, the window keeps
    // its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Closing deletes the dialog because of WA_DeleteOnClose.
void TfmAbout::btExitClick() {
    close();
}

} // namespace shell

// Builds the settings editor's menu and pages in code.
#include "shell/TFmSetup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

// Sets the object name, from a Latin-1 literal, and returns the same pointer with its own type, so
// a widget can be created, named and stored in one expression.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Creates a QLabel with the given text and object name under the parent.
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    return named(new QLabel(text, parent), name);
}

// Creates an empty QLineEdit with the given object name under the parent.
QLineEdit* edit(QWidget* parent, const char* name)
{
    return named(new QLineEdit(parent), name);
}

// A label and its edit on one row of a two-column grid.
void addRow(QGridLayout* grid, QLabel* caption, QWidget* field)
{
    // Appends the pair below the rows already in the grid by using the grid's row count as the new
    // row index. Without a caption, the field sits alone in column 1.
    const int row = grid->rowCount();
    if (caption) {
        // The buddy makes the label's mnemonic move focus to the field. When the field is a plain
        // container, the caller re-points the buddy afterwards.
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0);
    }
    grid->addWidget(field, row, 1);
}

// Returns the box and hands its new grid back through the reference parameter. Callers reuse one
// variable, so later addRow calls go into the most recently created group.
QGroupBox* group(QWidget* parent, const char* name, const QString& title, QGridLayout*& grid)
{
    auto* box = named(new QGroupBox(title, parent), name);
    grid = new QGridLayout(box);
    // Column 1 holds the fields, so they take the extra width while captions keep their natural
    // size.
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace

// File holds only Save, while Params, Special and Exit sit directly on the bar. The Save action
// and the page's Save button both call btSaveToDiskClick.
void TFmSetup::buildMenu()
{
    mmSetup = named(new QMenuBar(this), "mmSetup");
    mmFile = named(mmSetup->addMenu(QStringLiteral("File")), "mmFile");
    mmSave = named(mmFile->addAction(QStringLiteral("Save")), "mmSave");
    mmParams = named(mmSetup->addAction(QStringLiteral("Params")), "mmParams");
    mmShortcutsMacros = named(mmSetup->addMenu(QStringLiteral("Shortcuts/Macros")), "mmShortcutsMacros");
    mmShortCuts = named(mmShortcutsMacros->addAction(QStringLiteral("ShortCuts")), "mmShortCuts");
    mmMacrosPopUp = named(mmShortcutsMacros->addAction(QStringLiteral("Macros-PopUp")), "mmMacrosPopUp");
    mmSpecial = named(mmSetup->addAction(QStringLiteral("Special")), "mmSpecial");
    mmExit = named(mmSetup->addAction(QStringLiteral("Exit")), "mmExit");

    connect(mmSave, &QAction::triggered, this, &TFmSetup::btSaveToDiskClick);
    connect(mmParams, &QAction::triggered, this, &TFmSetup::mmParamsClick);
    connect(mmSpecial, &QAction::triggered, this, &TFmSetup::mmSpecialClick);
    connect(mmShortCuts, &QAction::triggered, this, &TFmSetup::mmShortCutsClick);
    connect(mmMacrosPopUp, &QAction::triggered, this, &TFmSetup::mmMacrosPopUpClick);
    connect(mmExit, &QAction::triggered, this, &TFmSetup::mmExitClick);
}

QWidget* TFmSetup::buildParamPage()
{
    auto* page = named(new QWidget, "TabParam");
    // This variable is reassigned by every group() call below.
    QGridLayout* g = nullptr;

    gbOracle = group(page, "gbOracle", QStringLiteral("Oracle "), g);
    laDateFormat = label(gbOracle, "laDateFormat", QStringLiteral("Date Format"));
    edDateFormat = edit(gbOracle, "edDateFormat");
    laUpor = label(gbOracle, "laUpor", QStringLiteral("User:"));
    edUser = edit(gbOracle, "edUser");
    laPassword = label(gbOracle, "laPassword", QStringLiteral("Password:"));
    edPassword = edit(gbOracle, "edPassword");
    // Both password fields hide what is typed.
    edPassword->setEchoMode(QLineEdit::Password);
    edPasswordUtil = edit(gbOracle, "edPasswordUtil");
    edPasswordUtil->setEchoMode(QLineEdit::Password);
    laServer = label(gbOracle, "laServer", QStringLiteral("Server"));
    edServer = edit(gbOracle, "edServer");
    cbSavePassword = named(new QCheckBox(QStringLiteral("Save "), gbOracle), "cbSavePassword");
    laOrviUser = label(gbOracle, "laOrviUser", QStringLiteral("Sorvane User:"));
    edSorvaneUser = edit(gbOracle, "edSorvaneUser");
    laLang = label(gbOracle, "laLang", QStringLiteral("Lang:"));
    edLanguage = edit(gbOracle, "edLanguage");
    laOwner = label(gbOracle, "laOwner", QStringLiteral("Owner:"));
    edLastnik = edit(gbOracle, "edLastnik");
    addRow(g, laDateFormat, edDateFormat);
    addRow(g, laUpor, edUser);
    // The two password fields share one grid row in a margin-free container. addRow points the
    // label's buddy at that container, so the next lines point it back at edPassword.
    auto* passwords = new QWidget(gbOracle);
    auto* passwordRow = new QHBoxLayout(passwords);
    passwordRow->setContentsMargins(0, 0, 0, 0);
    passwordRow->addWidget(edPassword);
    passwordRow->addWidget(edPasswordUtil);
    addRow(g, laPassword, passwords);
    laPassword->setBuddy(edPassword);
    auto* server = new QWidget(gbOracle);
    auto* serverRow = new QHBoxLayout(server);
    serverRow->setContentsMargins(0, 0, 0, 0);
    serverRow->addWidget(edServer);
    serverRow->addWidget(cbSavePassword);
    // The same container pattern puts edServer and the save-password box on one row, and the buddy
    // is moved to edServer.
    addRow(g, laServer, server);
    laServer->setBuddy(edServer);
    addRow(g, laOrviUser, edSorvaneUser);
    addRow(g, laLang, edLanguage);
    addRow(g, laOwner, edLastnik);

    gbWorkSheet = group(page, "gbWorkSheet", QStringLiteral("WorkSheet"), g);
    laFont = label(gbWorkSheet, "laFont", QStringLiteral("Edit PL Font:"));
    cbEditPLFont = named(new QComboBox(gbWorkSheet), "cbEditPLFont");
    // The combo is editable, so the listed fonts are only suggestions and any typed text is kept.
    cbEditPLFont->setEditable(true);
    cbEditPLFont->addItems({QStringLiteral("Ms Sans Serif"), QStringLiteral("Courier New")});
    laForce = label(gbWorkSheet, "laForce", QStringLiteral("Force OCI:"));
    cbForceOCI = named(new QComboBox(gbWorkSheet), "cbForceOCI");
    cbForceOCI->setEditable(true);
    // Also editable, so values other than Yes and No can be typed.
    cbForceOCI->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    cbForceOCI->setToolTip(QStringLiteral("No - when using ORACLE 8 features), Yes - for showing error position in "
                                          "woorksheet, Always NO for versions >=  than 8.0.5"));
    laDesc = label(gbWorkSheet, "laDesc", QStringLiteral("Descriptor(ASC):"));
    edDesc = edit(gbWorkSheet, "edDesc");
    edDesc->setToolTip(QStringLiteral("You can type Tabulator as   #9"));
    addRow(g, laFont, cbEditPLFont);
    addRow(g, laForce, cbForceOCI);
    addRow(g, laDesc, edDesc);

    gbMasterDetail = group(page, "gbMasterDetail", QStringLiteral("Master/Detail"), g);
    // The directory and file labels of this group and the next three are left empty here;
    // setCaptions fills them in both languages.
    laCurrDir = label(gbMasterDetail, "laCurrDir", QString());
    edMDQDir = edit(gbMasterDetail, "edMDQDir");
    laCurrFile = label(gbMasterDetail, "laCurrFile", QString());
    edMDQFile = edit(gbMasterDetail, "edMDQFile");
    addRow(g, laCurrDir, edMDQDir);
    addRow(g, laCurrFile, edMDQFile);

    gbPartSQL = group(page, "gbPartSQL", QStringLiteral("Part SQL"), g);
    laPartDir = label(gbPartSQL, "laPartDir", QString());
    edPartDir = edit(gbPartSQL, "edPartDir");
    laPartFile = label(gbPartSQL, "laPartFile", QString());
    edPartFile = edit(gbPartSQL, "edPartFile");
    addRow(g, laPartDir, edPartDir);
    addRow(g, laPartFile, edPartFile);

    gbEditPL = group(page, "gbEditPL", QStringLiteral("Edit PL/SQL"), g);
    laSqlDir = label(gbEditPL, "laSqlDir", QString());
    edPLDir = edit(gbEditPL, "edPLDir");
    laSqlFont = label(gbEditPL, "laSqlFont", QStringLiteral("Font:"));
    edPLFont = edit(gbEditPL, "edPLFont");
    addRow(g, laSqlDir, edPLDir);
    addRow(g, laSqlFont, edPLFont);

    gbVersionCheck = group(page, "gbVersionCheck", QStringLiteral("Version Check"), g);
    laUser = label(gbVersionCheck, "laUser", QStringLiteral("User:"));
    edVerUser = edit(gbVersionCheck, "edVerUser");
    laChkTip = label(gbVersionCheck, "laChkTip", QStringLiteral("Type:"));
    edVerType = edit(gbVersionCheck, "edVerType");
    laChkFile = label(gbVersionCheck, "laChkFile", QStringLiteral("File:"));
    edVerFile = edit(gbVersionCheck, "edVerFile");
    laLastVersion = label(gbVersionCheck, "laLastVersion", QStringLiteral("Last Ver.:"));
    edLastVer = edit(gbVersionCheck, "edLastVer");
    addRow(g, laUser, edVerUser);
    addRow(g, laChkTip, edVerType);
    addRow(g, laChkFile, edVerFile);
    addRow(g, laLastVersion, edLastVer);

    gbProject = group(page, "gbProject", QStringLiteral("Project"), g);
    laPrjCurr = label(gbProject, "laPrjCurr", QStringLiteral("Current project:"));
    edPrProject = edit(gbProject, "edPrProject");
    laPrjType = label(gbProject, "laPrjType", QStringLiteral("Current type:"));
    edPrType = edit(gbProject, "edPrType");
    addRow(g, laPrjCurr, edPrProject);
    addRow(g, laPrjType, edPrType);

    gbScript = group(page, "gbScript", QStringLiteral("Script"), g);
    laScrDir = label(gbScript, "laScrDir", QString());
    edScriptDir = edit(gbScript, "edScriptDir");
    laScrFile = label(gbScript, "laScrFile", QString());
    edScriptFile = edit(gbScript, "edScriptFile");
    addRow(g, laScrDir, edScriptDir);
    addRow(g, laScrFile, edScriptFile);

    // A four-column grid holds two label-and-field pairs per row, with the field columns 1 and 3
    // taking the extra width.
    auto* further = named(new QWidget(page), "paFurther");
    auto* f = new QGridLayout(further);
    f->setColumnStretch(1, 1);
    f->setColumnStretch(3, 1);
    laMacroDat = label(further, "laMacroDat", QStringLiteral("Macro File:"));
    edMacroFile = edit(further, "edMacroFile");
    laRefreshDir = label(further, "laRefreshDir", QStringLiteral("Refresh Dir:"));
    edRefreshDir = edit(further, "edRefreshDir");
    laCompareDir = label(further, "laCompareDir", QStringLiteral("Compare Dir:"));
    edCompareDir = edit(further, "edCompareDir");
    cbSmall = named(new QCheckBox(QStringLiteral("Minimized Main Screen"), further), "cbSmall");
    laTop = label(further, "laTop", QStringLiteral("Top:"));
    edTop = edit(further, "edTop");
    laLeft = label(further, "laLeft", QStringLiteral("Left:"));
    edLeft = edit(further, "edLeft");
    laComment = label(further, "laComment", QStringLiteral("Comment FIle Dir:"));
    edComment = edit(further, "edComment");
    laShowLog = label(further, "laShowLog", QStringLiteral("Show Log:"));
    edShowLog = edit(further, "edShowLog");
    laLoader = label(further, "laLoader", QStringLiteral("Loader:"));
    edLoader = edit(further, "edLoader");
    laLargeRB = label(further, "laLargeRB", QStringLiteral("Large RB name:"));
    edLargeRB = edit(further, "edLargeRB");
    laSorvaneDir = label(further, "laSorvaneDir", QStringLiteral("SORVANE dir: "));
    edSorvaneDir = edit(further, "edSorvaneDir");
    cbUnicode = named(new QCheckBox(QStringLiteral("Unicode"), further), "cbUnicode");
    laCharSet = label(further, "laCharSet", QStringLiteral("Charset: "));
    cbCharSet = named(new QComboBox(further), "cbCharSet");
    cbCharSet->setEditable(true);
    cbCharSet->addItems({QStringLiteral("OEM"), QStringLiteral("EASTEUROPE"), QStringLiteral("RUSSIAN")});
    laCubeCompany = label(further, "laCubeCompany", QStringLiteral(" Cube comp:"));
    edCubeCompany = edit(further, "edCubeCompany");
    // Left and right are read pairwise by the loop below, so each must keep exactly six entries to
    // match its bound.
    const std::pair<QLabel*, QWidget*> left[] = {
        {laMacroDat, edMacroFile}, {laRefreshDir, edRefreshDir}, {laCompareDir, edCompareDir},
        {laComment, edComment},    {laShowLog, edShowLog},       {laLoader, edLoader},
    };
    const std::pair<QLabel*, QWidget*> right[] = {
        {laTop, edTop},           {laLeft, edLeft},       {laLargeRB, edLargeRB},
        {laSorvaneDir, edSorvaneDir}, {laCharSet, cbCharSet}, {laCubeCompany, edCubeCompany},
    };
    // Row i places the left pair in columns 0 and 1 and the right pair in columns 2 and 3. For
    // example, row 0 holds Macro File, then Top.
    for (int i = 0; i < 6; ++i) {
        left[i].first->setBuddy(left[i].second);
        f->addWidget(left[i].first, i, 0);
        f->addWidget(left[i].second, i, 1);
        right[i].first->setBuddy(right[i].second);
        f->addWidget(right[i].first, i, 2);
        f->addWidget(right[i].second, i, 3);
    }
    // The two check boxes go on row 6, under the field columns, after the six label rows.
    f->addWidget(cbSmall, 6, 1);
    f->addWidget(cbUnicode, 6, 3);

    btSaveToDisk = named(new QPushButton(QStringLiteral("&Save "), page), "btSaveToDisk");
    btSaveToDisk->setToolTip(QStringLiteral("Save parameters to Disk"));
    btChangeParam = named(new QPushButton(QStringLiteral("Change"), page), "btChangeParam");
    btExit = named(new QPushButton(QStringLiteral("Exit"), page), "btExit");
    // With auto-default off, focusing a button does not make it the default, so btChangeParam
    // keeps that role.
    for (QPushButton* b : {btSaveToDisk, btChangeParam, btExit})
        b->setAutoDefault(false);
    btChangeParam->setDefault(true);

    // gbOracle spans rows 0 and 1 of the left column, beside WorkSheet and Version Check. The
    // remaining groups fill rows 2 to 4 in pairs, and Script stands alone on row 4.
    auto* columns = new QGridLayout;
    columns->addWidget(gbOracle, 0, 0, 2, 1);
    columns->addWidget(gbWorkSheet, 0, 1);
    columns->addWidget(gbVersionCheck, 1, 1);
    columns->addWidget(gbMasterDetail, 2, 0);
    columns->addWidget(gbPartSQL, 2, 1);
    columns->addWidget(gbEditPL, 3, 0);
    columns->addWidget(gbProject, 3, 1);
    columns->addWidget(gbScript, 4, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSaveToDisk);
    buttons->addWidget(btChangeParam);
    buttons->addWidget(btExit);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addWidget(further);
    layout->addLayout(buttons);

    connect(btSaveToDisk, &QPushButton::clicked, this, &TFmSetup::btSaveToDiskClick);
    connect(btChangeParam, &QPushButton::clicked, this, &TFmSetup::btChangeParamClick);
    connect(btExit, &QPushButton::clicked, this, &TFmSetup::btExitClick);
    // editingFinished fires when Enter is pressed or the field loses focus.
    connect(edDesc, &QLineEdit::editingFinished, this, &TFmSetup::edDescExit);
    connect(cbSmall, &QCheckBox::clicked, this, &TFmSetup::cbSmallClick);
    return page;
}

// A page with one version field and its own Save and Exit buttons. Its Exit button calls the same
// btExitClick handler as the parameter page.
QWidget* TFmSetup::buildSpecialPage()
{
    auto* page = named(new QWidget, "tabOrviSys");
    laSysOpis = label(page, "laSysOpis", QStringLiteral("All parameters are in table    ORVI_UTIL.Sorvane.sys"));
    laSysVersion = label(page, "laSysVersion", QStringLiteral("Oracle Version:"));
    edSysVersion = edit(page, "edSysVersion");
    laSysVersion->setBuddy(edSysVersion);
    sysSysSave = named(new QPushButton(QStringLiteral("&Save "), page), "sysSysSave");
    btSysExit = named(new QPushButton(QStringLiteral("Exit"), page), "btSysExit");
    for (QPushButton* b : {sysSysSave, btSysExit})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(laSysVersion, 0, 0);
    grid->addWidget(edSysVersion, 0, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sysSysSave);
    buttons->addWidget(btSysExit);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(laSysOpis);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(sysSysSave, &QPushButton::clicked, this, &TFmSetup::sysSysSaveClick);
    connect(btSysExit, &QPushButton::clicked, this, &TFmSetup::btExitClick);
    return page;
}

} // namespace shell

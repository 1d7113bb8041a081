// The server file viewer: the block reads the file on the server and the editor shows its text.
#include "maintenance/TfmBeriFile.h"

#include "maintenance/BeriFileQueries.h"
#include "maintenance/WidgetNames.h"
#include "ui/CodeEditor.h"
#include "ui/CodeEditorToolBar.h"
#include "workspace/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace maintenance {

namespace {

// Room for the whole text the block may return: 32000 characters and the closing note.
constexpr int kTextSize = 32767;

} // namespace

TfmBeriFile::TfmBeriFile(workspace::Workspace& main, QWidget* parent)
    : MaintenanceWindow(main, parent), quBeriPot(main.osOracle), quBeri(main.osOracle) {
    setObjectName(QStringLiteral("fmBeriFile"));
    resize(760, 560);
    quBeriPot.setSql(berifilequeries::beriPot());
    // retPot returns the directory shown in edPath, with room for up to 4000 characters.
    quBeriPot.declareVariable(QStringLiteral("retPot"), dbaccess::VariableType::String, 4000);
    quBeri.setSql(berifilequeries::beri());
    // retNiz is sized to kTextSize so the longest text the block returns fits. The directory and
    // file name are plain string inputs.
    quBeri.declareVariable(QStringLiteral("retNiz"), dbaccess::VariableType::String, kTextSize);
    quBeri.declareVariable(QStringLiteral("direktorij"), dbaccess::VariableType::String);
    quBeri.declareVariable(QStringLiteral("datoteka"), dbaccess::VariableType::String);

    auto* layout = new QVBoxLayout(this);
    auto* panel = new QHBoxLayout;
    laPath = named(new QLabel(QStringLiteral("Directory:"), this), "laPath");
    edPath = named(new QLineEdit(this), "edPath");
    laFileName = named(new QLabel(QStringLiteral("File Name:"), this), "laFileName");
    edFileName = named(new QLineEdit(this), "edFileName");
    btRead = named(new QPushButton(QStringLiteral("&Read"), this), "btRead");
    btRead->setDefault(true);
    btExit = button(this, "btExit", QStringLiteral("Exit"));
    panel->addWidget(laPath);
    panel->addWidget(edPath);
    panel->addWidget(laFileName);
    panel->addWidget(edFileName, 1);
    panel->addWidget(btRead);
    panel->addWidget(btExit);
    layout->addLayout(panel);
    meTekst = named(new ui::CodeEditor(this), "meTekst");
    meTekst->setLexer(nullptr);
    meTekst->setReadOnly(true);
    tbTekst = named(new ui::CodeEditorToolBar(*meTekst, main.dialogs()), "tbTekst");
    layout->addWidget(tbTekst);
    layout->addWidget(meTekst, 1);
    connect(btRead, &QPushButton::clicked, this, &TfmBeriFile::btReadClick);
    connect(btExit, &QPushButton::clicked, this, &TfmBeriFile::btExitClick);
    // FormCreate is called last, because the captions and the path step use the widgets built
    // above.
    FormCreate();
}

// The first step runs the directory query and the second writes its result into edPath; the shared
// string carries the value between them. The user can then change the directory before reading.
void TfmBeriFile::FormCreate() {
    setCaptions();
    auto path = std::make_shared<QString>();
    steps().add(
        [this, path] {
            quBeriPot.execute();
            *path = quBeriPot.getVariable(QStringLiteral("retPot")).toString();
        },
        [this, path] { edPath->setText(*path); });
}

void TfmBeriFile::setCaptions() {
    setWindowTitle(QStringLiteral("Read  Oracle's file"));
    // The English texts are always set first. Only "SLO" replaces them, so any other language
    // keeps the English ones.
    if (main_.currLanguage != QLatin1String("SLO")) return;
    setWindowTitle(QStringLiteral("Prikaži Oracle datoteko"));
    laPath->setText(QStringLiteral("Direktorij"));
    laFileName->setText(QStringLiteral("Datoteka"));
    btRead->setText(QStringLiteral("&Beri"));
    btExit->setText(QStringLiteral("&Konec"));
}

void TfmBeriFile::btReadClick() {
    // Both edits are read at click time, so changes typed afterwards do not affect this read.
    const QString directory = edPath->text();
    const QString file = edFileName->text();
    auto text = std::make_shared<QString>();
    steps().add(
        [this, directory, file, text] {
            // The directory and file name are bound before executing, and the block's text comes
            // back in retNiz.
            quBeri.setVariable(QStringLiteral("direktorij"), directory);
            quBeri.setVariable(QStringLiteral("datoteka"), file);
            quBeri.execute();
            *text = quBeri.getVariable(QStringLiteral("retNiz")).toString();
        },
        [this, text] {
            // The editor is cleared, so the new text replaces the previous file's text rather than
            // adding to it.
            meTekst->clear();
            meTekst->setText(*text);
        });
}

// The window is only hidden, so its fields and text remain for the next showing.
void TfmBeriFile::btExitClick() { hide(); }

} // namespace maintenance

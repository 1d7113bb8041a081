// The script builder's window: the script text, the folder to write it to, and writing it whole or not at all.
#include "deployment/TfmCreateScript.h"

#include "deployment/WindowParts.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace deployment {

using parts::forceUpperCase;
using parts::named;

namespace {

// The drive letters the drive map holds: its one-letter folders; C when it holds none yet.
QStringList driveLetters(const QString& drivesFolder) {
    QStringList letters;
    // The folders are sorted by name, and only one-letter folders count. For example, "c", "d" and
    // "tmp" give "C:" and "D:".
    for (const QString& entry : QDir(drivesFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.size() == 1 && entry.at(0).isLetter())
            letters << entry.toUpper() + u':';
    }
    // Falling back to C keeps the drive box from being empty, and drcChange then creates that
    // drive's folder.
    if (letters.isEmpty())
        letters << QStringLiteral("C:");
    return letters;
}

} // namespace

// The drive box is connected before FormCreate fills it. Adding the first letter makes it current
// and emits currentTextChanged, so drcChange sets driveRoot_ and the tree root before the user
// does anything.
TfmCreateScript::TfmCreateScript(workspace::Workspace& main, const QStringList& script, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("fmCreateScript"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(820, 600);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    laName = named(new QLabel(QStringLiteral("Script Name:"), this), "laName");
    edName = named(new QLineEdit(this), "edName");
    forceUpperCase(edName);
    drc = named(new QComboBox(this), "drc");
    btCreate = named(new QPushButton(QStringLiteral("&Generate Script"), this), "btCreate");
    btCreate->setAutoDefault(false);
    SpeedButton1 = parts::hintedToolButton(this, "SpeedButton1", QStringLiteral("Exit"));
    for (QWidget* w : std::initializer_list<QWidget*>{laName, edName, drc, btCreate, SpeedButton1})
        top->addWidget(w);
    top->addStretch();
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    dlScript = named(new QTreeView(this), "dlScript");
    folders_ = new QFileSystemModel(this);
    // The model lists folders only, since the tree is used to pick where the script goes.
    folders_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    dlScript->setModel(folders_);
    // Every column after the name is hidden, leaving a bare folder tree.
    for (int column = 1; column < folders_->columnCount(); ++column)
        dlScript->hideColumn(column);
    dlScript->header()->hide();
    dlScript->setMaximumWidth(240);
    meCreate = named(new QPlainTextEdit(this), "meCreate");
    meCreate->setLineWrapMode(QPlainTextEdit::NoWrap);
    body->addWidget(dlScript);
    body->addWidget(meCreate, 1);
    layout->addLayout(body, 1);

    connect(btCreate, &QPushButton::clicked, this, &TfmCreateScript::btCreateClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfmCreateScript::SpeedButton1Click);
    connect(drc, &QComboBox::currentTextChanged, this, &TfmCreateScript::drcChange);

    FormCreate(script);
}

TfmCreateScript::~TfmCreateScript() = default;

void TfmCreateScript::FormCreate(const QStringList& script) {
    setCaptions();
    meCreate->clear();
    meCreate->hide();
    // This triggers drcChange for the first letter, through the connection made in the
    // constructor.
    drc->addItems(driveLetters(platform::WindowsPath::fromEnvironment().drivesFolder()));
    // The lines are joined with '\n'; btCreateClick splits the text on the same character.
    meCreate->setPlainText(script.join(u'\n'));
    meCreate->show();
}

void TfmCreateScript::drcChange() {
    const platform::WindowsPath drives = platform::WindowsPath::fromEnvironment();
    // For example, "D:" becomes "D:\", which is then mapped to its local folder in the drive map.
    driveRoot_ = drives.toLocal(drc->currentText() + u'\\');
    // Creates the drive's folder if it is missing, so the tree has a root to show.
    QDir().mkpath(driveRoot_);
    dlScript->setRootIndex(folders_->setRootPath(driveRoot_));
    // Clears the choice, so scriptFolder falls back to the drive root until a folder is picked.
    dlScript->setCurrentIndex(QModelIndex());
}

QString TfmCreateScript::scriptFolder() const {
    const QModelIndex chosen = dlScript->currentIndex();
    return chosen.isValid() ? folders_->filePath(chosen) : driveRoot_;
}

void TfmCreateScript::setScriptFolder(const QString& localFolder) {
    dlScript->setCurrentIndex(folders_->index(localFolder));
}

void TfmCreateScript::btCreateClick() {
    if (edName->text().isEmpty()) {
        ui::showMessage(main_.dialogs(), nizDef);
        return;
    }
    // The name is upper case through forceUpperCase. For example, BUILD in folder F gives
    // F/BUILD.SQL.
    const QString path = QDir(scriptFolder()).filePath(edName->text() + QStringLiteral(".SQL"));
    const QString text = meCreate->toPlainText();
    QStringList lines = text.split(u'\n');
    // The split leaves an empty last entry after a final newline. For example, "A\nB\n" gives A, B
    // and "", and the "" is dropped so no extra empty line is written.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    // The encoding is chosen by TextFile::encodingToHold for this text, with Windows-1250 passed
    // in.
    const platform::TextEncoding encoding =
        platform::TextFile::encodingToHold(text, platform::TextEncoding::Windows1250);
    if (!platform::TextFile::write(path, lines, encoding)) {
        // The failed path is shown back in its Windows form.
        ui::showError(main_.dialogs(), nizNoWrite + platform::WindowsPath::fromEnvironment().toWindows(path));
        return;
    }
    ui::showMessage(main_.dialogs(), nizPrep);
}

void TfmCreateScript::SpeedButton1Click() {
    close();
}

void TfmCreateScript::setCaptions() {
    // The English texts are set first. Only "SLO" overrides them, so every other language keeps
    // the English ones.
    setWindowTitle(QStringLiteral("CREATE SCRIPT"));
    nizDef = QStringLiteral("DEFINE SCRIPT NAME!");
    nizPrep = QStringLiteral("SCRIPT IS PREPARED");
    nizNoWrite = QStringLiteral("THE SCRIPT CANNOT BE WRITTEN: ");
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    setWindowTitle(QStringLiteral("KREIRANJE SKRIPTE"));
    nizDef = QStringLiteral("Definiraj ime skripte!");
    nizPrep = QStringLiteral("Skripta je pripravljena");
    nizNoWrite = QStringLiteral("SKRIPTE NI MOGOČE ZAPISATI: ");
    laName->setText(QStringLiteral("Ime skripte:"));
    btCreate->setText(QStringLiteral("Generiraj skripto"));
}

} // namespace deployment

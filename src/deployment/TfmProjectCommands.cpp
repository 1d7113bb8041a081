// The project window's tool bar: adding and deleting rows, Find path, compiling, the search, the builder and the other windows.
#include "deployment/TfmProject.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "deployment/ProjectRows.h"
#include "deployment/ProjectScript.h"
#include "deployment/TfmCreateScript.h"
#include "platform/WindowsPath.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace deployment {

namespace {

// NAME keeps at most this much of a chosen file's name (before its extension goes).
constexpr qsizetype kMostNameLength = 100;

} // namespace

// Both the active project and the type must be chosen. missing gathers the caption of each empty
// one, so with both empty the English message reads "DEFINE ACTIVE PROJECT  ACTIVE TYPE ". Only
// then is the click put to the session queue. A cancelled file dialog, which gives an empty list,
// ends with no change.
void TfmProject::tbInsertClick() {
    QString missing;
    if (cbActiveProject->currentText().isEmpty())
        missing = nizActP;
    if (cbType->currentText().isEmpty())
        missing += nizActT;
    if (!missing.isEmpty()) {
        ui::showMessage(main_.dialogs(), nizDef + missing);
        return;
    }
    if (!sessionWork_->admitClick(main_.osOracle))
        return;
    const platform::WindowsPath drives = platform::WindowsPath::fromEnvironment();
    // An empty CurrentEditInitDir leaves the dialog's folder empty instead of converting it to a
    // local path.
    odSearchDir.initialFolder = main_.CurrentEditInitDir.isEmpty() ? QString() : drives.toLocal(main_.CurrentEditInitDir);
    const QStringList chosen = main_.dialogs().openFiles(odSearchDir);
    if (chosen.isEmpty())
        return;
    addFiles(chosen);
}

void TfmProject::addFiles(const QStringList& localPaths) {
    // With rows shown, a pending grid edit is posted first. If postOrRetry refuses, this call ends
    // here, and the closure handed to it repeats the add with the same paths.
    if (rowsShown() && !dbgProject->dataModel()->postOrRetry([this, localPaths] { addFiles(localPaths); }))
        return;
    const platform::WindowsPath drives = platform::WindowsPath::fromEnvironment();
    std::vector<ProjectRows::File> files;
    for (const QString& local : localPaths) {
        const QString path = drives.toWindows(local);
        // Traced: for C:\SQL\PKG.SQL with p at 6, folder is C:\SQL and name is PKG.SQL, cut to 100
        // characters and then shorn of its last four, giving PKG. With p below 0 the folder stays
        // empty and the name is the whole path, unshortened.
        const int p = desnaPozicija(path);
        QString folder;
        QString name = path;
        if (p >= 0) {
            folder = path.left(p);
            name = path.mid(p + 1).left(kMostNameLength);
            name.chop(4);
        }
        // FILE_DIR receives the folder's alias from dirBuf, not the folder itself.
        files.push_back({path, dirBuf.AliasOfDir(folder), name});
    }
    // The rows are written on the worker while the grid lets go of them; the list is read again
    // either way.
    const auto write = [this, files, project = cbActiveProject->currentText(), type = cbType->currentText()] {
        // The grid lets go of the data set before the worker writes through quORVI_PL.
        dbgProject->setDataSet(nullptr);
        // Shared so that the worker's result outlives the worker lambda and reaches the completion
        // callback.
        auto added = std::make_shared<ProjectRows::Added>();
        sessionWork_->post(
            main_.osOracle,
            [this, added, files, project, type] { *added = ProjectRows::addFiles(quORVI_PL, main_.osOracle, files, project, type); },
            [this, added] {
                // The rows are reopened first; a failed add then names the failing entry and its
                // error.
                OpenProjectRows();
                if (added->error)
                    ui::showError(main_.dialogs(), added->failing + QStringLiteral("\n\n") + added->error->message());
            },
            [this](const dbaccess::OracleError& error) {
                OpenProjectRows();
                ui::showError(main_.dialogs(), error);
            });
    };
    // When the rows are not open yet, OpenProjectRows opens them and runs the write as its
    // continuation.
    if (rowsShown())
        write();
    else
        OpenProjectRows(write);
}

void TfmProject::tbDeleteClick() {
    if (dbgProject->currentRow() < 0)
        return;
    dbgProject->dataModel()->deleteRecord();
}

void TfmProject::Findpath1Click() {
    if (dbgProject->currentRow() < 0)
        return;
    // The row's FILE_DIR is replaced by its alias. An empty alias leaves the row alone, and the
    // post only follows an accepted field change.
    const QString alias = dirBuf.AliasOfDir(currentField(QStringLiteral("FILE_DIR")));
    if (alias.isEmpty())
        return;
    ui::DataSetModel* model = dbgProject->dataModel();
    if (model->setFieldText(QStringLiteral("FILE_DIR"), alias))
        model->post();
}

void TfmProject::tbEditPLClick() {
    OpenInEditor(false);
}

void TfmProject::btCompileClick() {
    OpenInEditor(true);
}

void TfmProject::btCompileAllClick() {
    // No compile starts while a compile or a search pass runs; both passes share the pass buttons.
    if (compiler.isRunning() || search.isRunning())
        return;
    if (main_.CurrentActiveType.isEmpty()) {
        ui::showMessage(main_.dialogs(), nizIzberi);
        return;
    }
    // The rows are read whole before the grid shows them.
    if (!rowsShown() || !dbgProject->dataModel()->postOrRetry([this] { btCompileAllClick(); }))
        return;
    QStringList files;
    // compileRows_ runs parallel to files: entry i is the grid row of file i. Starting at row 3,
    // with rows 3 and 5 taking part, gives two files and compileRows_ {3, 5}. With no current row
    // the loop starts at 0.
    compileRows_.clear();
    // From the current row on: the rows above it were compiled before, or are not wanted now.
    for (int row = std::max(dbgProject->currentRow(), 0); row < quORVI_PL.recordCount(); ++row) {
        const ui::DataSetModel* model = dbgProject->dataModel();
        if (!ProjectScript::takesPart(model->field(row, QStringLiteral("POSITION")).asInteger()))
            continue;
        files << dirBuf.fileOf(model->field(row, QStringLiteral("FILE_DIR")).asString(),
                               model->field(row, QStringLiteral("NAME")).asString());
        compileRows_.push_back(row);
    }
    // Both pass buttons stay disabled until compileAllEnded or searchEnded enables them again.
    setPassRunning(true);
    compiler.start(files);
}

void TfmProject::compileAllEnded() {
    setPassRunning(false);
    QString failures;
    for (const QString& file : compiler.failures())
        failures += file + u'\r';
    // An unreadable file outranks a session error and carries the failures after it. Plain
    // failures are shown only when neither of those happened.
    if (compiler.unreadable())
        ui::showError(main_.dialogs(),
                      nizNoRead + *compiler.unreadable() + (failures.isEmpty() ? QString() : QStringLiteral("\n\n") + failures));
    else if (compiler.error())
        ui::showError(main_.dialogs(), *compiler.error());
    else if (!failures.isEmpty())
        ui::showMessage(main_.dialogs(), failures);
    emit passEnded();
}

void TfmProject::BitBtn1Click() {
    // The click is refused while either pass runs, or when the session queue does not admit it.
    if (compiler.isRunning() || search.isRunning() || !sessionWork_->admitClick(main_.osOracle))
        return;
    setPassRunning(true);
    OpenProjectRows([this] { startSearch(); });
}

void TfmProject::startSearch() {
    // If the rows could not be opened, the pass state is undone and passEnded still goes out.
    if (!rowsShown()) {
        setPassRunning(false);
        emit passEnded();
        return;
    }
    std::vector<ProjectSearch::Item> items;
    const ui::DataSetModel* model = dbgProject->dataModel();
    for (int row = 0; row < quORVI_PL.recordCount(); ++row) {
        const QString name = model->field(row, QStringLiteral("NAME")).asString();
        items.push_back({dirBuf.fileOf(model->field(row, QStringLiteral("FILE_DIR")).asString(), name), name});
    }
    setPassRunning(true);
    // The callback given to the search asks Yes, No or Cancel about a name headed by nizEdit, and
    // returns the box's answer.
    search.start(std::move(items), edSearch->text(), [this](const QString& name) {
        platform::MessageRequest request;
        request.text = nizEdit + name;
        request.kind = platform::MessageKind::Information;
        request.buttons = platform::DialogButton::Yes | platform::DialogButton::No | platform::DialogButton::Cancel;
        return main_.dialogs().programMessage(request, main_.currLanguage);
    });
}

void TfmProject::searchEnded() {
    setPassRunning(false);
    if (search.unreadable())
        ui::showError(main_.dialogs(), nizNoRead + *search.unreadable());
    emit passEnded();
}

void TfmProject::setPassRunning(bool running) {
    btCompileAll->setEnabled(!running);
    BitBtn1->setEnabled(!running);
}

void TfmProject::tbNotCompiledClick() {
    main_.windowOpeners.open(QStringLiteral("fmErrors"));
}

void TfmProject::tbGrantsClick() {
    main_.windowOpeners.open(QStringLiteral("fmGrantAll"));
}

void TfmProject::tbVersionClick() {
    main_.windowOpeners.open(QStringLiteral("fmCheckVersion"));
}

void TfmProject::tbCreateScriptClick() {
    // A pending grid edit is posted first, with this same click as the retry; then the session
    // queue must admit the click.
    if (!dbgProject->dataModel()->postOrRetry([this] { tbCreateScriptClick(); }))
        return;
    if (!sessionWork_->admitClick(main_.osOracle))
        return;
    auto script = std::make_shared<ProjectScript::Result>();
    // The worker lambda captures copies: dirBuf as aliases, the active project, the type, and
    // edName's text wrapped in %, so PKG becomes %PKG%.
    sessionWork_->post(
        main_.osOracle,
        [this, script, aliases = dirBuf, project = main_.CurrentActiveProject, name = u'%' + edName->text() + u'%',
         type = cbType->currentText()] { *script = ProjectScript::build(main_.osOracle, aliases, project, name, type); },
        [this, script] {
            // An unreadable file stops here, and no builder opens.
            if (script->unreadable) {
                ui::showError(main_.dialogs(), nizNoRead + *script->unreadable);
                return;
            }
            // The builder is a child of this window and application-modal. It is shown without
            // blocking this call.
            auto* builder = new TfmCreateScript(main_, script->lines, this);
            builder->setWindowModality(Qt::ApplicationModal);
            builder->show();
        },
        [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
}

} // namespace deployment

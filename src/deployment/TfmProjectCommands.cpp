// The project window's tool bar: adding and deleting rows, Find path, compiling, the search, the builder and the other windows.
#include "deployment/TfmProject.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "deployment/ProjectScript.h"
#include "deployment/TfmCreateScript.h"
#include "platform/WindowsPath.h"
#include "ui/TThemedDBGrid.h"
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

void TfmProject::tbInsertClick() {
    QString missing;
    if (cbActiveProject->currentText().isEmpty())
        missing = nizActP;
    if (cbType->currentText().isEmpty())
        missing += nizActT;
    if (!missing.isEmpty()) {
        showMessage(nizDef + missing);
        return;
    }
    const platform::WindowsPath drives = platform::WindowsPath::fromEnvironment();
    odSearchDir.initialFolder = main_.CurrentEditInitDir.isEmpty() ? QString() : drives.toLocal(main_.CurrentEditInitDir);
    const QStringList chosen = main_.dialogs().openFiles(odSearchDir);
    if (chosen.isEmpty())
        return;
    addFiles(chosen);
}

bool TfmProject::addFiles(const QStringList& localPaths) {
    if (!quORVI_PL.isOpen())
        OpenProjectRows();
    if (!dbgProject->dataModel()->post())
        return false;
    const platform::WindowsPath drives = platform::WindowsPath::fromEnvironment();
    dbaccess::Query savepoint(main_.osOracle);
    QString failing;
    try {
        // Each row goes to the table on its own, so that a refused one is known by name; the
        // savepoint takes the others back with it.
        savepoint.setSqlText(QStringLiteral("savepoint kalvendo_project_files"));
        savepoint.execute();
        for (const QString& local : localPaths) {
            failing = local;
            const QString path = drives.toWindows(local);
            const int p = desnaPozicija(path);
            QString folder;
            QString name = path;
            if (p >= 0) {
                folder = path.left(p);
                name = path.mid(p + 1).left(kMostNameLength);
                name.chop(4);
            }
            quORVI_PL.append();
            quORVI_PL.setFieldValue(QStringLiteral("PROJECT"), cbActiveProject->currentText());
            quORVI_PL.setFieldValue(QStringLiteral("FILE_DIR"), dirBuf.AliasOfDir(folder));
            quORVI_PL.setFieldValue(QStringLiteral("NAME"), name);
            quORVI_PL.setFieldValue(QStringLiteral("DESCRIPTION"), QStringLiteral("desc"));
            quORVI_PL.setFieldValue(QStringLiteral("TYPE"), cbType->currentText());
            quORVI_PL.setFieldValue(QStringLiteral("POSITION"), 1);
            quORVI_PL.setFieldValue(QStringLiteral("COMMENT_LONG"), QVariant());
            quORVI_PL.post();
            quORVI_PL.applyUpdates(false);
        }
        main_.osOracle.commit();
    } catch (const dbaccess::OracleError& error) {
        try {
            if (quORVI_PL.state() == dbaccess::DataSetState::Insert)
                quORVI_PL.cancel();
            quORVI_PL.cancelUpdates();
            savepoint.setSqlText(QStringLiteral("rollback to savepoint kalvendo_project_files"));
            savepoint.execute();
        } catch (const dbaccess::OracleError&) {
            // The refusal itself is what the user must read.
        }
        OpenProjectRows();
        showError(drives.toWindows(failing) + QStringLiteral("\n\n") + error.message());
        return false;
    }
    OpenProjectRows();
    return true;
}

void TfmProject::tbDeleteClick() {
    if (dbgProject->currentRow() < 0)
        return;
    dbgProject->dataModel()->deleteRecord();
}

void TfmProject::Findpath1Click() {
    if (dbgProject->currentRow() < 0)
        return;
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
    if (compiler.isRunning() || search.isRunning())
        return;
    if (main_.CurrentActiveType.isEmpty()) {
        showMessage(nizIzberi);
        return;
    }
    if (!quORVI_PL.isOpen() || !dbgProject->dataModel()->post())
        return;
    quORVI_PL.fetchAll();
    QStringList files;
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
    setPassRunning(true);
    compiler.start(files);
}

void TfmProject::compileAllEnded() {
    setPassRunning(false);
    QString failures;
    for (const QString& file : compiler.failures())
        failures += file + u'\r';
    if (compiler.unreadable())
        showError(nizNoRead + *compiler.unreadable() + (failures.isEmpty() ? QString() : QStringLiteral("\n\n") + failures));
    else if (compiler.error())
        showError(compiler.error()->message());
    else if (!failures.isEmpty())
        showMessage(failures);
    emit passEnded();
}

void TfmProject::BitBtn1Click() {
    if (compiler.isRunning() || search.isRunning())
        return;
    OpenProjectRows();
    if (!quORVI_PL.isOpen())
        return;
    quORVI_PL.fetchAll();
    std::vector<ProjectSearch::Item> items;
    const ui::DataSetModel* model = dbgProject->dataModel();
    for (int row = 0; row < quORVI_PL.recordCount(); ++row) {
        const QString name = model->field(row, QStringLiteral("NAME")).asString();
        items.push_back({dirBuf.fileOf(model->field(row, QStringLiteral("FILE_DIR")).asString(), name), name});
    }
    setPassRunning(true);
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
        showError(nizNoRead + *search.unreadable());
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
    if (!dbgProject->dataModel()->post())
        return;
    ProjectScript::Result script;
    try {
        script = ProjectScript::build(main_.osOracle, dirBuf, main_.CurrentActiveProject, u'%' + edName->text() + u'%',
                                      cbType->currentText());
    } catch (const dbaccess::OracleError& error) {
        showError(error.message());
        return;
    }
    if (script.unreadable) {
        showError(nizNoRead + *script.unreadable);
        return;
    }
    auto* builder = new TfmCreateScript(main_, script.lines, this);
    builder->setWindowModality(Qt::ApplicationModal);
    builder->show();
}

} // namespace deployment

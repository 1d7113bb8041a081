// The manager's page "Popravi napake iz LOG datoteke": triggers an import failed to create, the audit scripts and the copy of the installation's statement table.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "deployment/AuditRun.h"
#include "deployment/ImportLogReader.h"
#include "deployment/InstallationQueries.h"
#include "deployment/StatementTableCopy.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowsPath.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/AliasFile.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace deployment {

namespace {

// Prefix of every meTrigg line that names a trigger which failed or was left unfinished.
const QString kNok = QStringLiteral("NOK:  ");

// The log's lines, or nothing when the file cannot be read.
std::optional<QStringList> readLines(const QString& path) {
    QFile file(path);
    // An empty path counts as unreadable, like a file that fails to open.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Decoded with the local 8-bit encoding. CRLF becomes LF so that split does not leave a
    // trailing \r on each line.
    QString text = QString::fromLocal8Bit(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A final newline would give an extra empty line: "a\nb\n" splits into three parts and is
    // returned as two lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void TfmMoreUsers::buildLogFileTab() {
    tabLogFile = new QWidget;
    tabLogFile->setObjectName(QStringLiteral("tabLogFile"));
    // dbgLog shares quInst with the invalid-objects page, so both grids show the same installation
    // list.
    dbgLog = readOnlyGrid(tabLogFile, "dbgLog",
                          columnsOf({{"USERINDEX", 75}, {"USERNAME", 100}, {"INSTANCE", 80}, {"USER_PLOM", 90}, {"USER_FAKTUR", 95}}));
    dbgLog->setDataSet(&quInst);
    dbgLog->installEventFilter(this);
    connect(dbgLog, &QAbstractItemView::clicked, this, &TfmMoreUsers::dbgLogCellClick);
    meLogFile = new QPlainTextEdit(tabLogFile);
    meLogFile->setObjectName(QStringLiteral("meLogFile"));
    meTrigg = new QPlainTextEdit(tabLogFile);
    meTrigg->setObjectName(QStringLiteral("meTrigg"));
    meTrigg->setLineWrapMode(QPlainTextEdit::NoWrap);
    laUpor = new QLabel(tabLogFile);
    laUpor->setObjectName(QStringLiteral("laUpor"));
    // The log folder starts with a fixed default text, which is read again at each use.
    edLogFile = new QLineEdit(QStringLiteral("c:\\importlog\\"), tabLogFile);
    edLogFile->setObjectName(QStringLiteral("edLogFile"));
    const auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, tabLogFile);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Preberi"), {});
    btIzvedi = button("btIzvedi", QStringLiteral("&Popravi napake iz LOGa"),
                      QStringLiteral("LOG datoteki morata imeti IME INSTANCE (npr. IZAS1.LOG, FZAS1.LOG)"));
    btPrevediSpecialneBloke = button("btPrevediSpecialneBloke", QStringLiteral("Prevedi posebnosti"),
                                     QStringLiteral("prevedi AUDIT procedure(na poddirektoriju MU_proc)"));
    btOrviEXS = button("btOrviEXS", QStringLiteral("&Prepiši ORVI_EXS(instalacije)"),
                       QStringLiteral("Instalacijska tabela, ki se mora nahajati na PLOM uporabniku v EXPORT datoteki"));
    connect(Button1, &QPushButton::clicked, this, &TfmMoreUsers::Button1Click);
    connect(btIzvedi, &QPushButton::clicked, this, &TfmMoreUsers::btIzvediClick);
    connect(btPrevediSpecialneBloke, &QPushButton::clicked, this, &TfmMoreUsers::btPrevediSpecialneBlokeClick);
    connect(btOrviEXS, &QPushButton::clicked, this, &TfmMoreUsers::btOrviEXSClick);

    auto* memos = new QSplitter(Qt::Horizontal);
    memos->addWidget(meLogFile);
    memos->addWidget(meTrigg);
    auto* both = new QSplitter(Qt::Vertical);
    both->addWidget(dbgLog);
    both->addWidget(memos);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(laUpor);
    fileRow->addWidget(new QLabel(QStringLiteral("Log dir: "), tabLogFile));
    fileRow->addWidget(edLogFile, 1);
    fileRow->addWidget(Button1);
    QPushButton* konec = nullptr;
    auto* layout = new QVBoxLayout(tabLogFile);
    layout->addWidget(both, 1);
    layout->addLayout(fileRow);
    layout->addWidget(closeButtonRow(konec, {btIzvedi, btPrevediSpecialneBloke, btOrviEXS}));
    pcMU->addTab(tabLogFile, QStringLiteral("Popravi napake iz LOG datoteke"));
}

// Copies the selected installation's four credentials into main_ and sets trenutniLastnik to the
// PLOM owner. The other buttons call it to take the current row. With no selection, the earlier
// values stay.
void TfmMoreUsers::dbgLogCellClick() {
    const std::optional<Installation> selected = selectedInstallation();
    if (!selected)
        return;
    trenutniLastnik = selected->userPlom;
    main_.currUserAsPlom = selected->userPlom;
    main_.currPassAsPlom = selected->passPlom;
    main_.currUserAsFaktur = selected->userFaktur;
    main_.currPassAsFaktur = selected->passFaktur;
    laUpor->setText(trenutniLastnik);
}

void TfmMoreUsers::Button1Click() {
    // The PLOM log's name is built from currUserAsPlom and searched under the edited folder. An
    // unreadable file leaves the memo unchanged.
    const QString path = ImportLogReader::findLog(platform::WindowsPath::fromEnvironment(), edLogFile->text(),
                                                  ImportLogReader::plomLogName(main_.currUserAsPlom));
    if (const std::optional<QStringList> lines = readLines(path))
        meLogFile->setPlainText(lines->join(u'\n'));
}

// The substitution that every trigger, audit script and re-created object text passes through,
// with mode "SKRIPTA".
QString TfmMoreUsers::substituted(const QString& text) const {
    return main_.zamenjave(text, QStringLiteral("SKRIPTA"));
}

void TfmMoreUsers::btIzvediClick() {
    // One installation for the whole operation: the list's current row, as a click takes it.
    dbgLogCellClick();
    const std::optional<Installation> selected = selectedInstallation();
    if (!selected)
        return;
    meTrigg->clear();
    // The owner is read once, after dbgLogCellClick, so both passes use the same name for their
    // log files.
    const QString owner = main_.currUserAsPlom;
    // PLOM first, then DIRERU, each with its own log name. The closing message is queued after
    // both passes.
    logTriggerPass(Owner::Plom, selected->instance, ImportLogReader::plomLogName(owner));
    logTriggerPass(Owner::Direru, selected->instance, ImportLogReader::direruLogName(owner));
    steps_.add([this] { ui::showMessage(main_.dialogs(), QStringLiteral("KONEC PREVAJANJA NAPAK IZ LOG DATOTEKE!")); });
    startOperation();
}

void TfmMoreUsers::logTriggerPass(Owner kind, const QString& instance, const QString& fileName) {
    // The file is read when the operation reaches this step, not at the click, so the folder text
    // in effect at that moment is used.
    steps_.add([this, kind, instance, fileName] {
        const QString path = ImportLogReader::findLog(platform::WindowsPath::fromEnvironment(), edLogFile->text(), fileName);
        const std::optional<QStringList> lines = readLines(path);
        // An unreadable log is noted in meTrigg and its pass ends without a logon; the other pass
        // still runs. The note joins the folder text and the file name, not the searched path.
        if (!lines) {
            meTrigg->appendPlainText(QStringLiteral("Datoteke ni mogoče prebrati: ") + edLogFile->text() + fileName);
            return;
        }
        meLogFile->setPlainText(lines->join(u'\n'));
        // The reader separates complete triggers from one possibly unfinished trigger.
        const ImportLogReader::Triggers triggers = ImportLogReader::read(*lines);
        logonInstance(kind, instance, [this, triggers] {
            // The logon has told the parameter package the user; the triggers run on the main session.
            steps_.add(osOracleTMP, [this] { instance_.logoff(); }, [](const auto&) {});
            // Each complete trigger is substituted and executed as its own Query on the main
            // session. A failure writes NOK and the trigger's first line, and the next trigger
            // still runs.
            for (const ImportLogReader::Trigger& trigger : triggers.complete) {
                const QString text = substituted(trigger.text);
                steps_.add(
                    main_.osOracle,
                    [this, text] {
                        dbaccess::Query quPrevedi(main_.osOracle);
                        quPrevedi.setSqlText(text);
                        quPrevedi.execute();
                    },
                    [this, firstLine = trigger.firstLine](const std::optional<dbaccess::OracleError>& error) {
                        if (error)
                            meTrigg->appendPlainText(kNok + firstLine);
                    });
            }
            // An unfinished trigger is never executed; it is only reported with its first line.
            if (triggers.unfinished)
                steps_.add([this, firstLine = *triggers.unfinished] { meTrigg->appendPlainText(kNok + firstLine); });
        });
    });
}

void TfmMoreUsers::logonPlain(const QString& instance, const QString& user, const QString& password,
                              std::function<void()> onSuccess) {
    // The connect string is looked up by instance name in the alias file under the program
    // folder's alias folder.
    const QString connectString =
        workspace::AliasFile(main_.aliasFolder(platform::ProgramFolder::path())).connectString(instance);
    steps_.add(
        osOracleTMP, [this, connectString, user, password] { instance_.logon(connectString, user, password); },
        [this, instance, user, onSuccess = std::move(onSuccess)](const std::optional<dbaccess::OracleError>& error) {
            // A failed logon clears every pending step, which ends the whole operation, and names
            // the instance and user.
            if (error) {
                steps_.clear();
                ui::showMessage(main_.dialogs(), QStringLiteral("Neuspešna prijava na instanco:") + instance + QStringLiteral("  uporabnik:") + user);
                return;
            }
            // onSuccess may be empty; it runs only when set.
            if (onSuccess)
                onSuccess();
        });
}

void TfmMoreUsers::btPrevediSpecialneBlokeClick() {
    dbgLogCellClick();
    const std::optional<Installation> selected = selectedInstallation();
    if (!selected)
        return;
    // The script list is read before anything is queued. A missing or empty list shows the list
    // file's path, and no logon happens.
    const QString folder = AuditRun::folder(platform::ProgramFolder::path());
    const std::optional<QStringList> files = AuditRun::scriptFiles(folder);
    if (!files || files->isEmpty()) {
        ui::showError(main_.dialogs(), QStringLiteral("Datoteke ni mogoče prebrati: ") + QDir(folder).filePath(AuditRun::listName()));
        return;
    }
    const QString owner = main_.currUserAsPlom;
    // Reset before queueing; each failed script adds one.
    auditErrors_ = 0;
    // Logs on as the PLOM owner. The audit steps are queued only from the logon's success, with a
    // copy of the list.
    logonPlain(selected->instance, owner, main_.currPassAsPlom, [this, folder, files = *files, owner] {
        runAuditFiles(folder, files, owner);
    });
    startOperation();
}

void TfmMoreUsers::runAuditFiles(const QString& folder, const QStringList& files, const QString& owner) {
    // Runs a statement on the main session with its outcome ignored.
    const auto ignoring = [this](const QString& statement) {
        steps_.add(main_.osOracle, [this, statement] { execStatement(statement, false); }, [](const auto&) {});
    };
    const auto runFile = [this, folder](const QString& fileName) {
        // Ran until the step sets it. The completion reads what runScriptFile returned; the error
        // argument itself is ignored.
        auto outcome = std::make_shared<AuditRun::Outcome>(AuditRun::Outcome::Ran);
        steps_.add(
            osOracleTMP,
            [this, folder, fileName, outcome] {
                *outcome = AuditRun::runScriptFile(osOracleTMP, folder, fileName,
                                                   [this](const QString& text) { return substituted(text); });
            },
            [this, folder, fileName, outcome](const auto&) {
                // A failed script is counted, and the following ones still run.
                if (*outcome == AuditRun::Outcome::Failed) {
                    ++auditErrors_;
                } else if (*outcome == AuditRun::Outcome::Missing) {
                    // A missing script clears all pending steps, the final message included, and
                    // shows its path.
                    steps_.clear();
                    ui::showError(main_.dialogs(), QStringLiteral("Datoteke ni mogoče prebrati: ") + QDir(folder).filePath(fileName));
                }
            });
    };
    // Order: drop the parameter trigger, run the first file, drop the audit package, then run the
    // remaining files. With a one-file list, mid(1) is empty.
    ignoring(InstallationQueries::dropParameterTrigger(owner));
    runFile(files.first());
    ignoring(InstallationQueries::dropAuditPackage(owner));
    for (const QString& file : files.mid(1))
        runFile(file);
    // Reloads installations and appends the error count when it is not zero; for example, two
    // failures add " z 2 napak".
    steps_.add([this] {
        openInstallations();
        ui::showMessage(main_.dialogs(), QStringLiteral("Prevedene procedure in triggerji za Audit  ")
                    + (auditErrors_ == 0 ? QString() : QStringLiteral(" z %1 napak").arg(auditErrors_)));
    });
}

void TfmMoreUsers::btOrviEXSClick() {
    // The installation is taken before selectOwner runs, and its userName is copied for the steps.
    const std::optional<Installation> selected = selectedInstallation();
    if (!selected)
        return;
    selectOwner();
    const QString userName = selected->userName;
    // Filled by the existence check on the second session and read in its completion.
    auto exists = std::make_shared<bool>(false);
    logonInstance(Owner::Plom, selected->instance, [this, userName, exists] {
        steps_.add(
            osOracleTMP, [this, userName, exists] { *exists = StatementTableCopy::exists(osOracleTMP, userName); },
            [this, userName, exists](const std::optional<dbaccess::OracleError>& error) {
                // An error ends this chain without clearing other steps.
                if (error) {
                    ui::showError(main_.dialogs(), error->message());
                    return;
                }
                // Existing data is never overwritten; the copy is skipped with a message.
                if (*exists) {
                    ui::showMessage(main_.dialogs(), QStringLiteral("Podatki že obstajajo v ORVI_UTIL.ORVI_EXS !!!"));
                    return;
                }
                steps_.add(
                    osOracleTMP, [this, userName] { StatementTableCopy::copy(osOracleTMP, userName); },
                    [this](const std::optional<dbaccess::OracleError>& error) {
                        if (error) {
                            ui::showError(main_.dialogs(), error->message());
                            return;
                        }
                        // keepSecondSession_ is set only after a successful copy.
                        keepSecondSession_ = true;
                        ui::showMessage(main_.dialogs(), QStringLiteral("Tabela ORVI_EXS prepisana"));
                    });
            });
    });
    startOperation();
}

} // namespace deployment

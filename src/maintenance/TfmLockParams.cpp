// The lock window's parameter page: the lock server's parameters in PR107PAR, the locking mode of
// each application, and the size of the job queue.
#include "maintenance/TfmLock.h"

#include "maintenance/LockQueries.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>

namespace maintenance {

namespace {

// The parameters the page shows, in the order they are read.
const QStringList& shownParameters() {
    // The order is relied on by pcListChange, which reads the values by index: 0 mode, 1 lock
    // enabled, 2 alarm, 3 duration, 4 cleaning period, 5 preserve locks. Inserting a name here
    // shifts every later index there.
    static const QStringList names = {QStringLiteral("aiLockingMode"), QStringLiteral("LockEnabled"), QStringLiteral("AlarmEnabled"),
                                      QStringLiteral("aiLockingDurationTime"), QStringLiteral("aiLockingCleaningPeriod"),
                                      QStringLiteral("aiLockingPreserveLocks")};
    return names;
}

// Highest job queue size btChangeJobClick accepts; 0 is accepted too.
constexpr int kJobQueueLimit = 1000;
// Shortest lock duration in minutes that edDurationTimeExit accepts; its message has the same 10
// written into the text, so the two change together.
constexpr int kShortestLockMinutes = 10;

} // namespace

// Gives the VAL1_107 of the named parameter, or an empty string when no row comes back; the query
// is closed each time so the next call can bind another attr.
QString TfmLock::ReadLockParam(const QString& name) {
    quLoadParam.setVariable(QStringLiteral("attr"), name);
    quLoadParam.execute();
    const QString value = quLoadParam.eof() ? QString() : quLoadParam.field(QStringLiteral("VAL1_107")).asString();
    quLoadParam.close();
    return value;
}

// No commit here; btSaveParamClick commits once after all its writes.
void TfmLock::WriteLockParam(const QString& name, const QString& value) {
    quSaveParam.setVariable(QStringLiteral("attr"), name);
    quSaveParam.setVariable(QStringLiteral("val"), value);
    quSaveParam.execute();
}

// Writes a mode row keyed by its SIFRA107 number instead of by parameter name.
void TfmLock::WriteLockParamBySifra(int sifra107, const QString& value) {
    quSaveParamSpec.setVariable(QStringLiteral("sifra107"), sifra107);
    quSaveParamSpec.setVariable(QStringLiteral("val"), value);
    quSaveParamSpec.execute();
}

// Reloads only when the parameter tab is the current one. The list is shared by pointer so the
// reading step and the filling step work on the same values.
void TfmLock::pcListChange() {
    if (pcList->currentWidget() != tabParam) return;
    auto values = std::make_shared<QStringList>();
    steps().add(
        [this, values] {
            for (const QString& name : shownParameters()) *values << ReadLockParam(name);
        },
        [this, values] {
            // Combo boxes get the value as edit text, so a value that is not among their items
            // still shows.
            cbLockingMode->setEditText(values->at(0));
            cbLockEnabled->setEditText(values->at(1));
            cbAlarmEnabled->setEditText(values->at(2));
            edDurationTime->setText(values->at(3));
            edCleaningPeriod->setText(values->at(4));
            edPreserveLocks->setText(values->at(5));
            // The queue size and the mode grid load as a further step, after the parameters are on
            // screen.
            LoadJobQueue();
        });
}

void TfmLock::LoadJobQueue() {
    auto value = std::make_shared<QString>();
    // The grid is detached while quLocking is closed and reopened, and reattached in both the
    // success and the error step.
    ThemedDBGrid1->setDataSet(nullptr);
    steps().add(
        [this, value] {
            // An empty result leaves the queue field empty.
            quNrJobs.execute();
            *value = quNrJobs.eof() ? QString() : quNrJobs.field(QStringLiteral("VALUE")).asString();
            quNrJobs.close();
            // Changes of the mode grid that were not saved are dropped.
            quLocking.cancelUpdates();
            quLocking.close();
            quLocking.open();
        },
        [this, value] {
            edJob->setText(*value);
            ThemedDBGrid1->setDataSet(&quLocking);
        },
        [this](const dbaccess::OracleError& error) {
            ThemedDBGrid1->setDataSet(&quLocking);
            showError(error);
        });
}

void TfmLock::trackLockingPosts() {
    // Entering Edit or Insert marks an edit; the next return to Browse counts as a post only if
    // the current record is no longer Unmodified, since a cancel also returns to Browse.
    connect(ThemedDBGrid1->dataModel(), &ui::DataSetModel::dataSetStateChanged, this, [this](dbaccess::DataSetState state) {
        if (state == dbaccess::DataSetState::Edit || state == dbaccess::DataSetState::Insert) {
            lockingEdited_ = true;
            return;
        }
        if (!lockingEdited_ || state != dbaccess::DataSetState::Browse) return;
        lockingEdited_ = false;
        // recNo counts from 1; no current record gives -1 here and is skipped.
        const int row = quLocking.recNo() - 1;
        if (row >= 0 && quLocking.recordStatus(row) != dbaccess::RecordStatus::Unmodified) quLockingBeforePost();
    });
}

void TfmLock::quLockingBeforePost() { FLockingModeParams << quLocking.field(QStringLiteral("SIFRA107")).asString(); }

// Pairs each remembered SIFRA107 with the VAL1_107 now in the grid, taking the first matching row;
// keys no longer in the grid are dropped, and a closed data set gives an empty list.
QList<QPair<int, QString>> TfmLock::modeRowsToWrite() {
    QList<QPair<int, QString>> rows;
    if (!quLocking.isOpen()) return rows;
    const int sifra = quLocking.fieldIndex(QStringLiteral("SIFRA107"));
    const int value = quLocking.fieldIndex(QStringLiteral("VAL1_107"));
    for (const QString& key : FLockingModeParams)
        for (int row = 0; row < quLocking.recordCount(); ++row)
            if (quLocking.field(row, sifra).asString() == key) {
                rows.append({key.toInt(), quLocking.field(row, value).asString()});
                break;
            }
    return rows;
}

// Rights are checked first, then the pending grid row is posted, and only then are the mode rows
// and the parameters written, committed and the page reloaded.
void TfmLock::btSaveParamClick() {
    auto allowed = std::make_shared<bool>(false);
    steps().add([this, allowed] { *allowed = FdmUsers->CanSaveParam(); },
                [this, allowed] {
                    if (!*allowed) {
                        showMessage(QStringLiteral("Za shranjevanje parametrov je potrebna prijava."));
                        return;
                    }
                    // The row being typed is written first; the parameters follow once the server took it.
                    if (!ThemedDBGrid1->dataModel()->postOrRetry([this] { btSaveParamClick(); }) && ThemedDBGrid1->dataModel()->writing())
                        return;
                    // Collected before the remembered keys are cleared; the values are copied into
                    // the step, so later grid edits do not change what this save writes.
                    const QList<QPair<int, QString>> modeRows = modeRowsToWrite();
                    FLockingModeParams.clear();
                    const QList<QPair<QString, QString>> parameters = {
                        {QStringLiteral("LockEnabled"), cbLockEnabled->currentText()},
                        {QStringLiteral("AlarmEnabled"), cbAlarmEnabled->currentText()},
                        {QStringLiteral("aiLockingDurationTime"), edDurationTime->text()},
                        {QStringLiteral("aiLockingCleaningPeriod"), edCleaningPeriod->text()},
                        {QStringLiteral("aiLockingPreserveLocks"), edPreserveLocks->text()}};
                    steps().add(
                        [this, modeRows, parameters] {
                            for (const auto& [sifra, value] : modeRows) WriteLockParamBySifra(sifra, value);
                            for (const auto& [name, value] : parameters) WriteLockParam(name, value);
                            // One commit covers every write of this save, mode rows first, then
                            // the named parameters.
                            main_.osOracle.commit();
                        },
                        [this] { pcListChange(); });
                });
}

bool TfmLock::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the edit for another control of the window; not the window losing its activation.
    if (watched == edDurationTime && event->type() == QEvent::FocusOut) {
        // Activation changes and popups are excluded, so switching windows or opening a list does
        // not run the check.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) edDurationTimeExit();
    }
    return ServerJobWindow::eventFilter(watched, event);
}

// Example: "5" shows the minimum message, "abc" shows it with the conversion line added, "10"
// passes; on failure focus returns to the edit.
void TfmLock::edDurationTimeExit() {
    bool number = false;
    const int minutes = edDurationTime->text().toInt(&number);
    if (number && minutes >= kShortestLockMinutes) return;
    QString text = QStringLiteral("Minimalni čas zaklepanja je 10 minut");
    if (!number) text += QStringLiteral("\nEConvertError: '%1' is not a valid integer value").arg(edDurationTime->text());
    showMessage(text);
    edDurationTime->setFocus();
}

void TfmLock::btChangeJobClick() {
    // ALTER SYSTEM takes no bind, so only a whole number in range goes into the statement.
    bool number = false;
    const int count = edJob->text().toInt(&number);
    // toInt alone also accepts a sign or surrounding spaces, such as "+5" or " 5"; the digit check
    // rejects those so only bare digits reach the statement.
    const bool digits = !edJob->text().isEmpty() &&
                        std::all_of(edJob->text().begin(), edJob->text().end(), [](QChar c) { return c.isDigit(); });
    // Accepted range is 0 to 1000; "1001" or an empty field show nizWrongJobQueue.
    if (!number || !digits || count < 0 || count > kJobQueueLimit) {
        showMessage(nizWrongJobQueue);
        return;
    }
    // The checked text itself goes into the statement; once it has run, the queue field is read
    // back from the server.
    quChangeJob.setSqlText(lockqueries::changeJob(edJob->text()));
    steps().add([this] { quChangeJob.execute(); }, [this] { LoadJobQueue(); });
}

} // namespace maintenance

// The errors window's compiling: the current object or every listed one, object by object on the statement runner.
#include "deployment/TfmErrors.h"

#include "deployment/SourceForEditor.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace deployment {

// A one-object pass starts only when no pass runs, "Compile" is enabled, the listing's rows are
// shown, a row is current and the user agrees to wait if the session is held elsewhere.
void TfmErrors::tbCompileClick() {
    const int row = DBGrid1->currentRow();
    if (!idle() || !tbCompile->isEnabled() || !listingShown() || row < 0 || !sessionWork_->admitClick(main_.osOracle))
        return;
    startPass(PassKind::One, {InvalidObjects::objectAt(quInvalid, row)});
}

// Only from the invalid listing, and one read at a time. sourceReading_ refuses a second click
// until sourceRead runs.
void TfmErrors::tbSourceClick() {
    const int row = DBGrid1->currentRow();
    if (sourceReading_ || PCMain->currentWidget() != tabInvalid || !listingShown() || row < 0 ||
        !sessionWork_->admitClick(main_.osOracle))
        return;
    sourceReading_ = true;
    sourceObject_ = InvalidObjects::objectAt(quInvalid, row);
    sourceScript_.clear();
    // The lambda captures this copy by value, so the worker never reads sourceObject_ while the
    // window may change it.
    const ObjectRef object = sourceObject_;
    sessionWork_->post(
        main_.osOracle, [this, object] { sourceScript_ = SourceForEditor::script(main_.osOracle, object); },
        [this] { sourceRead(std::nullopt); }, [this](const dbaccess::OracleError& error) { sourceRead(error); });
}

// Runs on both success and failure. Each outcome emits sourceOpened exactly once, with an empty
// path whenever no editor was opened.
void TfmErrors::sourceRead(const std::optional<dbaccess::OracleError>& error) {
    sourceReading_ = false;
    if (error) {
        ui::showError(main_.dialogs(), *error);
        emit sourceOpened(QString());
        return;
    }
    const bool slovenian = main_.currLanguage == QStringLiteral("SLO");
    if (sourceScript_.isEmpty()) {
        ui::showError(main_.dialogs(), (slovenian ? QStringLiteral("%1 %2 nima shranjenega besedila.") : QStringLiteral("%1 %2 has no stored text to edit."))
                      .arg(sourceObject_.type, sourceObject_.name));
        emit sourceOpened(QString());
        return;
    }
    const QString path = SourceForEditor::writeFile(sourceObject_, sourceScript_);
    // A file that could not be written and a workspace without an editor callback give the same
    // message, which names the temporary directory.
    if (path.isEmpty() || !main_.openPlSqlEditor) {
        ui::showError(main_.dialogs(), (slovenian ? QStringLiteral("Urejevalnika ni mogoče odpreti: %1") : QStringLiteral("The editor cannot be opened: %1"))
                      .arg(QDir::toNativeSeparators(QDir::temp().path())));
        emit sourceOpened(QString());
        return;
    }
    main_.openPlSqlEditor(path, false);
    emit sourceOpened(path);
}

void TfmErrors::tbCompileAllClick() {
    if (!idle() || !sessionWork_->admitClick(main_.osOracle))
        return;
    compileAllListed();
}

// When the listing is not shown the list stays empty. startPass then ends at once through
// compileNextObject, and the invalid objects are still listed again.
void TfmErrors::compileAllListed() {
    if (!idle())
        return;
    firstRow();
    // The listing is read whole: its objects come from the rows without the session.
    std::vector<ObjectRef> list;
    if (listingShown())
        list = InvalidObjects::objectsOf(quInvalid);
    startPass(PassKind::All, std::move(list));
}

// Resets the pass counters and unchecks "Cancel" before disabling the commands, so a check left
// over from the last pass cannot stop this one at its first object.
void TfmErrors::startPass(PassKind kind, std::vector<ObjectRef> list) {
    passKind_ = kind;
    passObjects_ = std::move(list);
    passNext_ = 0;
    cancelShown_ = false;
    cbPrekini->setChecked(false);
    setCompiling(true);
    compileNextObject();
}

// Reached once per object: from startPass, and then through the zero timer after each result.
void TfmErrors::compileNextObject() {
    if (passKind_ == PassKind::None)
        return;
    // A check of "Cancel" made while the last object compiled stops the pass here.
    if (passNext_ >= passObjects_.size() || (passKind_ == PassKind::All && cbPrekini->isChecked())) {
        endPass();
        return;
    }
    if (passKind_ == PassKind::All)
        DBGrid1->dataModel()->setCurrentRow(static_cast<int>(passNext_));
    // Cleared before each object, so that after the pass lNapaka describes only the object
    // compiled last.
    lNapaka = false;
    const ObjectRef object = passObjects_[passNext_];
    sessionWork_->post(
        main_.osOracle, [this, object] { lastResult_ = objects.compile(object); }, [this] { objectCompiled(std::nullopt); },
        [this](const dbaccess::OracleError& error) { objectCompiled(error); });
}

// A result that arrives after the pass has ended is dropped.
void TfmErrors::objectCompiled(const std::optional<dbaccess::OracleError>& error) {
    if (passKind_ == PassKind::None)
        return;
    // An error raised by the queue counts as a Failed compile that carries that error.
    const CompileResult result = error ? CompileResult{CompileOutcome::Failed, error} : lastResult_;
    // Advanced before the outcome is looked at, so a failed or still-invalid object is never
    // compiled twice in one pass.
    ++passNext_;
    if (result.outcome == CompileOutcome::StillInvalid) {
        lNapaka = true;
        // Unchecked once, when it first appears: a later check is the user's and stops the pass.
        if (passKind_ == PassKind::All && !cancelShown_) {
            cancelShown_ = true;
            cbPrekini->setChecked(false);
            cbPrekini->show();
        }
    } else if (result.outcome == CompileOutcome::Failed) {
        // The object stays as it was; the pass goes on with the next one.
        ui::showError(main_.dialogs(), *result.error);
    }
    // Back to the event loop between objects: "Cancel", repaints and the window stay served.
    QTimer::singleShot(0, this, &TfmErrors::compileNextObject);
}

// The kind is kept before passKind_ is cleared. Clearing it first makes idle() true for
// listInvalid and for the receivers of passEnded.
void TfmErrors::endPass() {
    const PassKind kind = passKind_;
    passKind_ = PassKind::None;
    passObjects_.clear();
    setCompiling(false);
    if (kind == PassKind::All) {
        listInvalid();
        cbPrekini->hide();
        cbPrekini->setChecked(false);
    }
    emit passEnded();
}

// tbCompile is kept out of the common list. Its enabled state belongs to the listing, so it is
// saved when compiling starts and restored, not simply enabled, when compiling ends.
void TfmErrors::setCompiling(bool compiling) {
    for (QWidget* w : std::initializer_list<QWidget*>{tbInvalid, tbSP, tbErrors, tbCompileAll, edOwner, edSearch, btRefresh,
                                                      btDropObject, rbType, rbObject, rbLast, cbInvalid})
        w->setEnabled(!compiling);
    if (compiling) {
        compileAllowed_ = tbCompile->isEnabled();
        tbCompile->setEnabled(false);
    } else {
        tbCompile->setEnabled(compileAllowed_);
    }
}

} // namespace deployment

// The errors window: an owner's invalid objects in compile order or all of them, their compile errors, compiling and dropping.
#pragma once

#include "access/DataSet.h"
#include "deployment/InvalidObjects.h"
#include "ui/SessionQueue.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace workspace {
class Workspace;
}

namespace ui {
class TThemedDBGrid;
}

namespace deployment {

// A new window for each opening; not modal, and it frees itself when closed. Every read, compile
// and drop runs on the window's session queue: while another window's statement holds the
// session the window shows whom it waits for, and a click asks whether to wait. Compiling (the
// current object, or every listed one) runs object by object, and "Cancel" is read between
// objects. While a compile runs every command waits for its end, and every way of closing the
// window is refused until then.
class TfmErrors : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmErrors(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmErrors() override;

    // No compile under way.
    bool idle() const { return passKind_ == PassKind::None; }
    // No read, compile or drop of the window waits for the session or runs.
    bool sessionWorkIdle() const { return sessionWork_->isIdle(); }

    // --- Components ---------------------------------------------------------------------------
    QToolButton* tbInvalid = nullptr;
    QToolButton* tbSP = nullptr;
    QToolButton* tbErrors = nullptr;
    QToolButton* tbCompile = nullptr;
    QToolButton* tbCompileAll = nullptr;
    QToolButton* tbSource = nullptr;   // the current object's text in a PL/SQL editor
    QToolButton* tbExit = nullptr;
    QLabel* laOwner = nullptr;
    QLineEdit* edOwner = nullptr;
    QCheckBox* cbPrekini = nullptr;
    QLabel* laSession = nullptr;   // whom the window's waiting work waits for
    QStackedWidget* PCMain = nullptr;
    QWidget* TabEmpty = nullptr;
    QWidget* tabInvalid = nullptr;
    ui::TThemedDBGrid* DBGrid1 = nullptr;
    QWidget* tabErrors = nullptr;
    ui::TThemedDBGrid* DBGrid2 = nullptr;
    QPlainTextEdit* meText = nullptr;   // the current error's TEXT
    QWidget* paDesno = nullptr;
    QLabel* laSearch = nullptr;
    QLineEdit* edSearch = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btDropObject = nullptr;
    QGroupBox* gbOrder = nullptr;
    QRadioButton* rbType = nullptr;
    QRadioButton* rbObject = nullptr;
    QRadioButton* rbLast = nullptr;
    QCheckBox* cbInvalid = nullptr;

    // --- Statements on the main session -------------------------------------------------------
    dbaccess::DataSet quInvalid;   // the listing; the ERRORS command reads whether it has rows
    dbaccess::DataSet quErrors;
    InvalidObjects objects;        // quExecute, quCheckInvalid, quDyn

    // --- State --------------------------------------------------------------------------------
    bool lNapaka = false;   // the object compiled last is still invalid
    QString currAction;     // "INVALID" or "ALL"

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizInvalid, nizErrors, nizState, nizErrDrop, nizDroped;

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    // The invalid listing, in compile order; enables "Compile".
    void tbInvalidClick();
    // The same without asking, while the session is held elsewhere, whether to wait: for the
    // window's own opening, the end of a pass and an unattended run.
    void listInvalid();
    // Every object with its status and last change; shows search, order and drop.
    void tbSPClick();
    void tbErrorsClick();
    // Starts compiling the current object; the outcome arrives when the pass ends.
    void tbCompileClick();
    // Starts compiling every listed object from the first; the invalid objects are listed again
    // when the pass ends.
    void tbCompileAllClick();
    // The same without asking whether to wait for a session held elsewhere.
    void compileAllListed();
    // Reads the current object's text on a worker and opens it in a new PL/SQL editor.
    void tbSourceClick();
    void btRefreshClick();
    void rbTypeClick();
    void btDropObjectClick();
    void tbExitClick();

    // The listing's first row becomes the current one.
    void firstRow();

signals:
    // A listing has been read (or could not be) and the grid shows it.
    void listed();
    // A compile (of one object or of all) has ended, however it ended.
    void passEnded();
    // The current object's text has been read and handed to an editor, or could not be.
    void sourceOpened(const QString& path);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;   // Esc: the same rule as closing

private:
    enum class PassKind { None, One, All };

    void buildTools();
    void buildPages();
    void buildRightPanel();
    QString owner() const;
    InvalidObjects::Order chosenOrder() const;
    // Reads quInvalid with its variables as `listVariables_` holds them, on the session queue.
    void openListing(InvalidObjects::Listing listing);
    void showListingLayout(bool full);
    void showCurrentError();
    bool refuseWhileCompiling();

    void startPass(PassKind kind, std::vector<ObjectRef> list);
    void compileNextObject();
    void objectCompiled(const std::optional<dbaccess::OracleError>& error);
    void endPass();
    void sourceRead(const std::optional<dbaccess::OracleError>& error);
    // Whether the listing's rows are read and shown, so that the window may read them.
    bool listingShown() const;
    void setCompiling(bool compiling);

    workspace::Workspace& main_;
    // The listing's variables as last bound; a change of order keeps them.
    struct ListVariables {
        QString owner;
        QString stat;
        QString ime;
    } listVariables_;
    InvalidObjects::Listing listing_ = InvalidObjects::Listing::Invalid;

    PassKind passKind_ = PassKind::None;
    std::vector<ObjectRef> passObjects_;
    std::size_t passNext_ = 0;
    bool cancelShown_ = false;   // "Cancel" appeared (and was unchecked) in this pass
    bool compileAllowed_ = false;   // "Compile" as the listing left it, while a pass disables it
    CompileResult lastResult_;
    bool sourceReading_ = false;
    ObjectRef sourceObject_;
    QString sourceScript_;
    // Reads posted and not yet ended: a grid shows its rows again only after the last one, since
    // a later read reopens the data set on the worker.
    int listingsPending_ = 0;
    int errorReadsPending_ = 0;
    // Last: it ends its work before the data sets that work uses go.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace deployment

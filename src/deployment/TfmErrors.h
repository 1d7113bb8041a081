// The errors window: an owner's invalid objects in compile order or all of them, their compile errors, compiling and dropping.
#pragma once

#include "access/DataSet.h"
#include "deployment/InvalidObjects.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>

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

// A new window for each opening; not modal, and it frees itself when closed. Compiling (the
// current object, or every listed one) runs object by object on the statement runner, and
// "Cancel" is read between objects. While a compile runs every command waits for its end, and
// every way of closing the window is refused until then.
class TfmErrors : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmErrors(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmErrors() override;

    bool idle() const { return passKind_ == PassKind::None; }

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
    // Every object with its status and last change; shows search, order and drop.
    void tbSPClick();
    void tbErrorsClick();
    // Starts compiling the current object; the outcome arrives when the pass ends.
    void tbCompileClick();
    // Starts compiling every listed object from the first; the invalid objects are listed again
    // when the pass ends.
    void tbCompileAllClick();
    // Reads the current object's text on a worker and opens it in a new PL/SQL editor.
    void tbSourceClick();
    void btRefreshClick();
    void rbTypeClick();
    void btDropObjectClick();
    void tbExitClick();

    // The listing's first row becomes the current one.
    void firstRow();

signals:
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
    // Opens quInvalid with its variables as `listVariables_` holds them.
    void openListing(InvalidObjects::Listing listing);
    void showListingLayout(bool full);
    void showError(const QString& text);
    void showCurrentError();
    bool refuseWhileCompiling();

    void startPass(PassKind kind, std::vector<ObjectRef> list);
    void compileNextObject();
    void objectCompiled(quint64 run, const std::optional<dbaccess::OracleError>& error);
    void endPass();
    void sourceRead(const std::optional<dbaccess::OracleError>& error);
    void setCompiling(bool compiling);

    workspace::Workspace& main_;
    // The listing's variables as last bound; a change of order keeps them.
    struct ListVariables {
        QString owner;
        QString stat;
        QString ime;
    } listVariables_;
    InvalidObjects::Listing listing_ = InvalidObjects::Listing::Invalid;

    ui::StatementRunner runner_;
    quint64 workerRun_ = 0;
    PassKind passKind_ = PassKind::None;
    std::vector<ObjectRef> passObjects_;
    std::size_t passNext_ = 0;
    bool cancelShown_ = false;   // "Cancel" appeared (and was unchecked) in this pass
    bool compileAllowed_ = false;   // "Compile" as the listing left it, while a pass disables it
    CompileResult lastResult_;
    ui::StatementRunner sourceRunner_;
    ObjectRef sourceObject_;
    QString sourceScript_;
};

} // namespace deployment

// The bulk grants window: grants or revokes rights on all objects of one owner that match a pattern, in one block on the server.
#pragma once

#include "access/Query.h"
#include "deployment/BulkGrant.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace workspace {
class Workspace;
}

namespace deployment {

// A new window for each opening; it frees itself when closed. The block runs on the statement
// runner on the main session, with Start disabled until it has completed; closing waits for it.
// The unattended GRANT command shows it modally with pAuto set: one second after the first
// activation Start runs once, and the window closes whatever the result.
class TfmGrantAll : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHeight = 252;
    static constexpr int kHeightWithErrors = 520;

    explicit TfmGrantAll(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmGrantAll() override;

    bool pAuto = false;
    bool isRunning() const { return running_; }
    // "OK", the names that failed, a block failure or a refusal of the typed values; empty
    // before the first run.
    const QString& result() const { return result_; }

    // --- Components ---------------------------------------------------------------------------
    QLabel* laOwner = nullptr;
    QLineEdit* edOwner = nullptr;
    QLabel* laFilter = nullptr;
    QLineEdit* edFilter = nullptr;
    QLabel* laType = nullptr;
    QLineEdit* edTip = nullptr;
    QLabel* laRights = nullptr;
    QLineEdit* edPravice = nullptr;
    QLabel* laGrantee = nullptr;
    QLineEdit* edUporabnik = nullptr;
    QRadioButton* rbGrant = nullptr;
    QRadioButton* rbRevoke = nullptr;
    QPushButton* btGrantee = nullptr;
    QPushButton* btExit = nullptr;
    QLabel* laAction = nullptr;
    QPlainTextEdit* meError = nullptr;
    QTimer* tiAuto = nullptr;
    dbaccess::Query quPravice;
    dbaccess::Query quPraviceRazlicenUser;

    // --- Handlers -----------------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void setCaptions();
    void btGranteeClick();
    void tiAutoTimer();

signals:
    // A run (or its refusal) has ended; `ok` when the result is "OK". `listed` holds the lines
    // of a result that no box has shown yet (the failed names or the block's failure).
    void grantEnded(bool ok, const QString& listed);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void blockDone(quint64 run, const std::optional<dbaccess::OracleError>& error);
    void showResult(const QString& result);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    quint64 currentRun_ = 0;
    bool running_ = false;
    bool ownObjects_ = true;
    QString owner_;
    QString definedText_;   // the other-owner block as defined, restored after each run
    QString runResult_;     // written by the worker before the run ends
    QString result_;
    bool autoStarted_ = false;
    bool firstActivation_ = true;
    bool closeAfterRun_ = false;
};

} // namespace deployment

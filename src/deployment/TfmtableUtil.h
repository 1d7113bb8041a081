// The "Tables-Utilities" window: row counts of an owner's tables, their last DDL times and the total of the application's schemas.
#pragma once

#include "deployment/TableCounts.h"
#include "ui/StatementRunner.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace workspace {
class Workspace;
}

namespace deployment {

// A new window for each opening; closing only hides it. Every statement runs on the statement
// runner, one table at a time, and each count's line is appended as it arrives, so the window
// stays responsive. While a run is under way its commands wait; closing the window stops the run
// after the statement under way (which is broken) and hides the window once it has stopped.
class TfmtableUtil : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmtableUtil(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmtableUtil() override;

    bool idle() const { return step_ == Step::None; }

    // --- Components ---------------------------------------------------------------------------
    QLabel* laOwner = nullptr;
    QLineEdit* edOwner = nullptr;
    QLabel* laTable = nullptr;
    QLineEdit* edTable = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btExit = nullptr;
    QTabWidget* pcTabUtil = nullptr;
    QWidget* tabReccounts = nullptr;
    QWidget* tabLastUpdates = nullptr;
    QPlainTextEdit* meReccounts = nullptr;
    QLabel* laRecc = nullptr;
    QLineEdit* edRecc = nullptr;
    QPushButton* btVseh = nullptr;
    QPlainTextEdit* meLastUpdates = nullptr;

    TableCounts counts;   // quTmp, quTmp1, quVseh

    QString errNumber;
    QString errQuote;   // a table name that cannot be quoted, so it is not counted

    void FormCreate();
    void setCaptions();
    void btRefreshClick();
    void btVsehClick();
    void btExitClick();

signals:
    // A run (counts, last updates or the total) has ended, however it ended.
    void runEnded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    enum class Step { None, Tables, Count, LastUpdates, Total };
    void start(Step step, std::function<void()> work);
    void finished(quint64 run, const std::optional<dbaccess::OracleError>& error);
    void countNext();
    void endRun();
    void stopAndHide();
    void setCommandsEnabled(bool enabled);

    workspace::Workspace& main_;
    ui::StatementRunner runner_;
    quint64 run_ = 0;
    Step step_ = Step::None;
    bool hideWhenIdle_ = false;
    // The run's inputs and what the worker hands back.
    QString owner_;
    QString prefix_;
    qint64 minimum_ = 0;
    QStringList tables_;
    int next_ = 0;
    std::optional<qint64> counted_;
    QStringList lines_;
    RowTotal total_;
};

} // namespace deployment

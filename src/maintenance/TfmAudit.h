// The audit server's window: its job row, the Auditing switch, the audit tables with their
// triggers, and enabling or disabling every audit trigger at once.
#pragma once

#include "maintenance/ServerJobWindow.h"
#include "maintenance/TdmUsers.h"

#include <memory>

class QComboBox;
class QPlainTextEdit;

namespace maintenance {

// DBMS_JOB variant; TfmAuditOra19 swaps the statements for scheduler jobs.
class TfmAudit : public ServerJobWindow {
    Q_OBJECT

public:
    explicit TfmAudit(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmAudit() override;

    QLabel* laParam = nullptr;
    QComboBox* cbAudit = nullptr;
    QPushButton* btChangeAudit = nullptr;
    QPlainTextEdit* meAudit = nullptr;
    QLabel* laEnabledTriggers = nullptr;
    QLabel* laDisabledTriggers = nullptr;
    QPushButton* btEnableTrigg = nullptr;
    QPushButton* btDisableTrigg = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btExit = nullptr;

    dbaccess::Query quNastaviAuditUpor;
    dbaccess::Query quLoadParamAuditing;
    dbaccess::Query quSaveParamAuditing;
    dbaccess::Query quAuditTabele;
    dbaccess::Query quAuditTrigger;
    dbaccess::Query quAuditTriggON;
    dbaccess::Query quAuditTrigg;
    // The job row's log insert, under this window's name for it.
    dbaccess::Query& quLog = quLogJob;

    std::unique_ptr<TdmUsers> FdmUser;

    void FormCreate();
    void setCaptions();
    void FormActivate() override;
    void btChangeAuditClick();
    void btRefreshClick();
    void btEnableTriggClick();
    void btDisableTriggClick();

    void ReadAuditParam();
    void WriteAuditParam(const QString& value);
    void CountAuditTriggers();
    void SetAuditTriggers(const QString& action);

protected:
    TfmAudit(workspace::Workspace& main, ServerJobStatements statements, QWidget* parent);
    QString captionPrefix() const override { return QStringLiteral("AUDIT "); }
    bool reReadAfterCancelledKill() const override { return false; }
};

} // namespace maintenance

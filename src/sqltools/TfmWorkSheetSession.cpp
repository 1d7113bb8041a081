// The worksheet's private session: Connect logs it on through the connect dialog and moves every statement to it; Disconnect logs it off.
#include "sqltools/TfmWorkSheet.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "sqltools/CompileErrorQuery.h"
#include "ui/CommitButtons.h"
#include "ui/DataMemo.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/OracleVersion.h"
#include "workspace/Workspace.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace sqltools {

void TfmWorkSheet::mmConnectClick() {
    // A builder's read or queued work still uses the statements that the private session replaces.
    if (running_ || builderBusy() || !sessionWorkIdle())
        return;
    try {
        if (hasOwnWork())
            askCommit();
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error);
    }
    main_.connPassword.clear();
    tmpDataBase->setThreadSafe(true);
    if (main_.connectSession)
        main_.connectSession(*tmpDataBase, this);
    if (!tmpDataBase->isConnected()) {
        mmDisconnectClick();
        return;
    }

    // The private logon has its own version; the main window's version fields stay those of
    // the main session.
    QString pinned;
    QString description;
    main_.BeriParameter(QStringLiteral("OracleVersion"), pinned, description);
    try {
        ORACLEVersion = workspace::getOracleVersion(*tmpDataBase, pinned).major;
    } catch (const dbaccess::OracleError&) {
        ORACLEVersion.clear();
    }
    main_.changeDateFormat(*tmpDataBase, main_.currentDateFormat);
    setToolTip(QString());
    moveStatementsTo(*tmpDataBase);
    compileErrorQuery = buildCompileErrorQuery(ORACLEVersion);
    statements().quError.setSql(compileErrorQuery);
    paSQLLeft->setEnabled(true);
    pcResp->setCurrentWidget(TabRespError);
    findSessionId();
    // The history is the private user's, read on the private session.
    edOwner->setText(tmpDataBase->logonUsername().toUpper());
    loadHistory();
    commitButtons_->followTransaction();
    rememberLogonDatabase();
}

void TfmWorkSheet::moveStatementsTo(dbaccess::Session& session) {
    dbmMemo->bind(nullptr, QString());
    dbmMemo->hide();
    dbgSelect->setDataSet(nullptr);
    dbgHist->setDataSet(nullptr);
    const bool queryAllRecords = statements().quDynWork.queryAllRecords();
    statements_ = std::make_unique<WorkSheetStatements>(session);
    statements().quDynWork.setQueryAllRecords(queryAllRecords);
    currDataBase = &session;
    commitButtons_->setTarget(currDataBase, {&statements().quDynWork});
    dbgSelect->setDataSet(&statements().quDynWork);
}

void TfmWorkSheet::mmDisconnectClick() {
    if (running_ || builderBusy())
        return;
    try {
        if (currDataBase->isConnected() && currDataBase != &main_.osOracle) {
            if (currDataBase->inTransaction() || btCommit->isEnabled())
                askCommit();
            currDataBase->logoff();
        }
    } catch (const dbaccess::OracleError& error) {
        ui::showError(main_.dialogs(), error);
    }
    paSQLLeft->setEnabled(false);
    setWindowTitle(sCaption);
    setToolTip(sCaption);
    pcResp->setCurrentWidget(TabRespError);
}

} // namespace sqltools

// The worksheet's command history: the ring with Previous and Next, and the user's stored ring in ORVI_UTIL.ORVI_HIST.
#include "sqltools/TfmWorkSheet.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "sqltools/WorkSheetQueries.h"
#include "ui/CodeEditor.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QPushButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

#include <vector>

namespace sqltools {

namespace {

// The user's rows in slot order; the first is the pointer row.
std::vector<HistoryRow> readHistory(dbaccess::DataSet& quTmp, const QString& owner) {
    quTmp.close();
    quTmp.setSql(queries::historyOfOwner());
    quTmp.deleteVariables();
    quTmp.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
    quTmp.setVariable(QStringLiteral("lastnik"), owner);
    quTmp.open();
    std::vector<HistoryRow> rows;
    for (; !quTmp.isEmpty() && !quTmp.eof(); quTmp.next())
        rows.push_back({static_cast<int>(quTmp.field(QStringLiteral("HIST_ZPST")).asInteger()),
                        quTmp.field(QStringLiteral("HIST_UKAZ")).asString()});
    quTmp.close();
    return rows;
}

} // namespace

void TfmWorkSheet::spBackClick() {
    if (const auto text = ring.previous())
        meWork->setText(*text);
}

void TfmWorkSheet::spNextClick() {
    if (const auto text = ring.next())
        meWork->setText(*text);
}

void TfmWorkSheet::spSaveHistClick() {
    try {
        if (currDataBase->inTransaction()) {
            showMessage(nizErrExp);
            return;
        }
        dbaccess::Query& quPutInHistory = statements().quPutInHistory;
        // The text as typed: a trailing line break would make every command look like several
        // lines on the History page.
        quPutInHistory.setVariable(QStringLiteral("niz"), meWork->text());
        quPutInHistory.execute();
        currDataBase->commit();
    } catch (const dbaccess::OracleError& error) {
        showError(error);
    }
}

void TfmWorkSheet::loadHistory() {
    const QString owner = edOwner->text().toUpper();
    dbaccess::DataSet& quTmp = statements().quTmp;
    std::vector<HistoryRow> rows;
    try {
        rows = readHistory(quTmp, owner);
    } catch (const dbaccess::OracleError&) {
        showMessage(nizErrHist, platform::MessageKind::Error);
        return;
    }
    if (rows.empty())
        return;
    const std::vector<HistoryRow> commands(rows.begin() + 1, rows.end());
    std::optional<int> pointer = HistoryRing::pointer(rows.front().text);
    if (!pointer) {
        // A pointer that is no number is mended from the commands themselves; the stored row is
        // written only for the session's own user and only outside an open transaction, which
        // the repair's commit would otherwise take along.
        const int repaired = HistoryRing::repairedPointer(commands);
        pointer = repaired;
        try {
            if (owner == currDataBase->logonUsername().toUpper() && !currDataBase->inTransaction()) {
                quTmp.setSql(queries::repairHistoryPointer());
                quTmp.deleteVariables();
                quTmp.declareVariable(QStringLiteral("kazalec"), dbaccess::VariableType::String);
                quTmp.setVariable(QStringLiteral("kazalec"), repaired == 0 ? QString() : QString::number(repaired));
                quTmp.open();
                quTmp.close();
                currDataBase->commit();
            }
        } catch (const dbaccess::OracleError&) {
            // The ring is loaded from the mended pointer all the same.
        }
    }
    HistoryRing::place(commands, *pointer, ring);
}

void TfmWorkSheet::mmHistoryClick() {
    dbaccess::DataSet& quHistory = statements().quHistory;
    try {
        dbgHist->setDataSet(nullptr);
        quHistory.close();
        historyOwner = edOwner->text().toUpper();
        quHistory.setVariable(QStringLiteral("lastnik"), historyOwner);
        quHistory.open();
    } catch (const dbaccess::OracleError& error) {
        showError(error);
    }
    dbgHist->setDataSet(&quHistory);
    showHistoryButtons();
    pcResp->setCurrentWidget(tabHist);
}

void TfmWorkSheet::spRefreshHistClick() {
    mmHistoryClick();
}

void TfmWorkSheet::showHistoryButtons() {
    // Update and Delete act on the session's own user: not on rows listed for someone else.
    QString user;
    try {
        user = currDataBase->logonUsername().toUpper();
    } catch (const dbaccess::OracleError&) {
    }
    const bool own = historyOwner == user;
    spUpdateHist->setEnabled(own);
    spDeleteHist->setEnabled(own);
}

void TfmWorkSheet::dsHistoryDataChange() {
    dbaccess::DataSet& quHistory = statements().quHistory;
    if (dbgHist->dataSet() != &quHistory || !quHistory.isOpen() || quHistory.isEmpty())
        return;
    meWork->setText(quHistory.field(QStringLiteral("HIST_UKAZ")).asString());
}

void TfmWorkSheet::spUpdateHistClick() {
    dbaccess::DataSet& quHistory = statements().quHistory;
    if (!quHistory.isOpen() || quHistory.isEmpty())
        return;
    try {
        dbaccess::Query& quUpdateHist = statements().quUpdateHist;
        quUpdateHist.setVariable(QStringLiteral("zapst"), quHistory.field(QStringLiteral("HIST_ZPST")).asInteger());
        quUpdateHist.setVariable(QStringLiteral("ukaz"), meWork->text());
        quUpdateHist.execute();
        enableCommitButtons(true);
    } catch (const dbaccess::OracleError& error) {
        showError(error);
    }
}

void TfmWorkSheet::spDeleteHistClick() {
    dbaccess::DataSet& quHistory = statements().quHistory;
    if (!quHistory.isOpen() || quHistory.isEmpty())
        return;
    try {
        dbaccess::Query& quDeleteHistory = statements().quDeleteHistory;
        quDeleteHistory.setVariable(QStringLiteral("zapUkaz"), quHistory.field(QStringLiteral("HIST_ZPST")).asInteger());
        quDeleteHistory.execute();
        enableCommitButtons(true);
    } catch (const dbaccess::OracleError& error) {
        showError(error);
        return;
    }
    mmHistoryClick();
}

} // namespace sqltools

// The worksheet's tools: the plan, the live query, the grid as text, the column memo, the source-string conversion and the BLOB viewer.
#include "sqltools/TfmWorkSheet.h"

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Session.h"
#include "sqltools/SourceString.h"
#include "sqltools/TfmGetPict.h"
#include "ui/CodeEditor.h"
#include "ui/CommitButtons.h"
#include "ui/DataMemo.h"
#include "ui/GridSnapshot.h"
#include "ui/GridText.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QPushButton>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <memory>

namespace sqltools {

void TfmWorkSheet::spExplainClick() {
    if (running_ || !sessionWork_->admitClick(*currDataBase))
        return;
    auto plan = std::make_shared<WorkSheetTasks::Plan>();
    postSessionWork([this, plan, lines = meWork->textLines()] { *plan = WorkSheetTasks::explain(statements(), lines); },
                    [this, plan] {
                        if (plan->refusedInTransaction) {
                            ui::showMessage(main_.dialogs(), nizErrExp);
                            commitButtons_->followTransaction();
                            return;
                        }
                        pcResp->setCurrentWidget(tabExplain);
                        if (!plan->failedStatement.isEmpty()) {
                            ui::showError(main_.dialogs(), nizErrOn + plan->failedStatement);
                            return;
                        }
                        if (plan->error) {
                            ui::showError(main_.dialogs(), *plan->error);
                        } else {
                            meExplain->clear();
                            for (const QString& line : plan->lines)
                                meExplain->appendPlainText(line);
                        }
                        meExplain->setFocus();
                    });
}

void TfmWorkSheet::btLiveClick() {
    meWork->setText(main_.postaviLiveQuery(meWork->text()));
}

void TfmWorkSheet::MakeQueryLive1Click() {
    btLiveClick();
}

void TfmWorkSheet::spConvertToAsciiClick() {
    if (running_)
        return;
    // The rows still to come are fetched, and the text made, off the window thread; the memo
    // takes it in one piece. Fetch errors reach the window as the grid's errors.
    dbgSelect->textOfAllRows(
        [separator = main_.pretvoriDescriptor()](const ui::GridSnapshot& rows) { return ui::gridText(rows, separator).join(u'\n'); },
        [this](const QString& text) {
            meRespSQL->appendPlainText(QStringLiteral(">>>"));
            meRespSQL->appendPlainText(text);
            // As before: the result ends on its last record.
            if (dbaccess::DataSet* result = dbgSelect->dataSet(); result && result->isOpen())
                dbgSelect->dataModel()->setCurrentRow(result->recordCount() - 1);
            pcResp->setCurrentWidget(TabRespSQL);
        });
}

void TfmWorkSheet::mmStringToSqlClick() {
    const std::optional<QStringList> lines = SourceString::toStatement(meWork->text());
    if (!lines) {
        ui::showMessage(main_.dialogs(), nizErrStr, platform::MessageKind::Warning);
        return;
    }
    meWork->clear();
    meWork->setTextLines(*lines);
}

void TfmWorkSheet::dbgSelectTitleClick(int column) {
    if (dbmMemo->isVisible()) {
        dbmMemo->hide();
        dbmMemo->bind(nullptr, QString());
        return;
    }
    const ui::DataSetModel* model = dbgSelect->dataModel();
    if (column < 0 || column >= model->columnCount())
        return;
    dbmMemo->bind(dbgSelect->dataModel(), model->columns()[column].fieldName);
    dbmMemo->setReadOnly(!statements().quDynWork.cachedUpdates());
    dbmMemo->show();
}

void TfmWorkSheet::dbgSelectDblClick() {
    if (running_)
        return;
    ui::DataSetModel* model = dbgSelect->dataModel();
    dbaccess::DataSet* result = model->dataSet();
    const int column = dbgSelect->currentIndex().column();
    const int fieldAt = model->fieldIndex(column);
    if (!result || !result->isOpen() || fieldAt < 0)
        return;
    const dbaccess::FieldDef& def = result->fieldDefs()[fieldAt];
    if (def.type != dbaccess::FieldType::Blob && def.type != dbaccess::FieldType::Memo)
        return;
    auto* viewer = new TfmGetPict(main_.dialogs(), this);
    viewer->OpenPictureDialog.initialFolder = main_.CurrentEditInitDir;
    viewer->OpenMemoDialog.initialFolder = main_.CurrentEditInitDir;
    viewer->popravljanje = result->cachedUpdates() && result->canModify();
    if (def.type == dbaccess::FieldType::Blob)
        viewer->bindPicture(model, def.name);
    else
        viewer->bindText(model, def.name);
    getPict = viewer;
    viewer->show();
}

} // namespace sqltools

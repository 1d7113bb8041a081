// The Commit and Rollback buttons of a window whose result grids keep their changes until Commit.
#include "ui/CommitButtons.h"

#include "access/CachedUpdates.h"
#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Session.h"
#include "ui/DataSetModel.h"

#include <QPushButton>

namespace ui {

CommitButtons::CommitButtons(QPushButton* btCommit, QPushButton* btRollback, QObject* parent)
    : QObject(parent), btCommit_(btCommit), btRollback_(btRollback) {}

void CommitButtons::setTarget(dbaccess::Session* session, std::vector<dbaccess::DataSet*> dataSets) {
    session_ = session;
    dataSets_ = std::move(dataSets);
}

void CommitButtons::enableCommitButtons(bool enabled) {
    if (btCommit_)
        btCommit_->setEnabled(enabled);
    if (btRollback_)
        btRollback_->setEnabled(enabled);
}

bool CommitButtons::enabled() const {
    return btCommit_ && btCommit_->isEnabled();
}

void CommitButtons::followTransaction() {
    bool inTransaction = false;
    try {
        inTransaction = session_ && session_->isConnected() && session_->inTransaction()
            && (!ownsTransaction_ || ownsTransaction_());
    } catch (const dbaccess::OracleError&) {
        inTransaction = false;
    }
    enableCommitButtons(inTransaction);
}

void CommitButtons::follow(DataSetModel* model) {
    connect(model, &DataSetModel::dataSetStateChanged, this, [this](dbaccess::DataSetState state) {
        if (!enabled() && (state == dbaccess::DataSetState::Edit || state == dbaccess::DataSetState::Insert))
            enableCommitButtons(true);
    });
}

void CommitButtons::navigatorClicked(DataSetNavigator::Button button) {
    switch (button) {
    case DataSetNavigator::Button::Insert:
    case DataSetNavigator::Button::Delete:
    case DataSetNavigator::Button::Edit:
        enableCommitButtons(true);
        break;
    default:
        followTransaction();
        break;
    }
}

void CommitButtons::commit() {
    if (!session_)
        return;
    for (dbaccess::DataSet* dataSet : dataSets_)
        if (dataSet && (dataSet->state() == dbaccess::DataSetState::Edit || dataSet->state() == dbaccess::DataSetState::Insert))
            dataSet->post();
    std::vector<dbaccess::DataSet*> cached;
    for (dbaccess::DataSet* dataSet : dataSets_)
        if (dataSet && dataSet->cachedUpdates())
            cached.push_back(dataSet);
    dbaccess::CachedUpdates::apply(*session_, cached, true);
    enableCommitButtons(false);
    // apply committed already when there was something to write; a transaction without cached
    // changes (a DML statement) is committed here.
    session_->commit();
    if (settled_)
        settled_();
}

void CommitButtons::rollback() {
    try {
        for (dbaccess::DataSet* dataSet : dataSets_)
            if (dataSet && dataSet->state() != dbaccess::DataSetState::Browse && dataSet->state() != dbaccess::DataSetState::Inactive)
                dataSet->cancel();
        std::vector<dbaccess::DataSet*> cached;
        for (dbaccess::DataSet* dataSet : dataSets_)
            if (dataSet && dataSet->cachedUpdates())
                cached.push_back(dataSet);
        dbaccess::CachedUpdates::cancel(cached);
    } catch (const dbaccess::OracleError&) {
        // Rollback goes on whatever the data sets say.
    }
    try {
        if (session_)
            session_->rollback();
    } catch (const dbaccess::OracleError&) {
    }
    enableCommitButtons(false);
    if (settled_)
        settled_();
}

} // namespace ui

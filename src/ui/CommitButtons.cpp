// The Commit and Rollback buttons of a window whose result grids keep their changes until Commit.
#include "ui/CommitButtons.h"

#include "access/CachedUpdates.h"
#include "access/DataSet.h"
#include "access/OracleError.h"
#include "access/Session.h"
#include "ui/DataSetModel.h"
#include "ui/SessionQueue.h"

#include <QPushButton>

#include <algorithm>
#include <memory>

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
    models_.emplace_back(model);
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

std::vector<dbaccess::DataSet*> CommitButtons::cachedDataSets() const {
    std::vector<dbaccess::DataSet*> cached;
    for (dbaccess::DataSet* dataSet : dataSets_)
        if (dataSet && dataSet->cachedUpdates())
            cached.push_back(dataSet);
    return cached;
}

void CommitButtons::cancelDataSets() {
    try {
        for (dbaccess::DataSet* dataSet : dataSets_)
            if (dataSet && dataSet->state() != dbaccess::DataSetState::Browse && dataSet->state() != dbaccess::DataSetState::Inactive)
                dataSet->cancel();
        dbaccess::CachedUpdates::cancel(cachedDataSets());
    } catch (const dbaccess::OracleError&) {
        // Rollback goes on whatever the data sets say.
    }
}

void CommitButtons::ended() {
    enableCommitButtons(false);
    if (settled_)
        settled_();
}

void CommitButtons::setSettling(bool settling) {
    settling_ = settling;
    if (settling)
        enableCommitButtons(false);
    emit settlingChanged(settling);
}

namespace {

bool editing(const dbaccess::DataSet* dataSet) {
    return dataSet && (dataSet->state() == dbaccess::DataSetState::Edit || dataSet->state() == dbaccess::DataSetState::Insert);
}

} // namespace

void CommitButtons::commit() {
    if (!session_)
        return;
    for (dbaccess::DataSet* dataSet : dataSets_)
        if (editing(dataSet))
            dataSet->post();
    dbaccess::CachedUpdates::apply(*session_, cachedDataSets(), true);
    enableCommitButtons(false);
    // apply committed already when there was something to write; a transaction without cached
    // changes (a DML statement) is committed here.
    session_->commit();
    if (settled_)
        settled_();
}

void CommitButtons::rollback() {
    cancelDataSets();
    try {
        if (session_)
            session_->rollback();
    } catch (const dbaccess::OracleError&) {
    }
    ended();
}

void CommitButtons::commit(SessionQueue& queue, Failed failed) {
    // The edits are taken from the rows a grid shows; rows a read is about to replace would
    // lose track of what was written, so a commit waits until the grid has its rows.
    const bool reading = std::any_of(models_.begin(), models_.end(),
                                     [](const QPointer<DataSetModel>& model) { return model && model->reading(); });
    if (!session_ || settling_ || reading || !queue.admitClick(*session_))
        return;
    // A record edited in a grid is posted through it (its handlers run); a post that goes to the
    // server brings the click back here once it has succeeded.
    const QPointer<SessionQueue> again(&queue);
    for (const QPointer<DataSetModel>& model : models_)
        if (model && model->dataSet() && !model->postOrRetry([this, again, failed] {
                if (again)
                    commit(*again, failed);
            }))
            return;
    dbaccess::Session& session = *session_;
    std::shared_ptr<dbaccess::CachedUpdates> updates;
    try {
        for (dbaccess::DataSet* dataSet : dataSets_)
            if (editing(dataSet))
                dataSet->post();
        updates = std::make_shared<dbaccess::CachedUpdates>(dbaccess::CachedUpdates::take(session, cachedDataSets(), true));
    } catch (const dbaccess::OracleError& error) {
        if (failed)
            failed(error);
        return;
    }
    setSettling(true);
    queue.post(
        session,
        [updates, &session] {
            updates->write();
            // A transaction without cached changes (a DML statement) is committed here.
            session.commit();
        },
        [this, updates] {
            updates->finish();
            setSettling(false);
            ended();
        },
        [this, failed](const dbaccess::OracleError& error) {
            setSettling(false);
            enableCommitButtons(true);
            if (failed)
                failed(error);
        });
}

void CommitButtons::rollback(SessionQueue& queue) {
    if (!session_ || settling_ || !queue.admitClick(*session_))
        return;
    setSettling(true);
    dbaccess::Session& session = *session_;
    // What the data sets hold goes once the server has rolled back, whatever it answered.
    const auto done = [this] {
        cancelDataSets();
        setSettling(false);
        ended();
    };
    queue.post(session, [&session] { session.rollback(); }, done, [done](const dbaccess::OracleError&) { done(); });
}

} // namespace ui

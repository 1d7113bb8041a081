// The Commit and Rollback buttons of a window whose result grids keep their changes until Commit.
#pragma once

#include "ui/DataSetNavigator.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QPushButton;

namespace dbaccess {
class DataSet;
class OracleError;
class Session;
}

namespace ui {

class DataSetModel;
class SessionQueue;

// The two buttons are enabled and disabled together. They are enabled when a followed data set
// starts editing or inserting, and by the navigator's Insert, Delete and Edit; its other buttons
// set them to the session's transaction state. Commit writes the cached updates of the result
// data sets and commits; Rollback drops them and rolls back.
class CommitButtons : public QObject {
    Q_OBJECT

public:
    CommitButtons(QPushButton* btCommit, QPushButton* btRollback, QObject* parent = nullptr);

    // The session and the data sets whose cached updates Commit and Rollback take.
    void setTarget(dbaccess::Session* session, std::vector<dbaccess::DataSet*> dataSets);
    dbaccess::Session* session() const { return session_; }

    // A session shared by windows: its open transaction counts as this window's only when
    // `ownsTransaction` says so; `settled` runs after every commit and rollback.
    void setOwnership(std::function<bool()> ownsTransaction, std::function<void()> settled) {
        ownsTransaction_ = std::move(ownsTransaction);
        settled_ = std::move(settled);
    }

    void enableCommitButtons(bool enabled);
    bool enabled() const;
    // The session's transaction state, when it is this window's (false without a session or a
    // connection).
    void followTransaction();

    // Enables the buttons when the model's data set starts editing or inserting.
    void follow(DataSetModel* model);
    void navigatorClicked(DataSetNavigator::Button button);

    // Posts an edited record, writes the cached updates and commits. On an error nothing is
    // committed, the changes stay cached, the buttons stay enabled and the error is thrown.
    // On the calling thread: for a window that is closing, whose close waits for the answer.
    void commit();
    // Drops the cached updates and rolls back, whatever fails; the buttons are disabled.
    void rollback();

    // The same for a click, with the server's part on `queue`'s worker, so that the window never
    // waits for the session: while another window's work holds it the user is asked whether to
    // wait (No: nothing happens). Commit posts an edited record through its grid (a post that goes
    // to the server first, the commit once it has succeeded), takes the cached updates and has the
    // worker write them and commit; `failed` gets the error, and then nothing is committed, the
    // changes stay cached and the buttons enabled. Rollback drops what the data sets hold once the
    // worker has rolled back, whatever fails. The buttons are disabled while either is on its way.
    using Failed = std::function<void(const dbaccess::OracleError&)>;
    void commit(SessionQueue& queue, Failed failed);
    void rollback(SessionQueue& queue);
    // A commit or rollback is on its way.
    bool settling() const { return settling_; }

signals:
    void settlingChanged(bool settling);

private:
    void setSettling(bool settling);
    std::vector<dbaccess::DataSet*> cachedDataSets() const;
    void cancelDataSets();
    void ended();

    QPointer<QPushButton> btCommit_;
    QPointer<QPushButton> btRollback_;
    dbaccess::Session* session_ = nullptr;
    std::vector<dbaccess::DataSet*> dataSets_;
    std::vector<QPointer<DataSetModel>> models_;
    bool settling_ = false;
    std::function<bool()> ownsTransaction_;
    std::function<void()> settled_;
};

} // namespace ui

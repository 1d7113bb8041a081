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
class Session;
}

namespace ui {

class DataSetModel;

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
    void commit();
    // Drops the cached updates and rolls back, whatever fails; the buttons are disabled.
    void rollback();

private:
    QPointer<QPushButton> btCommit_;
    QPointer<QPushButton> btRollback_;
    dbaccess::Session* session_ = nullptr;
    std::vector<dbaccess::DataSet*> dataSets_;
    std::function<bool()> ownsTransaction_;
    std::function<void()> settled_;
};

} // namespace ui

// The navigator of a data set: a tool bar of record buttons (first, prior, next, last, insert, delete, edit, post, cancel, refresh).
#pragma once

#include "ui/DataSetModel.h"

#include <QList>
#include <QPointer>
#include <QToolBar>

#include <array>
#include <functional>
#include <optional>

class QAction;

namespace ui {

// Works through the data set's model, so that the window's row handlers run for its commands as
// they do for the grid's; the buttons follow the data set's state (post and cancel only while a
// record is edited, insert, edit and delete only while none is, and so on).
class DataSetNavigator : public QToolBar {
    Q_OBJECT

public:
    // The two query-by-example buttons start hidden; the others show.
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, EnterQuery, ExecuteQuery };
    Q_ENUM(Button)

    explicit DataSetNavigator(QWidget* parent = nullptr);

    // Not owned; usually the model of the grid that shows the same data set.
    void setModel(DataSetModel* model);
    DataSetModel* model() const { return model_; }

    // The buttons shown, in their fixed order; all but the query-by-example pair by default.
    void setVisibleButtons(const QList<Button>& buttons);
    bool buttonVisible(Button button) const;
    // Delete removes the record once `confirm` says yes (the window asks through its dialogs);
    // without a confirmation it deletes at once.
    void setDeleteConfirmation(std::function<bool()> confirm) { confirmDelete_ = std::move(confirm); }

    // A command of the window's own in place of the button's (a refresh that reopens the data set
    // on a worker); it returns whether it was carried out.
    void setCommand(Button button, std::function<bool()> command);

    QAction* action(Button button) const { return actions_[static_cast<std::size_t>(button)]; }
    bool buttonEnabled(Button button) const;
    // Carries the button's command out as a press does; a hidden or disabled button does nothing.
    void click(Button button);

signals:
    // After a button's command has succeeded: the window's own reaction to the press (for a post
    // or deletion that went to the worker, once the server has taken it).
    void clicked(ui::DataSetNavigator::Button button);

private:
    bool perform(Button button);
    void updateButtons();

    QPointer<DataSetModel> model_;
    std::array<QAction*, 12> actions_{};
    std::array<std::function<bool()>, 12> commands_{};
    std::function<bool()> confirmDelete_;
    QList<QMetaObject::Connection> modelConnections_;
    std::optional<Button> pendingClick_;
};

} // namespace ui

// DataSetNavigator: the record buttons and the data set's state they follow.
#include "ui/DataSetNavigator.h"

#include "access/DataSet.h"

#include <QAction>

#include <limits>
#include <utility>

namespace ui {

using dbaccess::DataSetState;

namespace {

struct ButtonLook {
    const char16_t* glyph;
    const char16_t* hint;   // the class library's hints
};

constexpr std::array<ButtonLook, 12> kLooks{{
    {u"|\u25C0", u"First record"},
    {u"\u25C0", u"Prior record"},
    {u"\u25B6", u"Next record"},
    {u"\u25B6|", u"Last record"},
    {u"+", u"Insert record"},
    {u"\u2212", u"Delete record"},
    {u"\u25B2", u"Edit record"},
    {u"\u2714", u"Post edit"},
    {u"\u2716", u"Cancel edit"},
    {u"\u21BB", u"Refresh data"},
    {u"?", u"Enter query"},
    {u"!", u"Execute query"},
}};

} // namespace

DataSetNavigator::DataSetNavigator(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        QAction* button = addAction(QString::fromUtf16(kLooks[i].glyph));
        button->setToolTip(QString::fromUtf16(kLooks[i].hint));
        const auto which = static_cast<Button>(i);
        connect(button, &QAction::triggered, this, [this, which] { click(which); });
        actions_[i] = button;
    }
    action(Button::EnterQuery)->setVisible(false);
    action(Button::ExecuteQuery)->setVisible(false);
    updateButtons();
}

void DataSetNavigator::setCommand(Button button, std::function<bool()> command) {
    commands_[static_cast<std::size_t>(button)] = std::move(command);
}

void DataSetNavigator::setModel(DataSetModel* model) {
    for (const QMetaObject::Connection& connection : std::as_const(modelConnections_))
        disconnect(connection);
    modelConnections_.clear();
    model_ = model;
    if (model_) {
        const auto update = [this] { updateButtons(); };
        modelConnections_ << connect(model_, &DataSetModel::currentRowChanged, this, update)
                          << connect(model_, &DataSetModel::dataSetStateChanged, this, update)
                          << connect(model_, &QAbstractItemModel::modelReset, this, update)
                          << connect(model_, &QAbstractItemModel::rowsInserted, this, update)
                          << connect(model_, &QAbstractItemModel::rowsRemoved, this, update)
                          << connect(model_, &DataSetModel::writingChanged, this, update)
                          << connect(model_, &DataSetModel::writeFinished, this, [this](bool written) {
                                 // A press whose write went to the worker counts once the server took it.
                                 const std::optional<Button> pressed = std::exchange(pendingClick_, std::nullopt);
                                 if (pressed && written)
                                     emit clicked(*pressed);
                             });
    }
    updateButtons();
}

void DataSetNavigator::setVisibleButtons(const QList<Button>& buttons) {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        actions_[i]->setVisible(buttons.contains(static_cast<Button>(i)));
}

bool DataSetNavigator::buttonVisible(Button button) const {
    return action(button)->isVisible();
}

bool DataSetNavigator::buttonEnabled(Button button) const {
    return action(button)->isEnabled();
}

void DataSetNavigator::click(Button button) {
    if (!buttonVisible(button) || !buttonEnabled(button) || !model_)
        return;
    const bool wasWriting = model_->writing();
    const bool done = perform(button);
    updateButtons();
    if (done)
        emit clicked(button);
    else if (!wasWriting && model_ && model_->writing())
        pendingClick_ = button;
}

bool DataSetNavigator::perform(Button button) {
    if (const auto& command = commands_[static_cast<std::size_t>(button)])
        return command();
    switch (button) {
    case Button::First:
        return model_->setCurrentRow(0);
    case Button::Prior:
        return model_->moveCurrentBy(-1) != 0;
    case Button::Next:
        return model_->moveCurrentBy(1) != 0;
    case Button::Last:
        return model_->moveCurrentBy(std::numeric_limits<int>::max()) != 0;
    case Button::Insert:
        return model_->insertRecord();
    case Button::Delete:
        if (confirmDelete_ && !confirmDelete_())
            return false;
        return model_->deleteRecord();
    case Button::Edit:
        return model_->editRecord();
    case Button::Post:
        return model_->post();
    case Button::Cancel:
        return model_->cancel();
    case Button::Refresh:
        return model_->refresh();
    case Button::EnterQuery:
        return model_->enterQueryByExample();
    case Button::ExecuteQuery:
        return model_->executeQueryByExample();
    }
    return false;
}

void DataSetNavigator::updateButtons() {
    const dbaccess::DataSet* data = model_ ? model_->dataSet() : nullptr;
    const bool active = data && data->isOpen();
    const DataSetState state = model_ ? model_->state() : DataSetState::Inactive;
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    // A record on its way to the server takes no other record command meanwhile.
    const bool modifiable = active && data->canModify() && !model_->readOnly() && !model_->writing();
    const int row = active ? model_->currentRow() : -1;
    const int rows = active ? model_->rowCount() : 0;
    const bool up = active && row > 0;
    const bool down = active && (row < rows - 1 || model_->canFetchMore(QModelIndex()));
    const auto enable = [this](Button button, bool on) { action(button)->setEnabled(on); };
    enable(Button::First, up);
    enable(Button::Prior, up);
    enable(Button::Next, down);
    enable(Button::Last, down);
    enable(Button::Insert, modifiable && !editing);
    enable(Button::Delete, modifiable && rows > 0);
    enable(Button::Edit, modifiable && !editing);
    enable(Button::Post, modifiable && editing);
    enable(Button::Cancel, active && data->canModify() && !model_->readOnly() && editing);
    enable(Button::Refresh, active && !editing);
    enable(Button::EnterQuery, active && !editing);
    enable(Button::ExecuteQuery, state == DataSetState::QueryByExample);
}

} // namespace ui

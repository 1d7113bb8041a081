// The navigator of a result grid: insert, delete, edit and refresh buttons, and the two query-by-example buttons.
#include "ui/DataNavigator.h"

#include "access/DataSet.h"
#include "ui/DataSetModel.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

namespace {

struct ButtonLook {
    DataNavigator::Button button;
    const char* name;
    const char* text;
    const char* hint;
};

constexpr ButtonLook kButtons[] = {
    {DataNavigator::Button::Insert, "nbInsert", "+", "Insert record"},
    {DataNavigator::Button::Delete, "nbDelete", "-", "Delete record"},
    {DataNavigator::Button::Edit, "nbEdit", "\u25B3", "Edit record"},
    {DataNavigator::Button::Refresh, "nbRefresh", "\u21BB", "Refresh data"},
    {DataNavigator::Button::EnterQuery, "nbEnterQuery", "?", "Enter query"},
    {DataNavigator::Button::ExecuteQuery, "nbExecuteQuery", "!", "Execute query"},
};

constexpr int kButtonWidth = 26;

} // namespace

DataNavigator::DataNavigator(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const ButtonLook& look : kButtons) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(look.name));
        b->setText(QString::fromUtf8(look.text));
        b->setToolTip(QString::fromLatin1(look.hint));
        b->setFixedWidth(kButtonWidth);
        b->setAutoRaise(false);
        row->addWidget(b);
        buttons_.insert(look.button, b);
        connect(b, &QToolButton::clicked, this, [this, button = look.button] { click(button); });
    }
    setQueryButtons(false);
}

void DataNavigator::setModel(DataSetModel* model) {
    model_ = model;
}

void DataNavigator::setAction(Button button, std::function<void()> action) {
    actions_.insert(button, std::move(action));
}

void DataNavigator::setQueryButtons(bool shown) {
    buttons_.value(Button::EnterQuery)->setVisible(shown);
    buttons_.value(Button::ExecuteQuery)->setVisible(shown);
    setFixedWidth(shown ? 156 : 104);
}

bool DataNavigator::queryButtons() const {
    return !buttons_.value(Button::EnterQuery)->isHidden();
}

void DataNavigator::click(Button button) {
    if (const auto action = actions_.value(button))
        action();
    else
        runDefault(button);
    emit clicked(button);
}

void DataNavigator::runDefault(Button button) {
    dbaccess::DataSet* dataSet = model_ ? model_->dataSet() : nullptr;
    if (!dataSet || !dataSet->isOpen())
        return;
    try {
        switch (button) {
        case Button::Insert: dataSet->insert(); break;
        case Button::Delete:
            if (!dataSet->isEmpty())
                dataSet->deleteRecord();
            break;
        case Button::Edit: dataSet->edit(); break;
        case Button::EnterQuery: dataSet->enterQueryByExample(); break;
        case Button::Refresh: dataSet->refresh(); break;
        case Button::ExecuteQuery: dataSet->executeQueryByExample(); break;
        }
    } catch (const dbaccess::OracleError& error) {
        emit errorOccurred(error);
    }
}

} // namespace ui

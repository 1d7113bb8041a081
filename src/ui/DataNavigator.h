// The navigator of a result grid: insert, delete, edit and refresh buttons, and the two query-by-example buttons.
#pragma once

#include "access/OracleError.h"
#include "ui/DataSetModel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace ui {


// Acts on the data set of `model`: Insert inserts a record, Delete deletes the current one,
// Edit starts editing it, Enter Query starts query by example. Refresh and Execute Query (which
// reopen the result) have no action of their own: the window gives them one with setAction, as
// it may for any button. After a button's action `clicked` tells which button it was.
class DataNavigator : public QWidget {
    Q_OBJECT

public:
    enum class Button { Insert, Delete, Edit, Refresh, EnterQuery, ExecuteQuery };

    explicit DataNavigator(QWidget* parent = nullptr);

    void setModel(DataSetModel* model);
    DataSetModel* model() const { return model_; }

    // Replaces a button's action.
    void setAction(Button button, std::function<void()> action);
    // The two query-by-example buttons show or not; the navigator is 104 or 156 pixels wide.
    void setQueryButtons(bool shown);
    bool queryButtons() const;
    QToolButton* button(Button button) const { return buttons_.value(button); }

    void click(Button button);

signals:
    void clicked(ui::DataNavigator::Button button);
    void errorOccurred(const dbaccess::OracleError& error);

private:
    void runDefault(Button button);

    QPointer<DataSetModel> model_;
    QHash<Button, QToolButton*> buttons_;
    QHash<Button, std::function<void()>> actions_;
};

} // namespace ui

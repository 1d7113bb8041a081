// DataSetNavigator: buttons that follow the data set's state, commands through the model's row handlers, the delete confirmation.
#include "GridFixture.h"
#include "UiTestSupport.h"

#include "ui/DataSetModel.h"
#include "ui/DataSetNavigator.h"

#include <QAction>

using namespace dbaccess;
using ui::DataSetModel;
using ui::DataSetNavigator;
using Button = ui::DataSetNavigator::Button;

class DataSetNavigatorTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        staff = openStaff();
        model.setDataSet(staff.get());
        navigator.setModel(&model);
        QObject::connect(&navigator, &DataSetNavigator::clicked, [this](Button b) { clicked << b; });
    }

    QList<Button> enabled() const {
        QList<Button> on;
        for (int b = 0; b <= static_cast<int>(Button::Refresh); ++b)
            if (navigator.buttonEnabled(static_cast<Button>(b)))
                on << static_cast<Button>(b);
        return on;
    }

    std::unique_ptr<DataSet> staff;
    DataSetModel model;
    DataSetNavigator navigator;
    QList<Button> clicked;
};

TEST_F(DataSetNavigatorTest, ButtonsFollowThePositionAndTheEditState) {
    EXPECT_EQ(enabled(), (QList<Button>{Button::Next, Button::Last, Button::Insert, Button::Delete, Button::Edit, Button::Refresh}));
    navigator.click(Button::Last);
    EXPECT_EQ(model.currentRow(), 4);
    EXPECT_EQ(enabled(), (QList<Button>{Button::First, Button::Prior, Button::Insert, Button::Delete, Button::Edit, Button::Refresh}));
    navigator.click(Button::Edit);
    EXPECT_EQ(enabled(), (QList<Button>{Button::First, Button::Prior, Button::Delete, Button::Post, Button::Cancel}));
    navigator.click(Button::Cancel);
    navigator.click(Button::First);
    EXPECT_EQ(model.currentRow(), 0);
    navigator.click(Button::Next);
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(clicked, (QList<Button>{Button::Last, Button::Edit, Button::Cancel, Button::First, Button::Next}));

    // A hidden or disabled button does nothing.
    navigator.setVisibleButtons({Button::Insert, Button::Post});
    navigator.click(Button::First);
    navigator.click(Button::Post);
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(clicked.size(), 5);

    staff->setReadOnly(true);
    model.setDataSet(nullptr);
    model.setDataSet(staff.get());
    EXPECT_FALSE(navigator.buttonEnabled(Button::Insert)) << "a read-only data set offers no changes";
}

TEST_F(DataSetNavigatorTest, CommandsRunTheRowHandlersAndDeleteAsksFirst) {
    QStringList events;
    model.setEvents({
        .afterInsert = [&] { events << "afterInsert"; },
        .afterEdit = {},
        .beforePost = [&] { events << "beforePost"; return !staff->field("NAME").isNull(); },
        .afterPost = [&] { events << "afterPost"; },
        .beforeDelete = {},
        .afterDelete = [&] { events << "afterDelete"; },
    });
    navigator.click(Button::Insert);
    navigator.click(Button::Post);   // refused: no name
    EXPECT_EQ(staff->state(), DataSetState::Insert);
    staff->setFieldValue("ID", 9);
    staff->setFieldValue("NAME", "NEW");
    navigator.click(Button::Post);
    EXPECT_EQ(clicked, QList<Button>{Button::Insert}) << "a press counts once the server took the post";
    ASSERT_TRUE(uitest::written(model));
    EXPECT_EQ(events, (QStringList{"afterInsert", "beforePost", "beforePost", "afterPost"}));
    EXPECT_EQ(clicked, (QList<Button>{Button::Insert, Button::Post}));

    bool answer = false;
    navigator.setDeleteConfirmation([&] { return answer; });
    navigator.click(Button::Delete);
    EXPECT_EQ(staff->recordCount(), 6);
    answer = true;
    navigator.click(Button::Delete);
    ASSERT_TRUE(uitest::written(model));
    EXPECT_EQ(staff->recordCount(), 5);
    EXPECT_EQ(events.last(), "afterDelete");

    run("insert into emp values (7, 10, 'LATE')");
    session->commit();
    navigator.click(Button::Refresh);
    ASSERT_TRUE(uitest::read(model));
    EXPECT_EQ(staff->recordCount(), 6);
}

TEST_F(DataSetNavigatorTest, QueryByExampleButtonsShowOnRequestAndAWindowCanTakeOverACommand) {
    EXPECT_FALSE(navigator.buttonVisible(Button::EnterQuery));
    EXPECT_FALSE(navigator.buttonVisible(Button::ExecuteQuery));
    navigator.setVisibleButtons({Button::Refresh, Button::EnterQuery, Button::ExecuteQuery});
    EXPECT_FALSE(navigator.buttonEnabled(Button::ExecuteQuery)) << "nothing typed to execute";
    navigator.click(Button::EnterQuery);
    EXPECT_EQ(model.state(), DataSetState::QueryByExample);
    EXPECT_TRUE(navigator.buttonEnabled(Button::ExecuteQuery));

    int reopened = 0;
    navigator.setCommand(Button::ExecuteQuery, [&reopened] { return ++reopened > 0; });
    navigator.click(Button::ExecuteQuery);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(model.state(), DataSetState::QueryByExample) << "the window's command ran instead";
    EXPECT_EQ(clicked.last(), Button::ExecuteQuery);
}

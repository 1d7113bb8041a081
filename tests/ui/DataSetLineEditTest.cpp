// DataSetLineEdit: the current record's field, typing that starts an edit, the text handed over at the post.
#include "GridFixture.h"
#include "UiTestSupport.h"

#include "ui/DataSetLineEdit.h"
#include "ui/DataSetModel.h"

#include <QKeyEvent>

using namespace dbaccess;
using ui::DataSetLineEdit;
using ui::DataSetModel;

class DataSetLineEditTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        staff = openStaff();
        model.setDataSet(staff.get());
        name.setSource(&model, "NAME");
        department.setSource(&model, "DEPTNO");
    }

    // Keys as the user types them: the selection is replaced.
    static void type(QLineEdit& edit, const QString& text, bool replace = true) {
        if (replace)
            edit.selectAll();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &press);
        }
    }

    std::unique_ptr<DataSet> staff;
    DataSetModel model;
    DataSetLineEdit name;
    DataSetLineEdit department;
};

TEST_F(DataSetLineEditTest, ShowsTheCurrentRecordAndHandsTypedTextOverAtThePost) {
    EXPECT_EQ(name.text(), "ADAMS");
    EXPECT_FALSE(name.isReadOnly());
    model.setCurrentRow(2);
    EXPECT_EQ(name.text(), "BLAKE");
    EXPECT_EQ(department.text(), "20");

    QString seenAtEdit;
    model.setEvents({.afterInsert = {}, .afterEdit = [&] { seenAtEdit = staff->field("NAME").asString(); },
                     .beforePost = {}, .afterPost = {}, .beforeDelete = {}, .afterDelete = {}});
    type(name, "BLACK");
    EXPECT_EQ(staff->state(), DataSetState::Edit);
    EXPECT_EQ(seenAtEdit, "BLAKE") << "the edit starts before the typed text reaches the record";
    EXPECT_EQ(name.text(), "BLACK");
    EXPECT_FALSE(model.post()) << "the post goes to the server from a worker";
    ASSERT_TRUE(uitest::written(model));
    EXPECT_EQ(staff->state(), DataSetState::Browse);
    EXPECT_EQ(staff->field("NAME").asString(), "BLACK");
    Query stored(*session);
    stored.setSqlText("select name from emp where id = 3");
    stored.execute();
    EXPECT_EQ(stored.field(0).asString(), "BLACK");

    // Text that is no value of the field refuses the post.
    type(department, "x");
    EXPECT_FALSE(model.post());
    EXPECT_EQ(staff->state(), DataSetState::Edit);
    model.cancel();
    EXPECT_EQ(department.text(), "20");

    // Escape gives the field's value back.
    type(name, "Q");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&name, &escape);
    EXPECT_EQ(name.text(), "BLACK");
}

TEST_F(DataSetLineEditTest, IsReadOnlyWithoutAChangeableDataSet) {
    DataSet readOnly(*session);
    readOnly.setSqlText("select * from emp order by id");
    readOnly.open();
    model.setDataSet(&readOnly);
    EXPECT_EQ(name.text(), "ADAMS");
    EXPECT_TRUE(name.isReadOnly());
    model.setDataSet(nullptr);
    EXPECT_TRUE(name.text().isEmpty());
}

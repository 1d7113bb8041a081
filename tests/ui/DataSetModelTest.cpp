// DataSetModel: incremental fetch of large queries, editing by ROWID, master-detail, fields shown by kind,
// column definitions and query by example.
#include "GridFixture.h"
#include "UiTestSupport.h"

#include "access/CachedUpdates.h"
#include "access/Query.h"
#include "ui/DataSetModel.h"
#include "ui/FieldText.h"
#include "ui/TThemedDBGrid.h"

#include <QScrollBar>

#include <atomic>
#include <chrono>
#include <thread>

using namespace dbaccess;
using ui::DataSetModel;
using ui::GridColumn;
using ui::TThemedDBGrid;

class DataSetModelTest : public GridFixture {
protected:
    QString cell(const QAbstractItemModel& model, int row, int column) {
        return model.data(model.index(row, column)).toString();
    }

    // The staff of createStaff(), editable by ROWID, open in a data set and shown by `model`.
    std::unique_ptr<DataSet> staffIn(DataSetModel& model, bool cached = false) {
        auto ds = openStaff(cached);
        model.setDataSet(ds.get());
        return ds;
    }
};

TEST_F(DataSetModelTest, LargeQuery_ShowsItsFirstPageWithoutFetchingTheRestAndScrollingFetchesMore) {
    auto ds = numbers(5, 100);   // 100 000 rows
    ds->open();
    TThemedDBGrid grid;
    grid.resize(500, 400);
    grid.setDataSet(ds.get());
    grid.show();
    QApplication::processEvents();

    const int firstPage = grid.dataModel()->rowCount();
    EXPECT_GE(firstPage, grid.visibleRowCount());
    EXPECT_LE(firstPage, 300);
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_EQ(cell(*grid.dataModel(), 0, 0), "0");
    EXPECT_EQ(grid.currentIndex().row(), 0);

    for (int i = 0; i < 3; ++i) {
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    const int scrolled = grid.dataModel()->rowCount();
    EXPECT_GT(scrolled, firstPage);
    EXPECT_LT(scrolled, 100000);
    EXPECT_EQ(cell(*grid.dataModel(), scrolled - 1, 0), QString::number(scrolled - 1));
}

TEST_F(DataSetModelTest, ScrollingWhileAnotherThreadHoldsTheSession_NeverWaitsAndFetchesOnceItIsFree) {
    auto ds = numbers(3, 100);   // 1 000 rows
    ds->open();
    DataSetModel model;
    model.setDataSet(ds.get());
    ASSERT_EQ(model.rowCount(), 100);

    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        const dbaccess::Session::Reservation reservation = session->reserve(QStringLiteral("other window"));
        holding = true;
        // Lets go by itself after a while, so that a fetch that waits fails the test instead of hanging it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
    });
    while (!holding)
        std::this_thread::yield();
    model.fetchMore(QModelIndex());   // would wait for the holder until it lets go
    EXPECT_EQ(model.rowCount(), 100) << "nothing is fetched while the session is held";
    release = true;
    holder.join();
    EXPECT_TRUE(uitest::waitUntil([&] { return model.rowCount() > 100; }));
    EXPECT_EQ(cell(model, model.rowCount() - 1, 0), QString::number(model.rowCount() - 1));
}

TEST_F(DataSetModelTest, EditByRowid_IsAppliedOnCommitAndCancelledOnRollback) {
    DataSetModel model;
    auto staff = staffIn(model, true);
    DataSet& ds = *staff;
    const int name = 2;
    ASSERT_EQ(model.headerData(name, Qt::Horizontal).toString(), "NAME");
    EXPECT_TRUE(model.flags(model.index(1, name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 3)) & Qt::ItemIsEditable) << "the ROWID is not edited";

    ASSERT_TRUE(model.setData(model.index(1, name), "BROWNING"));
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(model.state(), DataSetState::Edit);
    EXPECT_EQ(cell(model, 1, name), "BROWNING");
    EXPECT_TRUE(model.setCurrentRow(0));   // moving posts the row
    EXPECT_EQ(ds.recordStatus(1), RecordStatus::Modified);

    CachedUpdates::apply(*session, {&ds}, true);   // Commit
    auto other = logon("PLOM", "PLOM");
    Query check(*other);
    check.setSqlText("select name from emp where id = 2");
    check.execute();
    EXPECT_EQ(check.field(0).asString(), "BROWNING");

    ASSERT_TRUE(model.setData(model.index(2, name), "BLACK"));
    ASSERT_TRUE(model.post());
    CachedUpdates::cancel({&ds});   // Rollback
    session->rollback();
    EXPECT_EQ(cell(model, 2, name), "BLAKE");
    check.setSqlText("select name from emp where id = 3");
    check.execute();
    EXPECT_EQ(check.field(0).asString(), "BLAKE");
}

TEST_F(DataSetModelTest, RefusedChanges_ComeBackAsErrorsAndLeaveTheRowsAsTheyWere) {
    DataSetModel model;
    auto staff = staffIn(model);
    QList<OracleError> errors;
    QObject::connect(&model, &DataSetModel::errorOccurred, [&](const OracleError& e) { errors << e; });

    EXPECT_FALSE(model.setData(model.index(0, 0), "twelve"));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_TRUE(errors.takeFirst().message().contains("twelve"));
    EXPECT_EQ(model.state(), DataSetState::Browse);

    // The key of another row: the post at the move fails and the current row stays.
    ASSERT_TRUE(model.setData(model.index(0, 0), "2"));
    EXPECT_FALSE(model.setCurrentRow(3));
    ASSERT_TRUE(uitest::written(model));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(model.state(), DataSetState::Edit);
    EXPECT_TRUE(model.cancel());
    EXPECT_EQ(cell(model, 0, 0), "1");

    DataSet readOnly(*session);
    readOnly.setSqlText("select * from emp");
    readOnly.open();
    model.setDataSet(&readOnly);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable) << "a query without ROWID is read-only";
}

TEST_F(DataSetModelTest, MasterDetail_DetailRefetchesWhenTheMasterRowMoves) {
    createStaff();
    DataSet dept(*session);
    dept.setSqlText("select * from dept order by deptno");
    DataSet emp(*session);
    emp.setSqlText("select e.*, e.rowid from emp e where deptno = :deptno order by id");
    emp.setMaster(&dept, "DEPTNO");
    dept.open();
    emp.open();
    TThemedDBGrid master;
    TThemedDBGrid detail;
    master.setDataSet(&dept);
    detail.setDataSet(&emp);
    detail.setColumns({{"NAME", "Name"}});
    int resets = 0;
    QObject::connect(detail.dataModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_EQ(detail.dataModel()->rowCount(), 2);

    master.setCurrentIndex(master.dataModel()->index(1, 0));
    EXPECT_EQ(dept.recNo(), 2);
    ASSERT_TRUE(uitest::read(*detail.dataModel()));
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(detail.dataModel()->rowCount(), 3);
    EXPECT_EQ(cell(*detail.dataModel(), 0, 0), "BLAKE");
    EXPECT_EQ(detail.dataModel()->headerData(0, Qt::Horizontal).toString(), "Name");

    // Moving within the same master row fetches nothing again.
    master.setCurrentIndex(master.dataModel()->index(1, 1));
    EXPECT_EQ(resets, 1);
}

TEST_F(DataSetModelTest, Fields_AreShownByKind) {
    run("create table kinds (whole number(10), amount number(8,2), ratio number, born date, stamp date, "
        "text varchar2(10), memo long, pic blob)");
    Query insert(*session);
    insert.setSqlText("insert into kinds values (42, 12.5, 0.25, to_date('15.01.2020', 'DD.MM.YYYY'), "
                      "to_date('15.01.2020 10:30:05', 'DD.MM.YYYY HH24:MI:SS'), 'abc  ', "
                      "'first line' || chr(10) || 'second', :pic)");
    insert.declareVariable("pic", VariableType::Blob);
    insert.setVariable("pic", QByteArray("\x01\x02", 2));
    insert.execute();
    run("insert into kinds (whole) values (null)");
    DataSet ds(*session);
    ds.setSqlText("select k.*, rpad('x', 300, 'y') long_memo from kinds k order by whole");
    ds.open();
    DataSetModel model;
    model.setDataSet(&ds);
    model.setDateFormat("dd.MM.yyyy hh:mm:ss");

    const char* expected[] = {"42", "12.5", ".25", "15.01.2020", "15.01.2020 10:30:05", "abc", "first line second",
                              "(BLOB)"};
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(cell(model, 0, column), QString::fromUtf8(expected[column])) << column;
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(cell(model, 1, column), QString()) << "NULL shows as nothing, column " << column;
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, 5), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);

    model.setDateFormat("yyyy-MM-dd HH:mm");
    EXPECT_EQ(cell(model, 0, 4), "2020-01-15 10:30");
    EXPECT_EQ(model.data(model.index(0, 6), Qt::EditRole).toString(), "first line\nsecond") << "a memo edits in full";
}

TEST_F(DataSetModelTest, LongTextInACell_ShowsOnlyItsStart) {
    DataSet ds(*session);
    run("create table long_text (memo long)");
    Query insert(*session);
    insert.setSqlText("insert into long_text values (:m)");
    insert.declareVariable("m", VariableType::Long);
    insert.setVariable("m", QString(1000000, u'z'));
    insert.execute();
    ds.setSqlText("select memo from long_text");
    ds.open();
    DataSetModel model;
    model.setDataSet(&ds);
    const QString shown = cell(model, 0, 0);
    EXPECT_LE(shown.size(), ui::FieldText::memoPreview + 3);
    EXPECT_TRUE(shown.endsWith("..."));
}

TEST_F(DataSetModelTest, TypedText_BecomesAValueOfTheFieldsKind) {
    run("create table typed (id number(4), amount number(8,2), at date, r varchar2(10))");
    run("insert into typed values (1, 1, null, 'x')");
    session->commit();
    DataSet ds(*session);
    ds.setSqlText("select t.*, t.rowid from typed t");
    ds.setCachedUpdates(true);
    ds.open();
    DataSetModel model;
    model.setDataSet(&ds);
    model.setDateFormat("dd.MM.yyyy hh:mm:ss");
    ASSERT_TRUE(model.setData(model.index(0, 1), "3,75"));
    ASSERT_TRUE(model.setData(model.index(0, 2), "01.02.2021"));
    EXPECT_DOUBLE_EQ(ds.field("AMOUNT").value().toDouble(), 3.75);
    EXPECT_EQ(ds.field("AT").value().toDateTime(), QDateTime(QDate(2021, 2, 1), QTime(0, 0)));
    ASSERT_TRUE(model.setData(model.index(0, 2), "01.02.2021 13:14:15"));
    EXPECT_EQ(ds.field("AT").value().toDateTime(), QDateTime(QDate(2021, 2, 1), QTime(13, 14, 15)));
    EXPECT_FALSE(model.setData(model.index(0, 2), "31.02.2021"));
    ASSERT_TRUE(model.setData(model.index(0, 3), ""));
    EXPECT_TRUE(ds.field("R").isNull());
}

TEST_F(DataSetModelTest, ColumnDefinitions_ChooseOrderTitlesAndVisibilityAndSurviveAReopen) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select * from emp order by id");
    ds.open();
    DataSetModel model;
    model.setDataSet(&ds);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "NAME");

    GridColumn hidden{"DEPTNO", "Dept"};
    hidden.visible = false;
    model.setColumns({{"NAME", "Employee", 120}, {"ID", ""}, hidden, {"NO_SUCH", "Missing"}});
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Employee");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "ID");
    EXPECT_EQ(cell(model, 0, 0), "ADAMS");
    EXPECT_EQ(model.field(0, "DEPTNO").asInteger(), 10);
    EXPECT_EQ(cell(model, 0, 3), QString()) << "a column of an unknown field stays empty";

    ds.refresh();
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.columns()[0].width, 120);
    EXPECT_EQ(cell(model, 1, 0), "ALLEN");
}

TEST_F(DataSetModelTest, QueryByExample_TakesConditionsInItsOneRow) {
    DataSetModel model;
    auto staff = staffIn(model);
    DataSet& ds = *staff;
    ds.enterQueryByExample();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    ASSERT_TRUE(model.setData(model.index(0, 2), "B%"));
    EXPECT_EQ(cell(model, 0, 2), "B%");
    ds.executeQueryByExample();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 1, 2), "BROWN");
}

TEST_F(DataSetModelTest, DataSetGoingAway_LeavesAnEmptyModel) {
    auto ds = numbers(2, 10);
    ds->open();
    DataSetModel model;
    model.setDataSet(ds.get());
    EXPECT_EQ(model.rowCount(), 10);
    ds.reset();
    EXPECT_EQ(model.dataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(DataSetModelTest, RowEvents_RunAroundChangesMadeThroughTheModelAndBeforeHandlersCanRefuse) {
    DataSetModel model;
    auto staff = staffIn(model);
    QStringList events;
    bool allowPost = true;
    bool allowDelete = true;
    model.setEvents({
        .afterInsert = [&] { events << "afterInsert"; },
        .afterEdit = [&] { events << "afterEdit:" + staff->field("NAME").asString(); },
        .beforePost = [&] { events << "beforePost"; return allowPost; },
        .afterPost = [&] { events << "afterPost"; },
        .beforeDelete = [&] { events << "beforeDelete"; return allowDelete; },
        .afterDelete = [&] { events << "afterDelete"; },
    });
    const auto stored = [this](const QString& where) {
        Query q(*session);
        q.setSqlText("select count(*) from emp where " + where);
        q.execute();
        return q.field(0).asInteger();
    };

    // A typed cell starts the edit (the handler sees the old value); moving off the row posts it.
    ASSERT_TRUE(model.setData(model.index(0, 2), "ABEL"));
    EXPECT_FALSE(model.setCurrentRow(1)) << "the move waits for the post's answer";
    EXPECT_EQ(model.currentRow(), 0);
    ASSERT_TRUE(uitest::written(model));
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(events, (QStringList{"afterEdit:ADAMS", "beforePost", "afterPost"}));
    EXPECT_EQ(stored("name = 'ABEL'"), 1);

    // A refused post writes nothing and keeps the row being edited, also when moving off it.
    events.clear();
    allowPost = false;
    ASSERT_TRUE(model.setData(model.index(1, 2), "ALAN"));
    EXPECT_FALSE(model.post());
    EXPECT_FALSE(model.setCurrentRow(2));
    EXPECT_EQ(model.state(), DataSetState::Edit);
    EXPECT_EQ(stored("name = 'ALAN'"), 0);
    allowPost = true;
    EXPECT_FALSE(model.insertRecord()) << "insert posts the edited row first, and waits for it";
    ASSERT_TRUE(uitest::written(model));
    EXPECT_EQ(model.state(), DataSetState::Insert);
    EXPECT_EQ(events, (QStringList{"afterEdit:ALLEN", "beforePost", "beforePost", "beforePost", "afterPost", "afterInsert"}));
    EXPECT_TRUE(model.cancel());

    // Deletion: refused, then done.
    events.clear();
    allowDelete = false;
    EXPECT_FALSE(model.deleteRecord());
    allowDelete = true;
    EXPECT_FALSE(model.deleteRecord()) << "the deletion goes to the server from a worker";
    ASSERT_TRUE(uitest::written(model));
    EXPECT_EQ(events, (QStringList{"beforeDelete", "beforeDelete", "afterDelete"}));
    EXPECT_EQ(stored("1 = 1"), 4);

    // Editing an empty data set inserts.
    events.clear();
    DataSet none(*session);
    none.setSqlText("select e.*, e.rowid from emp e where 1 = 0");
    none.open();
    model.setDataSet(&none);
    EXPECT_TRUE(model.editRecord());
    EXPECT_EQ(model.state(), DataSetState::Insert);
    EXPECT_EQ(events, QStringList{"afterInsert"});
}

// What every grid offers besides the class library's: sorting by a column (menu and Ctrl+click), copying
// a block of cells with and without the column names or as CSV, the row count under the grid, Fetch all
// with Cancel while the event loop keeps turning, and the grid's text made off the window thread.
#include "GridFixture.h"
#include "UiTestSupport.h"

#include "access/DataSet.h"
#include "ui/GridSnapshot.h"
#include "ui/GridSort.h"
#include "ui/GridText.h"
#include "ui/TThemedDBGrid.h"

#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

using namespace dbaccess;
using ui::TThemedDBGrid;
using uitest::waitUntil;

class GridCommandsTest : public GridFixture {
protected:
    std::unique_ptr<TThemedDBGrid> gridOver(DataSet& ds) {
        auto grid = std::make_unique<TThemedDBGrid>();
        grid->resize(500, 300);
        grid->setDataSet(&ds);
        grid->show();
        QApplication::processEvents();
        return grid;
    }

    static QString rowStatus(TThemedDBGrid& grid) {
        const auto* label = grid.findChild<QLabel*>(QStringLiteral("lbRowCount"));
        return label ? label->text() : QStringLiteral("(no status line)");
    }

    static QStringList column(TThemedDBGrid& grid, int column) {
        QStringList cells;
        for (int row = 0; row < grid.dataModel()->rowCount(); ++row)
            cells << grid.dataModel()->index(row, column).data().toString();
        return cells;
    }

    static void key(TThemedDBGrid& grid, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&grid, &press);
    }

    // The clipboard's text once the grid has put it there.
    static QString copiedBy(TThemedDBGrid& grid, const std::function<void()>& copy) {
        QApplication::clipboard()->clear();
        bool copied = false;
        const auto connection = QObject::connect(&grid, &TThemedDBGrid::copied, [&] { copied = true; });
        copy();
        const bool arrived = waitUntil([&] { return copied; });
        QObject::disconnect(connection);
        return arrived ? QApplication::clipboard()->text() : QStringLiteral("(nothing copied)");
    }

    // 200,000 rows numbered from 0 in the order they come.
    std::unique_ptr<DataSet> twoHundredThousand() {
        auto ds = numbers(5, 100);
        run("create table halves (n number(1))");
        run("insert into halves values (0)");
        run("insert into halves values (1)");
        ds->setSqlText(QStringLiteral("select h.n * 100000 + d0.n * 10000 + d1.n * 1000 + d2.n * 100 + d3.n * 10 + d4.n as num "
                                      "from halves h, digits d0, digits d1, digits d2, digits d3, digits d4"));
        return ds;
    }
};

TEST(GridSortTest, OrdersNumbersDatesAndTextsWithNullsWhereOracleDoes) {
    const QVariant null;
    const QDateTime early(QDate(2020, 1, 1), QTime(0, 0)), late(QDate(2021, 6, 1), QTime(12, 0));
    const struct {
        std::vector<QVariant> keys;
        Qt::SortOrder order;
        std::vector<int> expected;
    } cases[] = {
        {{QVariant(10LL), null, QVariant(9LL), QVariant(2.5)}, Qt::AscendingOrder, {3, 2, 0, 1}},
        {{QVariant(10LL), null, QVariant(9LL), QVariant(2.5)}, Qt::DescendingOrder, {1, 0, 2, 3}},
        {{QVariant(late), QVariant(early), null}, Qt::AscendingOrder, {1, 0, 2}},
        // Binary order: capitals before small letters; equal keys keep their order.
        {{QVariant("b"), QVariant("B"), QVariant("a"), QVariant("b")}, Qt::AscendingOrder, {1, 2, 0, 3}},
        {{QVariant("b"), QVariant("B"), QVariant("a"), QVariant("b")}, Qt::DescendingOrder, {0, 3, 2, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::sortOrder(c.keys, c.order), c.expected) << c.keys.size() << " keys, order " << c.order;
}

TEST_F(GridCommandsTest, SortFetchesEveryRowFirstAndKeepsTheCurrentRecord) {
    auto ds = numbers(3, 50);
    ds->open();
    auto grid = gridOver(*ds);
    ds->setRecNo(8);   // the record of 7
    grid->sortRows(0, Qt::DescendingOrder);
    ASSERT_TRUE(waitUntil([&] { return grid->idle() && grid->dataModel()->sortColumn() == 0; }));
    ASSERT_EQ(grid->dataModel()->rowCount(), 1000);
    EXPECT_EQ(column(*grid, 0).mid(0, 3), (QStringList{"999", "998", "997"}));
    EXPECT_EQ(ds->field(0).asInteger(), 7) << "the same record stays current";
    EXPECT_EQ(grid->currentIndex().row(), ds->recNo() - 1);
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("1000 rows (all)"));

    // A new query shows its own order again.
    ds->refresh();
    EXPECT_EQ(grid->dataModel()->sortColumn(), -1);
    EXPECT_EQ(grid->dataModel()->index(0, 0).data().toString(), QStringLiteral("0"));
}

TEST_F(GridCommandsTest, CtrlClickOnATitleSortsAndThePlainClickKeepsItsMeaning) {
    auto ds = openStaff();
    auto grid = gridOver(*ds);
    int clicked = -1;
    QObject::connect(grid.get(), &TThemedDBGrid::titleClicked, [&](int at) { clicked = at; });
    QWidget* titles = grid->horizontalHeader()->viewport();
    const QPoint name(grid->horizontalHeader()->sectionViewportPosition(2) + grid->columnWidth(2) / 2, titles->height() / 2);
    auto click = [&](Qt::KeyboardModifiers modifiers) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(name), titles->mapToGlobal(QPointF(name)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(titles, &event);
        }
    };
    click(Qt::NoModifier);
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(grid->dataModel()->sortColumn(), -1) << "the plain click does not sort";

    clicked = -1;
    click(Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return grid->idle() && grid->dataModel()->sortColumn() == 2; }));
    EXPECT_EQ(clicked, -1) << "Ctrl+click is no title click";
    EXPECT_EQ(column(*grid, 2), (QStringList{"ADAMS", "ALLEN", "BLAKE", "BROWN", "CLARK"}));
    click(Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return grid->idle() && grid->dataModel()->sortOrder() == Qt::DescendingOrder; }));
    EXPECT_EQ(column(*grid, 2), (QStringList{"CLARK", "BROWN", "BLAKE", "ALLEN", "ADAMS"}));

    // The title row's menu sorts the column it was opened on.
    std::unique_ptr<QMenu> menu(grid->createTitleMenu(1, nullptr));
    menu->findChild<QAction*>(QStringLiteral("actSortAscending"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return grid->idle() && grid->dataModel()->sortColumn() == 1; }));
    EXPECT_EQ(column(*grid, 1), (QStringList{"10", "10", "20", "20", "20"}));
}

TEST_F(GridCommandsTest, CopiesABlockOfCellsWithAndWithoutNamesAndAsCsv) {
    run("create table notes (id number(3), note varchar2(30))");
    run("insert into notes values (1, 'plain')");
    run("insert into notes values (2, 'a, b and \"c\"')");
    run("insert into notes values (3, null)");
    DataSet ds(*session);
    ds.setSqlText("select id, note, rowid from notes order by id");
    ds.open();
    auto grid = gridOver(ds);
    auto select = [&](int top, int left, int bottom, int right) {
        grid->selectionModel()->select(QItemSelection(grid->dataModel()->index(top, left), grid->dataModel()->index(bottom, right)),
                                       QItemSelectionModel::ClearAndSelect);
    };
    select(0, 0, 2, 1);
    EXPECT_EQ(copiedBy(*grid, [&] { key(*grid, Qt::Key_C, Qt::ControlModifier); }),
              QStringLiteral("ID\tNOTE\n1\tplain\n2\ta, b and \"c\"\n3\t\n"));
    EXPECT_EQ(copiedBy(*grid, [&] { key(*grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }),
              QStringLiteral("1\tplain\n2\ta, b and \"c\"\n3\t\n"));
    std::unique_ptr<QMenu> menu(grid->createContextMenu(nullptr));
    EXPECT_EQ(copiedBy(*grid, [&] { menu->findChild<QAction*>(QStringLiteral("actCopyCsv"))->trigger(); }),
              QStringLiteral("ID,NOTE\r\n1,plain\r\n2,\"a, b and \"\"c\"\"\"\r\n3,\r\n"));

    // Whole rows (as the indicator column selects them): every column shown, in the order shown.
    grid->setColumnHidden(2, true);
    grid->horizontalHeader()->moveSection(1, 0);
    grid->selectionModel()->select(grid->dataModel()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(copiedBy(*grid, [&] { key(*grid, Qt::Key_C, Qt::ControlModifier); }), QStringLiteral("NOTE\tID\na, b and \"c\"\t2\n"));
}

TEST_F(GridCommandsTest, TheStatusLineSaysHowManyRowsAreFetchedAndWhetherMoreFollow) {
    DataSet closed(*session);
    auto grid = gridOver(closed);
    EXPECT_EQ(rowStatus(*grid), QString()) << "nothing open, nothing said";

    auto ds = numbers(3, 100);
    ds->open();
    grid->setDataSet(ds.get());
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("100 rows fetched"));
    grid->dataModel()->fetchMore(QModelIndex());
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("200 rows fetched"));
    std::unique_ptr<QMenu> menu(grid->createContextMenu(nullptr));
    menu->findChild<QAction*>(QStringLiteral("actFetchAll"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return grid->idle(); }));
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("1000 rows (all)"));

    ds->close();
    ds->setSqlText("select 1 from dual where 1 = 0");
    ds->open();
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("0 rows (all)"));
}

TEST_F(GridCommandsTest, FetchAllRunsOnAWorkerAndACancelKeepsEveryRowReadSoFar) {
    auto ds = twoHundredThousand();
    ds->open();
    auto grid = gridOver(*ds);

    // A timer counts the turns of the event loop that come while the fetch is under way.
    int turnsWhileFetching = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (grid->fetching())
            ++turnsWhileFetching;
    });
    turns.start(1);

    // Cancelled as soon as the first batch is in.
    bool cancelled = false;
    const auto cancelOnce = QObject::connect(grid->dataModel(), &QAbstractItemModel::rowsInserted, [&] {
        if (!cancelled && grid->fetching()) {
            cancelled = true;
            grid->findChild<QToolButton*>(QStringLiteral("btCancelFetch"))->click();
        }
    });
    key(*grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(grid->fetching()) << "the key only starts the fetch";
    ASSERT_TRUE(waitUntil([&] { return grid->idle(); }, 120000));
    QObject::disconnect(cancelOnce);
    EXPECT_TRUE(cancelled);
    const int afterCancel = grid->dataModel()->rowCount();
    EXPECT_LT(afterCancel, 200000);
    EXPECT_GT(afterCancel, 100);
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("%1 rows fetched").arg(afterCancel));
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_EQ(grid->currentIndex().row(), 0) << "a cancelled Ctrl+End does not move";

    // Fetched to the end, every row once and in order, and Ctrl+End lands on the last one.
    key(*grid, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return grid->idle(); }, 120000));
    turns.stop();
    ASSERT_EQ(grid->dataModel()->rowCount(), 200000);
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("200000 rows (all)"));
    int outOfPlace = 0;
    for (int row = 0; row < 200000; ++row)
        outOfPlace += ds->field(row, 0).asInteger() != row;
    EXPECT_EQ(outOfPlace, 0);
    EXPECT_EQ(ds->recNo(), 200000);
    EXPECT_EQ(grid->currentIndex().row(), 199999);
    EXPECT_GT(turnsWhileFetching, 0) << "the event loop turned while the rows came";
}

TEST_F(GridCommandsTest, TheTextOfEveryRowIsMadeOffTheWindowThreadAsTheSynchronousOne) {
    auto ds = numbers(3, 30);
    ds->open();
    auto grid = gridOver(*ds);
    QString text;
    bool done = false;
    grid->textOfAllRows([](const ui::GridSnapshot& rows) { return ui::gridText(rows, QStringLiteral(";")).join(u'\n'); },
                        [&](const QString& made) {
                            text = made;
                            done = true;
                        });
    EXPECT_FALSE(done) << "the rows still to come are fetched on a worker first";
    ASSERT_TRUE(waitUntil([&] { return done; }));
    DataSet again(*session);   // the same rows, read the old way
    again.setSqlText(ds->sqlText());
    again.open();
    ui::DataSetModel model;
    model.setDataSet(&again);
    EXPECT_EQ(text, ui::gridText(model, QStringLiteral(";")).join(u'\n'));
    EXPECT_EQ(text.count(u'\n'), 1001);
}

TEST_F(GridCommandsTest, AFetchOfADataSetTheGridLetsGoOfLosesNoRowAndAReopenEndsIt) {
    auto ds = twoHundredThousand();
    ds->open();
    auto grid = gridOver(*ds);

    // Let go of while the rows come, and shown again without a new query: the rows read so far
    // join the data set at the end of the fetch, in order and without a gap.
    grid->fetchAll();
    ASSERT_TRUE(waitUntil([&] { return grid->dataModel()->rowCount() > 100; }));
    grid->setDataSet(nullptr);
    EXPECT_FALSE(grid->fetching());
    ASSERT_TRUE(waitUntil([&] { return grid->idle(); }, 120000));
    grid->setDataSet(ds.get());
    const int kept = grid->dataModel()->rowCount();
    EXPECT_LT(kept, 200000);
    EXPECT_TRUE(ds->canFetchMore()) << "the cursor is the data set's again";
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("%1 rows fetched").arg(kept));
    grid->dataModel()->fetchMore(QModelIndex());
    int outOfPlace = 0;
    for (int row = 0; row < ds->recordCount(); ++row)
        outOfPlace += ds->field(row, 0).asInteger() != row;
    EXPECT_EQ(outOfPlace, 0);

    // Let go of and opened again meanwhile (as a window does on its worker): the new rows only.
    grid->fetchAll();
    ASSERT_TRUE(waitUntil([&] { return grid->dataModel()->rowCount() > kept + 100; }));
    grid->setDataSet(nullptr);
    ds->open();
    ASSERT_TRUE(waitUntil([&] { return grid->idle(); }, 120000));
    grid->setDataSet(ds.get());
    EXPECT_EQ(ds->recordCount(), 100);
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_EQ(rowStatus(*grid), QStringLiteral("100 rows fetched"));
}

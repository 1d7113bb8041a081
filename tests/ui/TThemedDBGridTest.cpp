// TThemedDBGrid: wheel steps, the pending edit the wheel cancels, width write-back, title mouse state,
// the indicator images of the two declarations, and the current row shared with the data set.
#include "GridFixture.h"
#include "UiTestSupport.h"

#include "access/DataSet.h"
#include "ui/ThemedGridHeader.h"
#include "ui/TThemedDBGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QMouseEvent>
#include <QWheelEvent>

using namespace dbaccess;
using ui::GridDeclaration;
using ui::TThemedDBGrid;

// Builds on GridFixture's data sets and session. The helpers send mouse and wheel events straight
// to the grid's widgets.
class TThemedDBGridTest : public GridFixture {
protected:
    // A shown grid over 1000 numbered rows.
    std::unique_ptr<TThemedDBGrid> gridOver(DataSet& ds, GridDeclaration declared = GridDeclaration::Themed) {
        // A null parent makes the grid a top-level window; the returned unique_ptr owns it.
        auto grid = std::make_unique<TThemedDBGrid>(nullptr, declared);
        grid->resize(400, 300);
        grid->setDataSet(&ds);
        grid->show();
        // Pending events run here, so the shown grid is laid out before tests count its visible
        // rows.
        QApplication::processEvents();
        return grid;
    }

    static void turnWheel(TThemedDBGrid& grid, int notches, Qt::KeyboardModifiers modifiers) {
        const QPointF at(20, 20);
        // Each notch is 120 units of angle delta, so -3 notches send -360, which means down.
        QWheelEvent event(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
    }

    static void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // A release reports no button held. A move names no button as its cause, while a press
        // names the given button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    static QPoint titleCentre(TThemedDBGrid& grid, int column) {
        QHeaderView* titles = grid.horizontalHeader();
        // The midpoint of a column's title, in the header viewport's coordinates, which is where
        // the header takes its mouse events.
        return QPoint(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
    }
};

TEST_F(TThemedDBGridTest, Wheel_MovesTwoRowsOneWithShiftAndAPageWithCtrl) {
    auto ds = numbers(3, 50);
    ds->open();
    auto grid = gridOver(*ds);
    // A page is one less than the visible rows. It must exceed 2 so that a page step is told apart
    // from the 2-row and 1-row steps.
    const int page = grid->visibleRowCount() - 1;
    ASSERT_GT(page, 2);
    const struct {
        int notches;   // negative: down, towards later rows
        Qt::KeyboardModifiers modifiers;
        // The expected change of recNo. Positive means later rows.
        int moved;
    } cases[] = {
        {-1, Qt::NoModifier, 2},
        {-1, Qt::ShiftModifier, 1},
        {-1, Qt::ControlModifier, page},
        {-1, Qt::ControlModifier | Qt::ShiftModifier, page},
        {-1, Qt::ControlModifier | Qt::AltModifier, page},
        {-3, Qt::NoModifier, 6},
        {1, Qt::NoModifier, -2},
        {1, Qt::ShiftModifier, -1},
        {1, Qt::ControlModifier, -page},
        {1, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {1, Qt::ControlModifier | Qt::AltModifier, -2},
    };
    for (const auto& c : cases) {
        // Every case starts from record 101, well away from both ends of the data.
        ds->setRecNo(101);
        turnWheel(*grid, c.notches, c.modifiers);
        EXPECT_EQ(ds->recNo() - 101, c.moved) << c.notches << " notches, modifiers " << c.modifiers.toInt();
        // The grid's row is 0-based and recNo is 1-based, so the grid must follow the data set to
        // recNo - 1.
        EXPECT_EQ(grid->currentIndex().row(), ds->recNo() - 1);
    }

    // Past the fetched rows the wheel fetches more; at the first row it does not move.
    ds->first();
    // At the first record the wheel up has nowhere to go.
    turnWheel(*grid, 1, Qt::NoModifier);
    EXPECT_EQ(ds->recNo(), 1);
    const int fetched = ds->recordCount();
    ds->setRecNo(fetched);
    turnWheel(*grid, -1, Qt::NoModifier);
    // The wheel goes two records past the fetched count, which it can only do after fetching more
    // rows.
    EXPECT_EQ(ds->recNo(), fetched + 2);
}

TEST_F(TThemedDBGridTest, Wheel_CancelsTheRowBeingEditedBeforeMoving) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select e.*, e.rowid from emp e order by id");
    ds.open();
    auto grid = gridOver(ds);
    // Changing column 2 of row 0 through the model puts the data set into Edit.
    ASSERT_TRUE(grid->dataModel()->setData(grid->dataModel()->index(0, 2), "CHANGED"));
    ASSERT_EQ(ds.state(), DataSetState::Edit);
    // The wheel first cancels the edit, then moves from record 1 to 3. Row 0's name goes back to
    // its stored value.
    turnWheel(*grid, -1, Qt::NoModifier);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.field(0, 2).asString(), "ADAMS");

    // Text typed into an open cell editor is given up as well.
    const QModelIndex name = grid->dataModel()->index(2, 2);
    // Editing a cell opens a line edit that takes the focus. The QPointer turns null if the grid
    // deletes that editor.
    grid->setCurrentIndex(name);
    grid->edit(name);
    QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_FALSE(editor.isNull());
    editor->setText("TYPED");
    // Going up two rows from record 3 ends at record 1, and the typed text must never reach row 2.
    turnWheel(*grid, 1, Qt::NoModifier);
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.field(2, 2).asString(), "BLAKE");
}

TEST_F(TThemedDBGridTest, ResizingOneColumn_WritesOnlyItsWidthIntoTheDefinitions) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select * from emp order by id");
    ds.open();
    auto grid = gridOver(ds);
    // Each definition holds a field, a title and an optional width. DEPTNO has no width, so its
    // definition stays at 0.
    grid->setColumns({{"ID", "Id", 40}, {"DEPTNO", "Dept"}, {"NAME", "Name", 90}});
    int single = 0;
    int whole = 0;
    // The two counters tell a single-width notice apart from a rebuild of all the definitions.
    QObject::connect(grid->dataModel(), &ui::DataSetModel::columnWidthChanged, [&] { ++single; });
    QObject::connect(grid->dataModel(), &ui::DataSetModel::columnsChanged, [&] { ++whole; });
    EXPECT_EQ(grid->columnWidth(0), 40);
    EXPECT_EQ(grid->columnWidth(2), 90);

    // Resizing header section 2 should write back that width alone.
    grid->horizontalHeader()->resizeSection(2, 150);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(whole, 0);
    const QList<ui::GridColumn>& columns = grid->dataModel()->columns();
    EXPECT_EQ(columns[0].width, 40);
    EXPECT_EQ(columns[1].width, 0) << "a column left alone keeps its definition";
    EXPECT_EQ(columns[2].width, 150);

    // Widths stay with the definitions when the rows are read again.
    ds.refresh();
    EXPECT_EQ(grid->columnWidth(2), 150);
}

TEST_F(TThemedDBGridTest, DefaultColumns_KeepTheirWidthsAcrossANewQueryOfTheSameFields) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select * from emp order by id");
    ds.open();
    auto grid = gridOver(ds);
    // Column 1 has no width of its own here; the resize writes one into the default definitions.
    grid->horizontalHeader()->resizeSection(1, 77);
    ds.setSqlText("select * from emp where deptno = 20");
    // Reopening with the same fields must keep the width rather than build fresh default columns.
    ds.open();
    EXPECT_EQ(grid->columnWidth(1), 77);
    EXPECT_EQ(grid->dataModel()->columns()[1].width, 77);
}

TEST_F(TThemedDBGridTest, TitleCell_IsHotUnderTheMouseAndPressedUntilTheButtonIsReleased) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select * from emp order by id");
    ds.open();
    auto grid = gridOver(ds);
    // -1 means no hot title. cell() reports (-1, -1) until the mouse is over the grid.
    EXPECT_EQ(grid->paintInfo().MouseInCol, -1);
    EXPECT_EQ(grid->cell(), QPoint(-1, -1));
    EXPECT_TRUE(grid->AllowTitleClick());
    QWidget* titles = grid->horizontalHeader()->viewport();

    mouse(titles, QEvent::MouseMove, titleCentre(*grid, 1));
    EXPECT_EQ(grid->paintInfo().MouseInCol, 2) << "grid columns count the indicator column";
    mouse(titles, QEvent::MouseMove, titleCentre(*grid, 1) + QPoint(1, 0));
    EXPECT_EQ(grid->paintInfo().MouseInCol, 2) << "moving inside the cell keeps it hot";

    mouse(titles, QEvent::MouseButtonPress, titleCentre(*grid, 1));
    EXPECT_TRUE(grid->paintInfo().ColPressed);
    EXPECT_EQ(grid->paintInfo().ColPressedIdx, 2);
    // While a title is pressed, no title counts as hot.
    EXPECT_EQ(grid->paintInfo().MouseInCol, -1);

    // Released over another cell (the header holds the mouse while its button is down): nothing
    // stays pressed and the grid forgets the cell.
    mouse(titles, QEvent::MouseButtonRelease, titleCentre(*grid, 2));
    EXPECT_EQ(grid->paintInfo().ColPressedIdx, -1);
    EXPECT_EQ(grid->cell(), QPoint(-1, -1));
    EXPECT_FALSE(grid->paintInfo().ColSizing);

    // A click on a title is the title click, and leaves no pressed cell.
    int clicked = -1;
    QObject::connect(grid.get(), &TThemedDBGrid::titleClicked, [&](int column) { clicked = column; });
    mouse(titles, QEvent::MouseButtonPress, titleCentre(*grid, 0));
    mouse(titles, QEvent::MouseButtonRelease, titleCentre(*grid, 0));
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(grid->paintInfo().ColPressed);
    EXPECT_EQ(grid->paintInfo().ColPressedIdx, -1);

    // A press on a column border starts sizing, not a pressed title.
    const QPoint border(grid->horizontalHeader()->sectionViewportPosition(0) + grid->columnWidth(0) - 1,
                        grid->horizontalHeader()->height() / 2);
    mouse(titles, QEvent::MouseButtonPress, border);
    EXPECT_TRUE(grid->paintInfo().ColSizing);
    EXPECT_FALSE(grid->paintInfo().ColPressed);
    mouse(titles, QEvent::MouseButtonRelease, border);
    EXPECT_FALSE(grid->paintInfo().ColSizing);

    // Over the data cells no title is hot; leaving the grid forgets the cell.
    mouse(titles, QEvent::MouseMove, titleCentre(*grid, 2));
    // Header section 2 is grid column 3, because the indicator column counts.
    EXPECT_EQ(grid->paintInfo().MouseInCol, 3);
    mouse(grid->viewport(), QEvent::MouseMove, QPoint(5, 5));
    EXPECT_EQ(grid->paintInfo().MouseInCol, -1);
    // The viewport's top-left data cell is cell (1, 1), with the title row and the indicator
    // column both counted.
    EXPECT_EQ(grid->cell(), QPoint(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(grid.get(), &leave);
    EXPECT_EQ(grid->cell(), QPoint(-1, -1));
}

TEST_F(TThemedDBGridTest, GridWithoutIndicator_CountsColumnsFromZero) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select * from emp order by id");
    ds.open();
    auto grid = gridOver(ds);
    // With the indicator hidden, the events that follow reach the new layout.
    grid->setShowIndicator(false);
    QApplication::processEvents();
    mouse(grid->horizontalHeader()->viewport(), QEvent::MouseMove, titleCentre(*grid, 1));
    // Without the indicator, header section 1 is grid column 1.
    EXPECT_EQ(grid->paintInfo().MouseInCol, 1);
}

TEST_F(TThemedDBGridTest, PlainDataGridDeclaration_HasNoPressedTitlesAndNoSymbolImages) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select * from emp order by id");
    ds.open();
    auto themed = gridOver(ds);
    auto plain = gridOver(ds, GridDeclaration::PlainDataGrid);
    EXPECT_TRUE(themed->hasIndicatorImages());
    EXPECT_FALSE(plain->hasIndicatorImages());
    EXPECT_FALSE(plain->AllowTitleClick());
    // The plain declaration starts from 0 where the themed one starts from -1.
    EXPECT_EQ(plain->paintInfo().MouseInCol, 0);
    EXPECT_EQ(plain->paintInfo().ColPressedIdx, 0);
    EXPECT_EQ(plain->cell(), QPoint(0, 0));

    QWidget* titles = plain->horizontalHeader()->viewport();
    // The plain grid allows no title click, so the press leaves no title pressed.
    mouse(titles, QEvent::MouseButtonPress, titleCentre(*plain, 1));
    EXPECT_FALSE(plain->paintInfo().ColPressed);
    mouse(titles, QEvent::MouseButtonRelease, titleCentre(*plain, 1));
    mouse(titles, QEvent::MouseMove, titleCentre(*plain, 2));
    EXPECT_EQ(plain->paintInfo().MouseInCol, 3) << "the plain grid has hot titles too";

    // Both draw their cells without complaint, the plain one without images.
    EXPECT_FALSE(themed->grab().isNull());
    EXPECT_FALSE(plain->grab().isNull());
}

TEST_F(TThemedDBGridTest, CurrentRow_IsTheDataSetsCurrentRecordBothWays) {
    auto ds = numbers(2, 100);
    ds->open();
    auto grid = gridOver(*ds);
    QList<int> announced;
    // Each current-row change the grid announces is recorded, in order.
    QObject::connect(grid.get(), &TThemedDBGrid::currentRowChanged, [&](int row) { announced << row; });

    // Grid row 5 is record 6.
    grid->setCurrentIndex(grid->dataModel()->index(5, 0));
    EXPECT_EQ(ds->recNo(), 6);
    // Moving the data set moves the grid. The grid announces row 5 and then row 6.
    ds->next();
    EXPECT_EQ(grid->currentIndex().row(), 6);
    EXPECT_EQ(grid->currentRow(), 6);
    EXPECT_EQ(announced, QList<int>({5, 6}));
    EXPECT_EQ(grid->dataModel()->field(grid->currentRow(), 0).asInteger(), 6);
}

TEST_F(TThemedDBGridTest, EscapeWithoutAnOpenEditor_CancelsTheRowBeingEdited) {
    createStaff();
    DataSet ds(*session);
    ds.setSqlText("select e.*, e.rowid from emp e order by id");
    // With cached updates, a cancelled edit must also leave nothing queued to write.
    ds.setCachedUpdates(true);
    ds.open();
    auto grid = gridOver(ds);
    ASSERT_TRUE(grid->dataModel()->setData(grid->dataModel()->index(0, 2), "CHANGED"));
    // No cell editor is open, so Escape goes to the grid itself and cancels the row edit.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &escape);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.field(0, 2).asString(), "ADAMS");
    EXPECT_FALSE(ds.updatesPending());
}

TEST_F(TThemedDBGridTest, RecordKeys_InsertAppendAtTheEndAndDeleteOnlyWhenConfirmed) {
    auto opened = openStaff();
    DataSet& staff = *opened;
    auto grid = gridOver(staff);
    // Sends a key press straight to the grid.
    const auto press = [&grid](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(grid.get(), &event);
    };

    // The test expects Insert to leave the new row at grid row 0.
    press(Qt::Key_Insert);
    EXPECT_EQ(staff.state(), DataSetState::Insert);
    EXPECT_EQ(grid->currentRow(), 0);
    grid->dataModel()->cancel();

    // Down on the last row adds a row at the end; elsewhere it only moves.
    grid->dataModel()->setCurrentRow(3);
    press(Qt::Key_Down);
    EXPECT_EQ(staff.state(), DataSetState::Browse);
    EXPECT_EQ(grid->currentRow(), 4);
    press(Qt::Key_Down);
    EXPECT_EQ(staff.state(), DataSetState::Insert);
    EXPECT_EQ(grid->currentRow(), 5);
    grid->dataModel()->cancel();

    // Ctrl+Delete asks; without anyone to ask it deletes nothing.
    grid->dataModel()->setCurrentRow(0);
    // With no confirmation callback set, Ctrl+Delete deletes nothing.
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(staff.recordCount(), 5);
    int asked = 0;
    bool answer = false;
    // The callback counts its calls and returns answer, so the next press is refused and the one
    // after that is approved.
    grid->setDeleteConfirmation([&] { ++asked; return answer; });
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(staff.recordCount(), 5);
    answer = true;
    press(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(uitest::written(*grid->dataModel()));
    // The callback was asked twice, once refused and once approved. Only the approved press
    // removed row 0, after which the current record is ALLEN.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(staff.recordCount(), 4);
    EXPECT_EQ(staff.field("NAME").asString(), "ALLEN");

    // Read-only makes Insert do nothing, so the data set stays in Browse.
    grid->setReadOnly(true);
    press(Qt::Key_Insert);
    EXPECT_EQ(staff.state(), DataSetState::Browse) << "a read-only grid changes nothing";
}

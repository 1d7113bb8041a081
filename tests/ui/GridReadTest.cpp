// A grid's refresh, query by example and a detail's reopen read on the model's worker while the window thread goes on; two grids over one data set keep what is typed while one of them writes.
#include "../shell/SessionHold.h"
#include "GridFixture.h"
#include "UiTestSupport.h"

#include "ui/DataSetModel.h"
#include "ui/TThemedDBGrid.h"

#include <QToolButton>

#include <functional>
#include <optional>

using namespace dbaccess;
using ui::DataSetModel;
using ui::TThemedDBGrid;

namespace {

class GridReadTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        createStaff();
        run("insert into dept values (30, 'SALES 2')");
        run("insert into emp values (6, 30, 'DAVIS')");
        // The rows pass the gate only while it is open: a shut gate makes a query that runs until
        // it is broken, as a long one would.
        run("create package gate is shut number := 0; function pass(x number) return number; end;");
        run("create package body gate is function pass(x number) return number is begin "
            "while shut = 1 loop null; end loop; return x; end; end;");
        session->commit();
    }

    void setGate(bool shut) { run(QStringLiteral("begin gate.shut := %1; end;").arg(shut ? 1 : 0)); }

    static QStringList names(const DataSet& data) {
        QStringList out;
        for (int row = 0; row < data.recordCount(); ++row)
            out << data.field(row, data.fieldIndex(QStringLiteral("NAME"))).asString();
        return out;
    }

    static int lastError(const std::optional<OracleError>& error) { return error ? error->code() : 0; }
};

// The departments and their staff behind the gate, linked as master and detail.
struct Linked {
    explicit Linked(Session& session) : dept(session), staff(session) {
        dept.setSqlText("select * from dept order by deptno");
        staff.setSqlText("select e.*, e.rowid from emp e where gate.pass(deptno) = deptno order by id");
        staff.setMaster(&dept, QStringLiteral("DEPTNO"), QStringLiteral("DEPTNO"));
    }
    DataSet dept;
    DataSet staff;
};

// What makes a grid read its rows again, and the rows it then shows.
struct ReadCase {
    const char* what;
    std::function<void(DataSetModel& master, DataSetModel& detail)> prepare;
    std::function<void(DataSetModel& master, DataSetModel& detail)> act;
    QStringList rows;
};

// Each kind of read: while the query runs the window thread turns, the grid shows busy and keeps
// its old rows (which take no typing), the grid's Cancel breaks the query with ORA-01013 shown as
// an error, and once the query can end the new rows come.
TEST_F(GridReadTest, TheWindowThreadGoesOnWhileAGridReadsAndCancelBreaksTheQuery) {
    const QString name = QStringLiteral("NAME");
    const std::vector<ReadCase> cases = {
        {"refreshing a grid", [](DataSetModel&, DataSetModel&) {},
         [](DataSetModel&, DataSetModel& detail) { detail.refresh(); }, {"BLAKE", "BROWN", "CLARK", "LATE"}},
        {"executing a query by example",
         [](DataSetModel&, DataSetModel& detail) {
             ASSERT_TRUE(detail.enterQueryByExample());
             const int column = detail.dataSet()->fieldIndex(QStringLiteral("NAME"));
             ASSERT_TRUE(detail.setData(detail.index(0, column), QStringLiteral("B%")));
         },
         [](DataSetModel&, DataSetModel& detail) { detail.executeQueryByExample(); }, {"BLAKE", "BROWN"}},
        {"leaving a query by example", [](DataSetModel&, DataSetModel& detail) { ASSERT_TRUE(detail.enterQueryByExample()); },
         [](DataSetModel&, DataSetModel& detail) { detail.cancel(); }, {"BLAKE", "BROWN", "CLARK", "LATE"}},
        {"moving the master",
         [](DataSetModel& master, DataSetModel& detail) {
             ASSERT_TRUE(master.setCurrentRow(0));
             ASSERT_TRUE(uitest::waitUntil([&] { return !detail.reading(); }, 60000));
         },
         [](DataSetModel& master, DataSetModel&) { master.setCurrentRow(2); }, {"DAVIS"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Linked linked(*session);
        DataSet& dept = linked.dept;
        DataSet& staff = linked.staff;
        TThemedDBGrid masterGrid;
        TThemedDBGrid grid;
        std::optional<OracleError> error;
        QObject::connect(grid.dataModel(), &DataSetModel::errorOccurred, [&error](const OracleError& e) { error = e; });
        setGate(false);
        run("delete from emp where id = 7");
        dept.open();
        dept.setRecNo(2);
        staff.open();
        masterGrid.setDataSet(&dept);
        grid.setDataSet(&staff);
        DataSetModel& master = *masterGrid.dataModel();
        DataSetModel& rows = *grid.dataModel();
        c.prepare(master, rows);
        run("insert into emp values (7, 20, 'LATE')");
        const QStringList before = names(staff);
        auto* cancel = grid.findChild<QToolButton*>(QStringLiteral("btCancelFetch"));
        ASSERT_NE(cancel, nullptr);

        setGate(true);
        {
            BlockWatch watch(*session);
            watch.step(QString::fromLatin1(c.what));
            c.act(master, rows);
            busywatch::turn(300);
            busywatch::expectNotBlocked(watch);
            EXPECT_TRUE(rows.reading());
            EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::BusyCursor);
            EXPECT_EQ(names(staff), before) << "the old rows stay until the new ones come";
            EXPECT_FALSE(rows.flags(rows.index(0, staff.fieldIndex(name))) & Qt::ItemIsEditable);
            EXPECT_FALSE(rows.setFieldText(name, QStringLiteral("TYPED")));
            EXPECT_FALSE(cancel->isHidden());
            EXPECT_TRUE(cancel->isEnabled());
            cancel->click();
            ASSERT_TRUE(uitest::waitUntil([&] { return !rows.reading(); }, 60000));
            busywatch::expectNotBlocked(watch);
        }
        EXPECT_EQ(lastError(error), 1013) << "Cancel breaks the query, and the break shows";
        EXPECT_NE(grid.viewport()->cursor().shape(), Qt::BusyCursor);

        // The query can end now: the same command brings the new rows.
        setGate(false);
        error.reset();
        if (!staff.isOpen())
            staff.open();
        if (!dept.isOpen())
            dept.open();
        c.prepare(master, rows);
        c.act(master, rows);
        ASSERT_TRUE(uitest::waitUntil([&] { return !rows.reading(); }, 60000));
        EXPECT_FALSE(error.has_value()) << (error ? error->message().toStdString() : std::string());
        EXPECT_EQ(names(staff), c.rows);
        EXPECT_EQ(staff.state(), DataSetState::Browse);
    }
}

// Moves of the master that follow each other faster than the detail's rows come end with the
// detail of the last master row, a move back to the row whose rows are shown included.
TEST_F(GridReadTest, AQuickSeriesOfMasterMovesEndsWithTheDetailOfTheLastRow) {
    Linked linked(*session);
    DataSet& dept = linked.dept;
    DataSet& staff = linked.staff;
    dept.open();
    staff.open();
    TThemedDBGrid masterGrid;
    TThemedDBGrid grid;
    masterGrid.setDataSet(&dept);
    grid.setDataSet(&staff);
    DataSetModel& master = *masterGrid.dataModel();
    DataSetModel& rows = *grid.dataModel();
    const QStringList ofTen = names(staff);
    ASSERT_EQ(ofTen, QStringList({"ADAMS", "ALLEN"}));

    const std::vector<std::pair<std::vector<int>, QStringList>> series = {
        {{1, 2, 1}, {"BLAKE", "BROWN", "CLARK"}},
        {{2, 0}, {"ADAMS", "ALLEN"}},
        {{1, 0}, {"ADAMS", "ALLEN"}},
        {{2, 1, 2}, {"DAVIS"}},
    };
    for (const auto& [moves, shown] : series) {
        for (int row : moves)
            master.setCurrentRow(row);
        ASSERT_TRUE(uitest::waitUntil([&] { return !rows.reading(); }, 60000));
        EXPECT_EQ(names(staff), shown) << "after moving to row " << moves.back();
        EXPECT_EQ(dept.recNo(), moves.back() + 1);
    }
}

// Two grids over one data set: while one grid's post waits for the session, the other takes no
// typing into the record on its way and its move waits for the post; what its editors held when
// the post began goes with the post, so nothing typed is lost and nothing written is stale.
TEST_F(GridReadTest, TwoGridsOverOneDataSetLoseNothingTypedWhileOneWrites) {
    DataSet staff(*session);
    staff.setSqlText("select e.*, e.rowid from emp e order by id");
    staff.open();
    TThemedDBGrid first;
    TThemedDBGrid second;
    first.setDataSet(&staff);
    second.setDataSet(&staff);
    DataSetModel& one = *first.dataModel();
    DataSetModel& two = *second.dataModel();
    const QString name = QStringLiteral("NAME");
    // An editor of the second grid still holds text when the first grid posts.
    QString held = QStringLiteral("40");
    QObject::connect(&two, &DataSetModel::updatingRecord, [&] {
        if (!held.isEmpty())
            two.setFieldText(QStringLiteral("DEPTNO"), std::exchange(held, QString()));
    });
    const auto stored = [&](int id) {
        auto read = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        Query q(*read);
        q.setSqlText(QStringLiteral("select name || '/' || deptno from emp where id = %1").arg(id));
        q.execute();
        return q.field(0).asString();
    };

    ASSERT_TRUE(one.setFieldText(name, QStringLiteral("FIRST")));
    {
        SessionHold hold(*session, QStringLiteral("Other window"));
        EXPECT_FALSE(one.post()) << "the post waits for the session on the worker";
        EXPECT_TRUE(two.writing()) << "every view knows the record is on its way";
        EXPECT_EQ(second.viewport()->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(two.setFieldText(name, QStringLiteral("SECOND"))) << "typing into a record on its way would be lost";
        EXPECT_FALSE(two.flags(two.index(0, staff.fieldIndex(name))) & Qt::ItemIsEditable);
        EXPECT_FALSE(two.post());
        EXPECT_FALSE(two.setCurrentRow(1)) << "the move waits for the post";
        EXPECT_EQ(staff.field(name).asString(), "FIRST");
        hold.release();
    }
    ASSERT_TRUE(uitest::written(one));
    ASSERT_TRUE(uitest::written(two));
    EXPECT_EQ(stored(1), "FIRST/40") << "the second grid's editor handed its text to the post";
    EXPECT_EQ(staff.state(), DataSetState::Browse);
    EXPECT_EQ(staff.recNo(), 2) << "the second grid's move followed the post";

    // Now the second grid edits and writes; the first waits for it alike.
    ASSERT_TRUE(two.setFieldText(name, QStringLiteral("SECOND")));
    {
        SessionHold hold(*session, QStringLiteral("Other window"));
        EXPECT_FALSE(two.post());
        EXPECT_FALSE(one.setFieldText(name, QStringLiteral("LOST")));
        EXPECT_FALSE(one.deleteRecord());
        hold.release();
    }
    ASSERT_TRUE(uitest::written(two));
    EXPECT_EQ(stored(2), "SECOND/10");
    ASSERT_TRUE(one.setFieldText(name, QStringLiteral("AFTER")));
    one.post();
    ASSERT_TRUE(uitest::written(one));
    EXPECT_EQ(stored(2), "AFTER/10");
}

} // namespace

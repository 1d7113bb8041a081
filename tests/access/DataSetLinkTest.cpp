// DataSet master-detail links and query by example.
#include "PlomSessionTest.h"

#include "access/DataSet.h"
#include "access/DataSetListener.h"

using namespace dbaccess;

class DataSetLinkTest : public PlomSessionTest {
protected:
    void SetUp() override {
        PlomSessionTest::SetUp();
        if (IsSkipped())
            return;
        run("create table dept (deptno number(4) primary key, dname varchar2(20))");
        run("create table emp (id number(6) primary key, deptno number(4), name varchar2(20))");
        run("insert into dept values (10, 'SALES')");
        run("insert into dept values (20, 'RESEARCH')");
        run("insert into dept values (30, 'EMPTY')");
        const char* employees[] = {"1, 10, 'ADAMS'", "2, 10, 'ALLEN'", "3, 20, 'BLAKE'", "4, 20, 'BROWN'",
                                   "5, 20, 'CLARK'"};
        for (const char* row : employees)
            run(QStringLiteral("insert into emp values (%1)").arg(QLatin1String(row)));
        session->commit();
        master = std::make_unique<DataSet>(*session);
        master->setSqlText("select * from dept order by deptno");
        detail = std::make_unique<DataSet>(*session);
    }

    QStringList names(DataSet& ds) {
        QStringList out;
        ds.fetchAll();
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.field(row, ds.fieldIndex("NAME")).asString();
        return out;
    }

    std::unique_ptr<DataSet> master;
    std::unique_ptr<DataSet> detail;
};

TEST_P(DataSetLinkTest, Detail_FollowsTheMastersCurrentRecordThroughItsVariables) {
    detail->setSqlText("select e.*, e.rowid from emp e where deptno = :DEPTNO order by id");
    detail->declareVariable("DEPTNO", VariableType::Integer);
    detail->setMaster(master.get(), "DEPTNO");
    master->open();
    detail->open();
    EXPECT_EQ(names(*detail), QStringList({"ADAMS", "ALLEN"}));

    master->next();
    EXPECT_EQ(names(*detail), QStringList({"BLAKE", "BROWN", "CLARK"}));
    EXPECT_EQ(detail->getVariable("DEPTNO").toLongLong(), 20);
    master->next();
    EXPECT_TRUE(detail->isOpen());
    EXPECT_TRUE(detail->isEmpty());

    // Closing the master closes the detail; opening it again brings the detail back.
    master->close();
    EXPECT_FALSE(detail->isOpen());
    master->open();
    EXPECT_EQ(names(*detail), QStringList({"ADAMS", "ALLEN"}));
}

TEST_P(DataSetLinkTest, DetailFields_AddTheConditionToTheDetailQuery) {
    detail->setSqlText("select * from emp order by id");
    detail->setMaster(master.get(), "DEPTNO", "DEPTNO");
    master->open();
    detail->open();
    EXPECT_EQ(names(*detail), QStringList({"ADAMS", "ALLEN"}));
    master->setRecNo(2);
    EXPECT_EQ(names(*detail), QStringList({"BLAKE", "BROWN", "CLARK"}));
    EXPECT_TRUE(detail->variableNames().isEmpty()) << "the link's variables stay its own";
}

TEST_P(DataSetLinkTest, ClosedDetail_StaysClosedWhenTheMasterMoves) {
    struct Opens : DataSetListener {
        int resets = 0;
        void dataSetReset(DataSet&) override { ++resets; }
    } opens;
    detail->setSqlText("select * from emp where deptno = :deptno");
    detail->setMaster(master.get(), "DEPTNO");
    detail->addListener(&opens);
    master->open();
    master->next();
    EXPECT_FALSE(detail->isOpen());
    EXPECT_EQ(opens.resets, 0);
    detail->removeListener(&opens);
}

TEST_P(DataSetLinkTest, CachedChangesOfADetail_SurviveTheMasterMovingAwayAndBack) {
    detail->setSqlText("select e.*, e.rowid from emp e where deptno = :DEPTNO order by id");
    detail->setCachedUpdates(true);
    detail->setMaster(master.get(), "DEPTNO");
    master->open();
    detail->open();
    detail->edit();
    detail->setFieldValue("NAME", "ABEL");
    detail->post();
    detail->next();
    detail->deleteRecord();   // ALLEN

    master->next();
    EXPECT_EQ(names(*detail), QStringList({"BLAKE", "BROWN", "CLARK"}));
    EXPECT_TRUE(detail->updatesPending());
    master->prior();
    EXPECT_EQ(names(*detail), QStringList({"ABEL"}));
    EXPECT_EQ(detail->recordStatus(0), RecordStatus::Modified);

    master->next();
    detail->applyUpdates(true);
    DataSet check(*session);
    check.setSqlText("select name from emp where deptno = 10 order by id");
    check.open();
    EXPECT_EQ(names(check), QStringList({"ABEL"}));
}

TEST_P(DataSetLinkTest, QueryByExample_NarrowsTheRowsByTheTypedConditions) {
    DataSet ds(*session);
    ds.setSqlText("select e.*, e.rowid from emp e where deptno is not null order by id");
    ds.open();
    ds.enterQueryByExample();
    EXPECT_EQ(ds.state(), DataSetState::QueryByExample);
    EXPECT_EQ(ds.recordCount(), 1);
    ds.setFieldValue("NAME", "B%");
    ds.setFieldValue("ID", "> 3");
    EXPECT_EQ(ds.field("NAME").asString(), "B%");
    ds.executeQueryByExample();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(names(ds), QStringList({"BROWN"}));

    // Cancelling a new entry keeps the conditions in force.
    ds.enterQueryByExample();
    EXPECT_EQ(ds.field("NAME").asString(), "B%");
    ds.setFieldValue("NAME", "ADAMS");
    ds.cancel();
    EXPECT_EQ(names(ds), QStringList({"BROWN"}));

    // A plain value compares by "=", converted by the server like typed text.
    ds.enterQueryByExample();
    ds.setFieldValue("NAME", "");
    ds.setFieldValue("ID", "");
    ds.setFieldValue("DEPTNO", "10");
    ds.executeQueryByExample();
    EXPECT_EQ(names(ds), QStringList({"ADAMS", "ALLEN"}));

    ds.clearQueryByExample();
    ds.refresh();
    EXPECT_EQ(names(ds).size(), 5);
}

TEST_P(DataSetLinkTest, QueryByExample_BindsEveryValueAndAppliesToTheResultAsItIs) {
    DataSet ds(*session);
    ds.setSqlText("select e.id, e.name, e.id * 10 tens, e.rowid from emp e order by id");
    ds.open();
    const auto narrowed = [&](const QString& field, const QString& condition) {
        ds.enterQueryByExample();
        for (const QString& name : {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("TENS")})
            ds.setFieldValue(name, name == field ? condition : QString());
        ds.executeQueryByExample();
        return names(ds);
    };
    EXPECT_EQ(narrowed("TENS", ">= 40"), QStringList({"BROWN", "CLARK"})) << "a computed column";
    EXPECT_EQ(narrowed("ID", "<> 1"), QStringList({"ALLEN", "BLAKE", "BROWN", "CLARK"}));
    EXPECT_EQ(narrowed("NAME", "=ADAMS"), QStringList({"ADAMS"}));
    EXPECT_EQ(narrowed("NAME", "_LLEN"), QStringList({"ALLEN"}));
    EXPECT_EQ(narrowed("NAME", "x' or '1'='1"), QStringList()) << "a value never becomes statement text";
    EXPECT_EQ(narrowed("NAME", "IS NOT NULL").size(), 5);
    EXPECT_EQ(narrowed("NAME", "is null").size(), 0);

    // The rows found can still be edited by their ROWID.
    narrowed("NAME", "BLAKE");
    ds.setCachedUpdates(true);
    ds.edit();
    ds.setFieldValue("NAME", "BLACK");
    ds.post();
    ds.applyUpdates(true);
    DataSet check(*session);
    check.setSqlText("select name from emp where id = 3");
    check.open();
    EXPECT_EQ(check.field(0).asString(), "BLACK");
}

TEST_P(DataSetLinkTest, QueryByExample_WithATypingErrorFailsWithTheServersError) {
    DataSet ds(*session);
    ds.setSqlText("select * from emp");
    ds.open();
    ds.enterQueryByExample();
    ds.setFieldValue("ID", "> > 1");
    EXPECT_NE(errorOf([&] { ds.executeQueryByExample(); }).code(), 0);
    EXPECT_FALSE(ds.isOpen());
}

KALVENDO_ON_EVERY_BACKEND(DataSetLinkTest);

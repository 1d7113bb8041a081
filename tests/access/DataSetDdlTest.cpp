// A data set part-way through its rows while the same session changes the table's structure, on every back end.
#include "PlomSessionTest.h"

#include "access/DataSet.h"

using namespace dbaccess;

class DataSetDdlTest : public PlomSessionTest {
protected:
    void SetUp() override {
        PlomSessionTest::SetUp();
        if (IsSkipped())
            return;
        createTable("t", "n number");
        for (int i = 1; i <= 50; ++i)
            run(QStringLiteral("insert into t values (%1)").arg(i));
        session->commit();
    }
};
KALVENDO_ON_EVERY_BACKEND(DataSetDdlTest);

TEST_P(DataSetDdlTest, DdlWhileQueryHasRowsPending_RunsAndTheDataSetKeepsItsRows) {
    const char* ddl[] = {"alter table t add (extra varchar2(10))", "create index t_n on t (n)", "truncate table t"};
    for (const char* statement : ddl) {
        SCOPED_TRACE(statement);
        DataSet ds(*session);
        ds.setSqlText("select n from t order by n");
        ds.setReadBuffer(10);
        ds.open();
        ASSERT_EQ(ds.recordCount(), 10);
        ASSERT_TRUE(ds.canFetchMore());

        EXPECT_NO_THROW(run(QString::fromLatin1(statement)));

        ds.fetchAll();
        EXPECT_EQ(ds.recordCount(), 50);
        ds.last();
        EXPECT_EQ(ds.field(0).asInteger(), 50);
        ds.close();
        run("drop table t");
        SetUp();
    }
}

// DataSet editing by ROWID: cached updates applied and cancelled, commit on post, row locks, inserts,
// deletes and record refresh.
#include "PlomSessionTest.h"

#include "access/CachedUpdates.h"
#include "access/DataSet.h"
#include "access/Query.h"

using namespace dbaccess;

class DataSetEditingTest : public PlomSessionTest {
protected:
    void SetUp() override {
        PlomSessionTest::SetUp();
        if (IsSkipped())
            return;
        run("create table emp (id number(6) primary key, name varchar2(20) not null, salary number(8,2), "
            "note varchar2(20) default 'new')");
        for (const char* row : {"1, 'ADAMS', 100, 'a'", "2, 'BLAKE', 200, 'b'", "3, 'CLARK', 300, 'c'"})
            run(QStringLiteral("insert into emp values (%1)").arg(QLatin1String(row)));
        session->commit();
    }

    std::unique_ptr<DataSet> employees(Session& on, bool cached) {
        auto ds = std::make_unique<DataSet>(on);
        ds->setSqlText("select e.*, e.rowid from plom.emp e order by id");
        ds->setCachedUpdates(cached);
        ds->open();
        return ds;
    }

    // What a session of its own reads, after the session under test committed or not.
    QStringList namesInTable() {
        auto other = logon("PLOM", "PLOM");
        Query q(*other);
        q.setSqlText("select name from emp order by id");
        q.execute();
        QStringList names;
        for (; !q.eof(); q.next())
            names << q.field(0).asString();
        return names;
    }

    QString nameOf(DataSet& ds, int row) { return ds.field(row, ds.fieldIndex("NAME")).asString(); }
};

TEST_P(DataSetEditingTest, CachedEdit_IsWrittenOnlyWhenAppliedWithCommit) {
    auto ds = employees(*session, true);
    ds->setRecNo(2);
    ds->edit();
    ds->setFieldValue("NAME", "BROWN");
    ds->post();
    EXPECT_EQ(ds->recordStatus(1), RecordStatus::Modified);
    EXPECT_TRUE(ds->updatesPending());
    // Other sessions of the embedded database see uncommitted rows, so this shows nothing was written.
    EXPECT_EQ(namesInTable(), QStringList({"ADAMS", "BLAKE", "CLARK"}));

    CachedUpdates::apply(*session, {ds.get()}, true);
    EXPECT_FALSE(ds->updatesPending());
    EXPECT_EQ(ds->recordStatus(1), RecordStatus::Unmodified);
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(namesInTable(), QStringList({"ADAMS", "BROWN", "CLARK"}));
}

TEST_P(DataSetEditingTest, CancelledUpdates_ShowTheRowsAsReadAndWriteNothing) {
    auto ds = employees(*session, true);
    ds->edit();
    ds->setFieldValue("NAME", "ALLEN");
    ds->post();
    ds->setRecNo(3);
    ds->deleteRecord();
    ds->insert();
    ds->setFieldValue("ID", 9);
    ds->setFieldValue("NAME", "NEW");
    ds->post();
    EXPECT_EQ(ds->recordCount(), 3);

    CachedUpdates::cancel({ds.get()});
    session->rollback();
    EXPECT_FALSE(ds->updatesPending());
    ds->fetchAll();
    ASSERT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(nameOf(*ds, 0), "ADAMS");
    EXPECT_EQ(nameOf(*ds, 2), "CLARK");
    EXPECT_EQ(namesInTable(), QStringList({"ADAMS", "BLAKE", "CLARK"}));
}

// The values as read stay apart from the edited ones while more rows come in, so that a cancel
// shows them again.
TEST_P(DataSetEditingTest, CachedEditsBeforeMoreRowsAreFetched_KeepTheValuesAsReadForCancel) {
    DataSet ds(*session);
    ds.setSqlText("select e.*, e.rowid from plom.emp e order by id");
    ds.setCachedUpdates(true);
    ds.setReadBuffer(1);
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    for (const char* name : {"ALLEN", "AMOS"}) {
        ds.edit();
        ds.setFieldValue("NAME", name);
        ds.post();
    }
    ds.fetchAll();
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(nameOf(ds, 0), "AMOS");
    EXPECT_EQ(nameOf(ds, 1), "BLAKE");
    EXPECT_EQ(ds.recordStatus(0), RecordStatus::Modified);

    ds.cancelUpdates();
    EXPECT_FALSE(ds.updatesPending());
    EXPECT_EQ(nameOf(ds, 0), "ADAMS");
    EXPECT_EQ(nameOf(ds, 1), "BLAKE");
    EXPECT_EQ(nameOf(ds, 2), "CLARK");
}

TEST_P(DataSetEditingTest, CachedInsertAndDelete_AreAppliedAndTheNewRecordGetsItsRowid) {
    auto ds = employees(*session, true);
    ds->deleteRecord();   // ADAMS
    ds->insert();
    ds->setFieldValue("ID", 4);
    ds->setFieldValue("NAME", "DAVIS");
    ds->post();
    EXPECT_EQ(ds->recordStatus(ds->recNo() - 1), RecordStatus::Inserted);
    EXPECT_TRUE(ds->field("ROWID").isNull());

    ds->applyUpdates(true);
    EXPECT_FALSE(ds->field("ROWID").asRowid().isEmpty());
    EXPECT_EQ(namesInTable(), QStringList({"BLAKE", "CLARK", "DAVIS"}));
}

TEST_P(DataSetEditingTest, ApplyOfSeveralDataSets_UndoesEverythingWhenOneFailsAndKeepsTheCache) {
    auto first = employees(*session, true);
    auto second = employees(*session, true);
    first->edit();
    first->setFieldValue("NAME", "ABEL");
    first->post();
    second->setRecNo(2);
    second->edit();
    second->setFieldValue("ID", 3);   // the key of CLARK
    second->post();

    const OracleError error = errorOf([&] { CachedUpdates::apply(*session, {first.get(), second.get()}, true); });
    EXPECT_EQ(error.code(), 1);
    EXPECT_TRUE(first->updatesPending());
    EXPECT_TRUE(second->updatesPending());
    session->rollback();
    EXPECT_EQ(namesInTable(), QStringList({"ADAMS", "BLAKE", "CLARK"}));

    second->cancelUpdates();
    CachedUpdates::apply(*session, {first.get(), second.get()}, true);
    EXPECT_EQ(namesInTable(), QStringList({"ABEL", "BLAKE", "CLARK"}));
}

TEST_P(DataSetEditingTest, PostWithoutCachedUpdates_WritesAtOnceAndCommitsOnlyWithCommitOnPost) {
    auto ds = employees(*session, false);
    EXPECT_TRUE(ds->commitOnPost());
    ds->edit();
    ds->setFieldValue("SALARY", 150.5);
    ds->post();
    EXPECT_FALSE(session->inTransaction());
    EXPECT_DOUBLE_EQ(ds->field("SALARY").asFloat(), 150.5);

    ds->setCommitOnPost(false);
    ds->next();
    ds->edit();
    ds->setFieldValue("NAME", "BLACK");
    ds->post();
    EXPECT_TRUE(session->inTransaction());
    session->rollback();
    EXPECT_EQ(namesInTable(), QStringList({"ADAMS", "BLAKE", "CLARK"}));
}

TEST_P(DataSetEditingTest, QueryOfAnotherTable_WritesToThatTable) {
    run("create table dept (id number(6) primary key, name varchar2(20))");
    run("insert into dept values (1, 'SALES')");
    session->commit();
    auto ds = employees(*session, false);
    ds->edit();
    ds->setFieldValue("NAME", "ALLEN");
    ds->post();
    // The same data set, given a query of another table, writes its records there.
    ds->setSqlText("select d.*, d.rowid from plom.dept d");
    ds->open();
    ds->edit();
    ds->setFieldValue("NAME", "RESEARCH");
    ds->post();
    EXPECT_EQ(namesInTable(), QStringList({"ALLEN", "BLAKE", "CLARK"}));
    Query q(*session);
    q.setSqlText("select name from dept");
    q.execute();
    EXPECT_EQ(q.field(0).asString(), "RESEARCH");
}

TEST_P(DataSetEditingTest, FailedPost_KeepsTheRecordInEditState) {
    auto ds = employees(*session, false);
    ds->edit();
    ds->setFieldValue("NAME", QVariant());
    EXPECT_EQ(errorOf([&] { ds->post(); }).code(), 1407);
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    ds->cancel();
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(ds->field("NAME").asString(), "ADAMS");
}

TEST_P(DataSetEditingTest, ImmediateLocking_RefusesARowAnotherSessionHolds) {
    auto mine = employees(*session, true);
    mine->edit();   // locks ADAMS
    auto otherSession = logon("PLOM", "PLOM");
    auto theirs = employees(*otherSession, true);
    EXPECT_EQ(errorOf([&] { theirs->edit(); }).code(), 54);
    EXPECT_EQ(theirs->state(), DataSetState::Browse);

    theirs->setLockingMode(LockingMode::None);
    theirs->edit();
    EXPECT_EQ(theirs->state(), DataSetState::Edit);
    theirs->cancel();
    mine->cancel();
    session->rollback();
}

TEST_P(DataSetEditingTest, InsertWithoutCachedUpdates_LeavesOutNullFieldsAndRefreshShowsTheDefaults) {
    auto ds = employees(*session, false);
    ds->setRefreshAfterPost(true);
    ds->insert();
    ds->setFieldValue("ID", 7);
    ds->setFieldValue("NAME", "GREEN");
    ds->post();
    EXPECT_EQ(ds->field("NOTE").asString(), "new");
    EXPECT_FALSE(ds->field("ROWID").asRowid().isEmpty());
    EXPECT_FALSE(session->inTransaction());
}

TEST_P(DataSetEditingTest, RefreshRecord_ReadsTheRowAgainAndDropsARowThatIsGone) {
    auto ds = employees(*session, false);
    auto other = logon("PLOM", "PLOM");
    Query change(*other);
    change.setSqlText("update emp set name = 'ALBERT' where id = 1");
    change.execute();
    other->commit();
    ds->refreshRecord();
    EXPECT_EQ(ds->field("NAME").asString(), "ALBERT");
    EXPECT_EQ(ds->recordCount(), 3);

    change.setSqlText("delete from emp where id = 1");
    change.execute();
    other->commit();
    ds->refreshRecord();
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_EQ(ds->field("NAME").asString(), "BLAKE");
}

TEST_P(DataSetEditingTest, QueryWithoutRowid_CannotBeEdited) {
    DataSet ds(*session);
    ds.setSqlText("select * from emp");
    ds.open();
    EXPECT_FALSE(ds.canModify());
    const OracleError error = errorOf([&] { ds.edit(); });
    EXPECT_EQ(error.code(), 0);
    EXPECT_TRUE(error.message().contains("ROWID"));
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

TEST_P(DataSetEditingTest, MovingWhileEditing_PostsTheRecord) {
    auto ds = employees(*session, true);
    ds->edit();
    ds->setFieldValue("NAME", "ALLEN");
    EXPECT_EQ(ds->field("NAME").asString(), "ALLEN");
    EXPECT_EQ(nameOf(*ds, 0), "ALLEN") << "a grid reads the typed value of the current row";
    ds->next();
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(ds->recordStatus(0), RecordStatus::Modified);
}

TEST_P(DataSetEditingTest, LongText_IsWrittenBackInFullAndReadAgain) {
    run("create table statements (id number primary key, cont long)");
    run("insert into statements values (1, 'select 1 from dual')");
    session->commit();
    DataSet ds(*session);
    ds.setSqlText("select s.*, s.rowid from statements s");
    ds.open();
    const QString text = QStringLiteral("begin\n  null;\nend;\n") + QString(100000, u'x');
    ds.edit();
    ds.setFieldValue("CONT", text);
    ds.post();
    ds.refreshRecord();
    EXPECT_EQ(ds.field("CONT").asMemo(), text);
    EXPECT_FALSE(session->inTransaction());
}

KALVENDO_ON_EVERY_BACKEND(DataSetEditingTest);

// DataSet: incremental fetch, navigation, describe of seeded columns, trimmed strings, non-query open,
// on every back end.
#include "PlomSessionTest.h"

#include "access/DataSet.h"
#include "access/Query.h"

using namespace dbaccess;

class DataSetTest : public PlomSessionTest {
protected:
    // 10 000 rows numbered 0..9999 from a ten-row table, without inserting them one by one.
    void makeTenThousandRows() {
        createTable("digits", "n number(1)");
        for (int i = 0; i < 10; ++i)
            run(QStringLiteral("insert into digits values (%1)").arg(i));
        ds = std::make_unique<DataSet>(*session);
        ds->setSql({"select a.n * 1000 + b.n * 100 + c.n * 10 + d.n as num",
                    "  from digits a, digits b, digits c, digits d",
                    " order by 1"});
    }

    std::unique_ptr<DataSet> ds;
};
KALVENDO_ON_EVERY_BACKEND(DataSetTest);

TEST_P(DataSetTest, Open_FetchesOnlyTheReadBufferAndMoreOnRequest) {
    makeTenThousandRows();
    ds->setReadBuffer(25);
    ds->open();
    EXPECT_EQ(ds->recordCount(), 25);
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_EQ(ds->fetchMore(100), 100);
    EXPECT_EQ(ds->recordCount(), 125);
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_TRUE(ds->canFetchMore());

    ds->fetchAll();
    EXPECT_EQ(ds->recordCount(), 10000);
    EXPECT_FALSE(ds->canFetchMore());
    EXPECT_EQ(ds->fetchMore(10), 0);
}

TEST_P(DataSetTest, NextPastTheFetchedRows_FetchesTheFollowingOnes) {
    makeTenThousandRows();
    ds->setReadBuffer(10);
    ds->open();
    for (int i = 0; i < 30; ++i)
        ds->next();
    EXPECT_EQ(ds->recNo(), 31);
    EXPECT_EQ(ds->field("NUM").asInteger(), 30);
    EXPECT_LT(ds->recordCount(), 10000);
}

// The records keep their values where they were read: fetching more rows and moving leave every
// record read before as it was, and a view taken before the fetches still reads its value.
TEST_P(DataSetTest, FetchingMore_LeavesTheRecordsReadBeforeAsTheyWere) {
    makeTenThousandRows();
    ds->setSql({"select a.n * 1000 + b.n * 100 + c.n * 10 + d.n as num,",
                "       'R' || (a.n * 1000 + b.n * 100 + c.n * 10 + d.n) as label",
                "  from digits a, digits b, digits c, digits d",
                " order by 1"});
    ds->setReadBuffer(7);
    ds->open();
    const FieldView firstLabel = ds->fieldView(0, 1);
    const Field firstCopy = ds->field(0, 1);
    const auto expectRows = [this](int upTo) {
        for (int row = 0; row < upTo; ++row) {
            ASSERT_EQ(ds->field(row, 0).asInteger(), row);
            ASSERT_EQ(ds->fieldView(row, 1).asString(), QStringLiteral("R%1").arg(row)) << row;
        }
    };
    for (int step : {1, 5, 13, 100, 1000}) {
        ds->fetchMore(step);
        ds->moveBy(step);
        expectRows(ds->recordCount());
    }
    ds->fetchAll();
    EXPECT_EQ(ds->recordCount(), 10000);
    expectRows(10000);
    EXPECT_EQ(firstLabel.asString(), QStringLiteral("R0"));
    EXPECT_EQ(firstCopy.asString(), QStringLiteral("R0"));
}

TEST_P(DataSetTest, QueryAllRecords_FetchesEveryRowAtOpen) {
    makeTenThousandRows();
    ds->setQueryAllRecords(true);
    ds->open();
    EXPECT_EQ(ds->recordCount(), 10000);
    EXPECT_FALSE(ds->canFetchMore());
}

TEST_P(DataSetTest, Navigation_FollowsBofAndEofRules) {
    createTable("three", "n number");
    for (int i = 1; i <= 3; ++i)
        run(QStringLiteral("insert into three values (%1)").arg(i));
    DataSet d(*session);
    d.setSqlText("select n from three order by n");
    d.open();
    EXPECT_TRUE(d.bof());
    EXPECT_FALSE(d.eof());
    EXPECT_EQ(d.field(0).asInteger(), 1);

    d.next();
    d.next();
    EXPECT_EQ(d.recNo(), 3);
    EXPECT_FALSE(d.eof());
    d.next();
    EXPECT_TRUE(d.eof());
    EXPECT_EQ(d.field(0).asInteger(), 3);

    d.prior();
    EXPECT_EQ(d.field(0).asInteger(), 2);
    EXPECT_FALSE(d.eof());
    d.first();
    EXPECT_TRUE(d.bof());
    d.prior();
    EXPECT_TRUE(d.bof());
    EXPECT_EQ(d.recNo(), 1);
    d.last();
    EXPECT_TRUE(d.eof());
    EXPECT_EQ(d.field(0).asInteger(), 3);
    // Grids read any fetched row without moving the current record.
    EXPECT_EQ(d.field(1, 0).asInteger(), 2);
    EXPECT_EQ(d.recNo(), 3);
}

TEST_P(DataSetTest, EmptyResult_IsBofAndEofWithNullFields) {
    DataSet d(*session);
    d.setSqlText("select dummy from dual where 1 = 0");
    d.open();
    EXPECT_TRUE(d.isEmpty());
    EXPECT_TRUE(d.bof());
    EXPECT_TRUE(d.eof());
    EXPECT_EQ(d.recNo(), 0);
    EXPECT_TRUE(d.field("DUMMY").isNull());
}

TEST_P(DataSetTest, Describe_OfASeededTable_GivesTypeSizePrecisionScaleAndRequired) {
    if (!seeded())
        GTEST_SKIP() << "needs the seeded tool schema of an embedded database";
    auto system = logon();
    DataSet d(*system);
    d.setSqlText("select script_name, script_counter, script_stat, script_cont, script_err from orvi_util.orvi_exs");
    d.describe();
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.statementKind(), StatementKind::Query);
    ASSERT_EQ(d.fieldCount(), 5);

    const struct {
        const char* name;
        FieldType type;
        const char* dataType;
        int size;
        bool required;
    } expected[] = {
        {"SCRIPT_NAME", FieldType::String, "VARCHAR2", 30, true},
        {"SCRIPT_COUNTER", FieldType::Float, "NUMBER", 22, true},
        {"SCRIPT_STAT", FieldType::String, "VARCHAR2", 1, false},
        {"SCRIPT_CONT", FieldType::Memo, "LONG", 0, false},
        {"SCRIPT_ERR", FieldType::String, "VARCHAR2", 2000, false},
    };
    for (int i = 0; i < 5; ++i) {
        const FieldDef& f = d.fieldDefs()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(f.name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(f.type, expected[i].type);
        EXPECT_EQ(f.dataType, QString::fromLatin1(expected[i].dataType));
        if (expected[i].type != FieldType::Memo) {
            EXPECT_EQ(f.size, expected[i].size);
        }
        EXPECT_EQ(f.required, expected[i].required);
    }
}

TEST_P(DataSetTest, Describe_GivesNumberPrecisionAndScale) {
    createTable("measures", "id number(6) not null, amount number(12, 2), ratio number, at date");
    DataSet d(*session);
    d.setSqlText("select id, amount, ratio, at from measures");
    d.open();
    const QList<FieldDef>& f = d.fieldDefs();
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[0].type, FieldType::Integer);
    EXPECT_EQ(f[0].precision, 6);
    EXPECT_EQ(f[0].scale, 0);
    EXPECT_TRUE(f[0].required);
    EXPECT_EQ(f[1].type, FieldType::Float);
    EXPECT_EQ(f[1].precision, 12);
    EXPECT_EQ(f[1].scale, 2);
    EXPECT_FALSE(f[1].required);
    EXPECT_EQ(f[2].type, FieldType::Float);
    EXPECT_EQ(f[3].type, FieldType::Date);
    EXPECT_EQ(f[3].size, 7);
}

TEST_P(DataSetTest, StringFields_AreRightTrimmedButMemosAreNot) {
    createTable("padded", "fixed char(8), varying varchar2(10), memo long");
    run("insert into padded values ('ab', 'cd  ', 'ef  ')");
    DataSet d(*session);
    d.setSqlText("select fixed, varying, memo, '  lead' lead from padded");
    d.open();
    EXPECT_EQ(d.field("FIXED").asString(), QStringLiteral("ab"));
    EXPECT_EQ(d.field("VARYING").asString(), QStringLiteral("cd"));
    EXPECT_EQ(d.field("MEMO").asMemo(), QStringLiteral("ef  "));
    EXPECT_EQ(d.field("LEAD").asString(), QStringLiteral("  lead"));
}

TEST_P(DataSetTest, OpenOnANonQuery_ExecutesIt) {
    createTable("touched", "n number");
    DataSet d(*session);
    d.setSqlText("insert into touched values (5)");
    d.open();
    EXPECT_EQ(d.statementKind(), StatementKind::Dml);
    EXPECT_EQ(d.rowsProcessed(), 1);
    EXPECT_EQ(d.fieldCount(), 0);
    EXPECT_TRUE(d.eof());

    DataSet check(*session);
    check.setSqlText("select n from touched");
    check.open();
    EXPECT_EQ(check.recordCount(), 1);
}

TEST_P(DataSetTest, Refresh_RereadsTheRowsWithCurrentVariables) {
    createTable("grows", "n number");
    run("insert into grows values (1)");
    DataSet d(*session);
    d.setSqlText("select n from grows where n >= :low order by n");
    d.declareVariable("low", VariableType::Integer);
    d.setVariable("low", 1);
    d.open();
    EXPECT_EQ(d.recordCount(), 1);
    run("insert into grows values (2)");
    d.refresh();
    d.fetchAll();
    EXPECT_EQ(d.recordCount(), 2);
    d.setVariable("low", 2);
    d.refresh();
    d.fetchAll();
    EXPECT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.field(0).asInteger(), 2);
}

TEST_P(DataSetTest, FlagFields_ReadAsBooleanFromNumbersAndLetters) {
    DataSet d(*session);
    d.setSqlText("select 1 a, 0 b, 'T' c, 'F' d, 'D' e, 'N' f from dual");
    d.open();
    const bool expected[] = {true, false, true, false, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.field(i).asBoolean(), expected[i]) << i;
}

// Query: error line and position, binds of every kind in and out, statement kinds, forward reading,
// on every back end.
#include "PlomSessionTest.h"

#include "access/DataSet.h"
#include "access/JulianDay.h"
#include "access/Query.h"

#include <iterator>

using namespace dbaccess;

// Each test gets its own database with a PLOM session, so tables created in one test are not seen
// by the next.
class QueryTest : public PlomSessionTest {};
KALVENDO_ON_EVERY_BACKEND(QueryTest);

// Each case is one statement split over lines by setSql. Lines and positions are counted from 1 in
// the joined text. The unknown table starts after four spaces on the third line, so position 5.
// The unknown column starts after seven spaces on the second line, so position 8.
TEST_P(QueryTest, StatementError_CarriesTheLineAndPositionOfTheFailingToken) {
    const struct {
        const char* name;
        QStringList lines;
        int code;
        int line;
        int position;
    } cases[] = {
        {"MisspelledFrom", {"select * fromm dual"}, 923, 1, 10},
        {"UnknownTableOnLineThree", {"select *", "  from", "    no_such_table"}, 942, 3, 5},
        {"UnknownColumnOnLineTwo", {"select dummy,", "       no_such_col", "  from dual"}, 904, 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query q(*session);
        q.setSql(c.lines);
        const OracleError error = errorOf([&] { q.execute(); });
        EXPECT_EQ(error.code(), c.code) << error.message().toStdString();
        EXPECT_EQ(error.errorLine(), c.line);
        EXPECT_EQ(error.errorPosition(), c.position);
    }
}

TEST_P(QueryTest, ErrorPlace_InTextWithCrLfLineEnds_CountsEachCrLfAsOneLineEnd) {
    Query q(*session);
    q.setSqlText(QStringLiteral("select *\r\n  from\r\n    no_such_table"));
    const OracleError error = errorOf([&] { q.execute(); });
    EXPECT_EQ(error.code(), 942);
    EXPECT_EQ(error.errorLine(), 3);
    EXPECT_EQ(error.errorPosition(), 5);
}

// One row goes in through binds of six types and is read back by name in any case. The LONG RAW
// and rowid binds at the end use values taken from this first part.
TEST_P(QueryTest, BindsOfEveryKind_GoInAndReadBackUnchanged) {
    createTable("bind_kinds", "s varchar2(100), i number(10), f number, d date, l long, b blob");
    const QDateTime when(QDate(2011, 3, 15), QTime(13, 45, 7));
    const QString longText = QString(5000, QLatin1Char('x')) + QStringLiteral(" čšž");
    // The explicit length keeps the embedded zero bytes, which the plain char* constructor would
    // stop at.
    const QByteArray bytes("\x00\x01\xfe\xff binary", 12);

    Query insert(*session);
    insert.setSql({"insert into bind_kinds (s, i, f, d, l, b)", "values (:s, :i, :f, :d, :l, :b)"});
    insert.declareVariable("s", VariableType::String);
    // The colon and upper case are accepted in the declaration; the name still binds :i in the
    // text and matches "i" in setVariable.
    insert.declareVariable(":I", VariableType::Integer);
    insert.declareVariable("f", VariableType::Float);
    insert.declareVariable("d", VariableType::Date);
    insert.declareVariable("l", VariableType::Long);
    insert.declareVariable("b", VariableType::Blob);
    insert.setVariable("s", QStringLiteral("Šifra"));
    insert.setVariable("i", 42);
    insert.setVariable("f", 2.5);
    insert.setVariable("d", when);
    insert.setVariable("l", longText);
    insert.setVariable("b", bytes);
    insert.execute();
    EXPECT_EQ(insert.rowsProcessed(), 1);
    EXPECT_EQ(insert.statementKind(), StatementKind::Dml);

    Query select(*session);
    // The date is bound again in the WHERE clause, so a value that did not come back to the second
    // would find no row and fail the ASSERT.
    select.setSqlText("select s, i, f, d, l, b, rowid from bind_kinds where i = :i and d = :d");
    select.declareVariable("i", VariableType::Integer);
    select.declareVariable("d", VariableType::Date);
    select.setVariable("i", 42);
    select.setVariable("d", when);
    select.execute();
    ASSERT_FALSE(select.eof());
    EXPECT_EQ(select.field("S").asString(), QStringLiteral("Šifra"));
    EXPECT_EQ(select.field("i").asInteger(), 42);
    EXPECT_DOUBLE_EQ(select.field("F").asFloat(), 2.5);
    EXPECT_EQ(select.field("D").asDateTime(), when);
    EXPECT_EQ(select.field("L").asMemo(), longText);
    EXPECT_EQ(select.field("B").asBlob(), bytes);
    // The rowid is read by position, past the six named columns, and kept for the rowid bind at
    // the end.
    const QString rowid = select.field(6).asRowid();
    EXPECT_FALSE(rowid.isEmpty());

    createTable("raw_kinds", "r long raw");
    Query raw(*session);
    raw.setSqlText("insert into raw_kinds values (:r)");
    raw.declareVariable("r", VariableType::LongRaw);
    raw.setVariable("r", bytes);
    raw.execute();
    Query rawBack(*session);
    rawBack.setSqlText("select r from raw_kinds");
    rawBack.execute();
    // LONG RAW is reported as a Blob field, the same type as a blob column, and its bytes come
    // back whole.
    EXPECT_EQ(rawBack.field(0).type(), FieldType::Blob);
    EXPECT_EQ(rawBack.field(0).asBlob(), bytes);

    Query byRowid(*session);
    byRowid.setSqlText("select s from bind_kinds where rowid = :r");
    byRowid.declareVariable("r", VariableType::Rowid);
    byRowid.setVariable("r", rowid);
    byRowid.execute();
    ASSERT_FALSE(byRowid.eof());
    EXPECT_EQ(byRowid.field(0).asString(), QStringLiteral("Šifra"));
}

// A null QString and an empty one both go to the server as NULL. The empty one already reads back
// null from getVariable before execute, and both rows then count as null.
TEST_P(QueryTest, EmptyTextBind_IsSentAsNull) {
    createTable("nulls", "s varchar2(10)");
    Query insert(*session);
    insert.setSqlText("insert into nulls values (:s)");
    insert.declareVariable("s", VariableType::String);
    insert.setVariable("s", QString());
    insert.execute();
    insert.setVariable("s", QStringLiteral(""));
    EXPECT_TRUE(insert.getVariable("s").isNull());
    insert.execute();

    Query count(*session);
    count.setSqlText("select count(*) from nulls where s is null");
    count.execute();
    EXPECT_EQ(count.field(0).asInteger(), 2);
}

// No variable is set before execute; RETURNING fills all three out binds, including the rowid of
// the new row.
TEST_P(QueryTest, ReturningInto_FillsOutBinds) {
    createTable("returned", "n number(5), s varchar2(20)");
    Query q(*session);
    q.setSqlText("insert into returned values (7, 'seven') returning n, s, rowid into :n, :s, :r");
    q.declareVariable("n", VariableType::Integer);
    q.declareVariable("s", VariableType::String);
    q.declareVariable("r", VariableType::Rowid);
    q.execute();
    EXPECT_EQ(q.getVariable("n").toLongLong(), 7);
    EXPECT_EQ(q.getVariable("s").toString(), QStringLiteral("seven"));
    EXPECT_FALSE(q.getVariable("r").toString().isEmpty());
}

// 1036 is the server's code for an illegal variable name. Here it comes from setVariable and
// getVariable with no statement executed. After deleteVariables, a name declared earlier is
// unknown again.
TEST_P(QueryTest, UndeclaredVariable_IsRefusedWithOra01036) {
    Query q(*session);
    EXPECT_EQ(errorOf([&] { q.setVariable("nope", 1); }).code(), 1036);
    q.declareVariable("x", VariableType::String);
    q.deleteVariables();
    EXPECT_EQ(errorOf([&] { q.getVariable("x"); }).code(), 1036);
}

// Names match after the colon and surrounding spaces are dropped, and case is ignored beyond ASCII
// too (ž and Ž). Later sets overwrite earlier ones: value ends as b, vrednost_ž as d and ab as e,
// hence "bde".
TEST_P(QueryTest, VariableNames_MatchInAnyCaseWithOrWithoutColon) {
    Query q(*session);
    q.declareVariable("Value", VariableType::String);
    q.declareVariable(":vrednost_ž", VariableType::String);
    q.declareVariable("ab", VariableType::String);
    q.setSqlText("select :value || :VREDNOST_Ž || :ab from dual");
    const struct {
        const char* given;
        const char* value;
    } cases[] = {{"value", "a"}, {" :VALUE ", "b"}, {":Vrednost_ž", "c"}, {"VREDNOST_Ž", "d"}, {":aB", "e"}};
    for (const auto& c : cases) {
        q.setVariable(QString::fromUtf8(c.given), QString::fromUtf8(c.value));
        EXPECT_EQ(q.getVariable(QString::fromUtf8(c.given)).toString(), QString::fromUtf8(c.value)) << c.given;
    }
    q.execute();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("bde"));
    // Names that differ in length or letters are other names.
    for (const char* other : {"valu", "values", "a", "abc", "vrednost_z"})
        EXPECT_EQ(errorOf([&] { q.setVariable(QString::fromUtf8(other), 1); }).code(), 1036) << other;
}

// A new text has kind Unknown until describe sets it; the statements on x are only described here,
// never executed.
TEST_P(QueryTest, Describe_TellsTheStatementKind) {
    const struct {
        const char* sql;
        StatementKind kind;
    } cases[] = {
        {"select * from dual", StatementKind::Query},
        {"insert into x values (1)", StatementKind::Dml},
        {"update x set a = 1", StatementKind::Dml},
        {"delete from x", StatementKind::Dml},
        {"create table x (a number)", StatementKind::Ddl},
        {"begin null; end;", StatementKind::PlSql},
        {"declare n number; begin null; end;", StatementKind::PlSql},
    };
    for (const auto& c : cases) {
        Query q(*session);
        q.setSqlText(c.sql);
        EXPECT_EQ(q.statementKind(), StatementKind::Unknown);
        q.describe();
        EXPECT_EQ(q.statementKind(), c.kind) << c.sql;
    }
}

// Variables declared once stay across setSqlText. Each new text binds only the ones it names and
// gets its own statement kind.
TEST_P(QueryTest, NewTextOnTheSameQuery_RunsWithItsOwnKindAndBinds) {
    createTable("reworded", "a number, b number");
    Query q(*session);
    q.declareVariable("a", VariableType::Integer);
    q.declareVariable("b", VariableType::Integer);
    q.setVariable("a", 1);
    q.setVariable("b", 2);
    q.setSqlText("insert into reworded (a, b) values (:a, :b)");
    q.execute();
    // The insert runs twice, leaving two rows with a = 1 and b = 2.
    q.execute();
    EXPECT_EQ(q.statementKind(), StatementKind::Dml);
    // Another text naming only one of the declared variables, then one of another kind each.
    q.setSqlText("update reworded set b = b + 1 where a = :a");
    q.execute();
    // Both rows have a = 1, so the update touches 2 and raises b to 3.
    EXPECT_EQ(q.rowsProcessed(), 2);
    // :b still holds 2, so b = :b + 1 matches the two updated rows.
    q.setSqlText("select a, b from reworded where b = :b + 1");
    q.describe();
    EXPECT_EQ(q.statementKind(), StatementKind::Query);
    q.execute();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("B").asInteger(), 3);
    q.setSqlText("begin :b := :a * 10; end;");
    // The block writes 1 * 10 into :b, and getVariable then reads it back as an out value.
    q.execute();
    EXPECT_EQ(q.statementKind(), StatementKind::PlSql);
    EXPECT_EQ(q.getVariable("b").toLongLong(), 10);
    // The text added by addSql is replaced by the setSqlText that follows; the delete then removes
    // both rows.
    q.addSql("");
    q.setSqlText("delete from reworded");
    q.execute();
    EXPECT_EQ(q.statementKind(), StatementKind::Dml);
    EXPECT_EQ(q.rowsProcessed(), 2);
}

TEST_P(QueryTest, Execute_ReportsRowsProcessedByDml) {
    createTable("counted", "n number");
    for (int i = 1; i <= 3; ++i)
        run(QStringLiteral("insert into counted values (%1)").arg(i));
    Query q(*session);
    q.setSqlText("update counted set n = n + 1 where n >= 2");
    q.execute();
    // Of the values 1, 2 and 3, only 2 and 3 meet n >= 2, so two rows.
    EXPECT_EQ(q.rowsProcessed(), 2);
}

// Names come upper-cased as the server reports them, the alias included, and fieldIndex finds
// "letter" regardless of case.
TEST_P(QueryTest, QueryRows_AreReadForwardByNameAndPosition) {
    createTable("letters", "n number(2), c varchar2(5)");
    run("insert into letters values (1, 'a')");
    run("insert into letters values (2, 'b')");
    Query q(*session);
    q.setSql({"select n, c as letter", "  from letters", " order by n"});
    q.execute();
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.fieldNames(), (QStringList{"N", "LETTER"}));
    EXPECT_EQ(q.fieldIndex("letter"), 1);
    QStringList seen;
    for (; !q.eof(); q.next())
        seen << q.field(0).asString() + q.field("LETTER").asString();
    EXPECT_EQ(seen, (QStringList{"1a", "2b"}));
    // An unknown field name raises an OracleError with code 0, since the server reported no error.
    EXPECT_EQ(errorOf([&] { q.field("missing"); }).code(), 0);
}

// The session keeps the field descriptions of queries it ran; a repeated text or a column name
// that another table uses differently must still be described by what the query returns now.
TEST_P(QueryTest, FieldDescriptions_FollowTheColumnsNotTheStatementText) {
    createTable("reshaped", "n number(2)");
    run("insert into reshaped values (1)");
    Query q(*session);
    q.setSqlText("select * from reshaped");
    q.execute();
    EXPECT_EQ(q.fieldNames(), QStringList{"N"});
    q.close();
    run("alter table reshaped add (s varchar2(5))");
    run("update reshaped set s = 'x'");
    // After close and the added column, the same text executed again must report S too, not the
    // one-column description it had before.
    q.execute();
    EXPECT_EQ(q.fieldNames(), (QStringList{"N", "S"}));
    EXPECT_EQ(q.field("S").asString(), QStringLiteral("x"));

    createTable("as_number", "v number(3)");
    createTable("as_date", "v date");
    run("insert into as_number values (7)");
    run("insert into as_date values (to_date('15.03.2011', 'DD.MM.YYYY'))");
    // In the second round, each text has been seen before, with the other table's V of another
    // type read in between. A description kept by text or by column name would give the wrong
    // type.
    for (int round = 0; round < 2; ++round) {
        q.setSqlText("select v from as_number");
        q.execute();
        EXPECT_EQ(q.field("V").type(), FieldType::Integer);
        EXPECT_EQ(q.field("V").asInteger(), 7);
        q.setSqlText("select v from as_date");
        q.execute();
        EXPECT_EQ(q.field("V").type(), FieldType::Date);
        EXPECT_EQ(q.field("V").asDateTime(), QDateTime(QDate(2011, 3, 15), QTime(0, 0)));
    }
}

TEST_P(QueryTest, NumbersAndDates_ReadAsOracleWritesThemAndAsValues) {
    Query q(*session);
    q.setSqlText("select 0.5 half, 10 / 4 quarter, 3 whole, -0.25 neg, "
                 "to_date('15.03.2011 13:45:07', 'DD.MM.YYYY HH24:MI:SS') d, "
                 "to_date('15.03.2011', 'DD.MM.YYYY') day from dual");
    q.execute();
    // The text of a number follows the server's form, without a zero before the point: 0.5 reads
    // ".5" and -0.25 reads "-.25", while 10 / 4 reads "2.5".
    EXPECT_EQ(q.field("HALF").asString(), QStringLiteral(".5"));
    EXPECT_EQ(q.field("QUARTER").asString(), QStringLiteral("2.5"));
    EXPECT_EQ(q.field("WHOLE").asString(), QStringLiteral("3"));
    EXPECT_EQ(q.field("NEG").asString(), QStringLiteral("-.25"));
    EXPECT_EQ(q.field("D").type(), FieldType::Date);
    EXPECT_EQ(q.field("D").asDateTime(), QDateTime(QDate(2011, 3, 15), QTime(13, 45, 7)));
    // Shown in the session's date format; a date at midnight without its time.
    EXPECT_EQ(q.field("D").asString(), QStringLiteral("15.03.2011 13:45:07"));
    EXPECT_EQ(q.field("DAY").asString(), QStringLiteral("15.03.2011"));
}

TEST_P(QueryTest, DatesOfConsecutiveRows_EachReadAsItsOwnLocalDateAndTime) {
    // Repeated values, the same time on another day, one second on, and back.
    const QDateTime cases[] = {
        QDateTime(QDate(2011, 3, 15), QTime(13, 45, 7)), QDateTime(QDate(2011, 3, 15), QTime(13, 45, 7)),
        QDateTime(QDate(2011, 3, 16), QTime(13, 45, 7)), QDateTime(QDate(2011, 3, 16), QTime(13, 45, 8)),
        QDateTime(QDate(2011, 3, 15), QTime(13, 45, 7)), QDateTime(QDate(2011, 3, 16), QTime(0, 0)),
    };
    // Each select tags its row with its index n, so that order by n returns the rows in the order
    // of cases.
    QStringList selects;
    for (const QDateTime& when : cases)
        selects << QStringLiteral("select %1 n, to_date('%2', 'DD.MM.YYYY HH24:MI:SS') d from dual")
                       .arg(selects.size())
                       .arg(when.toString("dd.MM.yyyy hh:mm:ss"));
    Query q(*session);
    q.setSqlText(selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by n"));
    q.execute();
    for (const QDateTime& when : cases) {
        ASSERT_FALSE(q.eof());
        SCOPED_TRACE(q.field("N").asString().toStdString());
        const QDateTime read = q.field("D").asDateTime();
        EXPECT_EQ(read, when);
        // The value read must be in local time, not UTC or a fixed offset, even when a row repeats
        // the previous row's date.
        EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
        // The expected text follows the session format: a time at midnight is shown as the date
        // alone.
        EXPECT_EQ(q.field("D").asString(), when.time() == QTime(0, 0) ? when.toString("dd.MM.yyyy") : when.toString("dd.MM.yyyy hh:mm:ss"));
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

TEST_P(QueryTest, DatesAroundAChangeOfSummerTime_ReadAsTheLocalDateAndTimeOfEachValue) {
    // The program's own zone is whatever the machine says; this one has summer time.
    const QByteArray previousZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // The cases below fall on the days this zone moves its clocks forward and back.
    qputenv("TZ", "Europe/Berlin");
    struct Restore {
        QByteArray zone;
        bool had;
        // The destructor puts TZ back as it was, even when an ASSERT returns from the test early.
        ~Restore() {
            if (had)
                qputenv("TZ", zone);
            else
                qunsetenv("TZ");
        }
    } restore{previousZone, hadZone};
    // Winter, summer, the hours before, in and after the hour the clocks skip and the hour they
    // repeat, each twice so that a repeat reads as the first one did.
    const char* const cases[] = {
        "15.01.2021 12:00:00", "15.07.2021 12:00:00", "28.03.2021 01:59:59", "28.03.2021 02:30:00",
        "28.03.2021 03:00:00", "31.10.2021 01:59:59", "31.10.2021 02:30:00", "31.10.2021 03:00:00",
        "28.03.2021 00:00:00", "31.10.2021 00:00:00",
    };
    QStringList selects;
    // The whole list runs twice, so twenty rows in all, each numbered by its place.
    for (int round = 0; round < 2; ++round)
        for (const char* when : cases)
            selects << QStringLiteral("select %1 n, to_date('%2', 'DD.MM.YYYY HH24:MI:SS') d from dual")
                           .arg(selects.size())
                           .arg(QLatin1String(when));
    Query q(*session);
    q.setSqlText(selects.join(QStringLiteral(" union all ")) + QStringLiteral(" order by n"));
    q.execute();
    for (int round = 0; round < 2; ++round)
        for (const char* when : cases) {
            ASSERT_FALSE(q.eof());
            SCOPED_TRACE(std::to_string(round) + " " + when);
            // The expected value is parsed by QDateTime in the same local zone, so both sides
            // agree on what that zone makes of the skipped and the repeated hour.
            const QDateTime written = QDateTime::fromString(QLatin1String(when), "dd.MM.yyyy hh:mm:ss");
            const QDateTime read = q.field("D").asDateTime();
            EXPECT_EQ(read, written);
            EXPECT_EQ(read.toString("dd.MM.yyyy hh:mm:ss"), written.toString("dd.MM.yyyy hh:mm:ss"));
            // Equal offsets tie each value to the same side of the change as the written one, not
            // merely to the same wall-clock text.
            EXPECT_EQ(read.offsetFromUtc(), written.offsetFromUtc());
            q.next();
        }
    EXPECT_TRUE(q.eof());
}

// Each value goes in as a bind and comes back both as a date one day later and as text formatted
// by the server. The cases are a leap day, the last second of a year, and a date in an earlier
// century.
TEST_P(QueryTest, DateBind_RoundTripsThroughTheServerToTheSecond) {
    const QDateTime cases[] = {
        QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0)),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(1900, 1, 1), QTime(12, 0, 1)),
    };
    for (const QDateTime& when : cases) {
        Query q(*session);
        q.setSqlText("select :d + 1 next_day, to_char(:d, 'DD.MM.YYYY HH24:MI:SS') txt from dual");
        q.declareVariable("d", VariableType::Date);
        q.setVariable("d", when);
        q.execute();
        EXPECT_EQ(q.field("NEXT_DAY").asDateTime(), when.addDays(1));
        EXPECT_EQ(q.field("TXT").asString(), when.toString("dd.MM.yyyy hh:mm:ss"));
    }
}

// The block opens the cursor on the server. openCursor then hands it to a data set that fetches
// its rows after execute.
TEST_P(QueryTest, RefCursorBind_OpensADataSetOverTheBlocksRows) {
    Query q(*session);
    q.setSqlText("begin open :c for select 'a' x from dual union all select 'b' from dual; end;");
    q.declareVariable("c", VariableType::Cursor);
    q.execute();
    auto rows = q.openCursor("c");
    rows->fetchAll();
    ASSERT_EQ(rows->recordCount(), 2);
    // field here gives the first row's value, "a".
    EXPECT_EQ(rows->field("X").asString(), QStringLiteral("a"));
}

TEST_P(QueryTest, PlSqlStringOutBind_ReceivesTheBlocksValue) {
    Query q(*session);
    q.setSqlText("begin :vred := rpad('x', 3000, 'y'); :n := :n + 1; end;");
    // 30000 is the size declared for the PL/SQL string, well above the 3000 characters the block
    // writes into it.
    q.declareVariable("vred", VariableType::PlSqlString, 30000);
    q.declareVariable("n", VariableType::Integer);
    // n is used as in-out by the block: 41 goes in and 42 comes out.
    q.setVariable("n", 41);
    q.execute();
    EXPECT_EQ(q.getVariable("vred").toString().size(), 3000);
    EXPECT_EQ(q.getVariable("n").toLongLong(), 42);
}

TEST_P(QueryTest, LongAndLobValues_LargerThanAnyBuffer_AreReadWhole) {
    createTable("long_text", "id number, l long");
    createTable("lob_values", "id number, c clob, b blob");
    QString text;
    // The text grows past 200000 characters with non-ASCII letters on every line, and the bytes
    // run past 150000, cycling 0 to 250.
    for (int i = 0; text.size() < 200000; ++i)
        text += QStringLiteral("line %1 čšž\n").arg(i);
    QByteArray bytes;
    for (int i = 0; bytes.size() < 150000; ++i)
        bytes.append(static_cast<char>(i % 251));

    Query insertLong(*session);
    insertLong.setSqlText("insert into long_text values (1, :l)");
    insertLong.declareVariable("l", VariableType::Long);
    insertLong.setVariable("l", text);
    insertLong.execute();
    Query insertLobs(*session);
    insertLobs.setSqlText("insert into lob_values values (1, :c, :b)");
    // The CLOB column is bound as Long, yet on reading it is reported as Memo like the LONG
    // column.
    insertLobs.declareVariable("c", VariableType::Long);
    insertLobs.declareVariable("b", VariableType::Blob);
    insertLobs.setVariable("c", text);
    insertLobs.setVariable("b", bytes);
    insertLobs.execute();

    Query q(*session);
    q.setSqlText("select l.l, o.c, o.b from long_text l, lob_values o where l.id = o.id");
    q.execute();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).type(), FieldType::Memo);
    EXPECT_EQ(q.field(1).type(), FieldType::Memo);
    EXPECT_EQ(q.field(2).type(), FieldType::Blob);
    EXPECT_EQ(q.field(0).asMemo(), text);
    EXPECT_EQ(q.field(1).asMemo(), text);
    EXPECT_EQ(q.field(2).asBlob(), bytes);
}

// Every column of a null row must read as null, with an empty string.
TEST_P(QueryTest, NullsOfEveryType_ReadAsNull) {
    createTable("empty_values", "s varchar2(10), n number, d date, l long, b blob, r raw(10)");
    run("insert into empty_values values (null, null, null, null, null, null)");
    Query q(*session);
    q.setSqlText("select s, n, d, l, b, r, rowid from empty_values");
    q.execute();
    ASSERT_FALSE(q.eof());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(q.field(i).isNull()) << i;
        EXPECT_EQ(q.field(i).asString(), QString()) << i;
    }
    // The rowid is the one column here that is not null.
    EXPECT_FALSE(q.field(6).isNull());
}

// The largest 64-bit value and its negation stay qlonglong, and so do small whole numbers. 1e20 is
// beyond 64 bits and comes back as a double, as do fractions.
TEST_P(QueryTest, Numbers_WholeOnesWithin64BitsStayExactAndOthersComeAsDoubles) {
    Query q(*session);
    q.setSqlText("select 9223372036854775807 big, -9223372036854775807 low, 100000000000000000000 huge, "
                 "-123.456 neg, 0.000123 tiny, 7 seven, -1 minus_one from dual");
    q.execute();
    EXPECT_EQ(q.field("BIG").value(), QVariant(qlonglong(9223372036854775807LL)));
    EXPECT_EQ(q.field("LOW").value(), QVariant(qlonglong(-9223372036854775807LL)));
    EXPECT_DOUBLE_EQ(q.field("HUGE").asFloat(), 1e20);
    EXPECT_DOUBLE_EQ(q.field("NEG").asFloat(), -123.456);
    EXPECT_DOUBLE_EQ(q.field("TINY").asFloat(), 0.000123);
    EXPECT_EQ(q.field("SEVEN").value(), QVariant(qlonglong(7)));
    EXPECT_EQ(q.field("MINUS_ONE").value(), QVariant(qlonglong(-1)));
    // asString gives the server's text of the number, not a conversion of the double, so -123.456
    // keeps its digits and .000123 has no leading zero.
    EXPECT_EQ(q.field("NEG").asString(), QStringLiteral("-123.456"));
    EXPECT_EQ(q.field("TINY").asString(), QStringLiteral(".000123"));
}

// The largest NUMBERs share their first byte with infinity; they stay the finite numbers they are.
TEST_P(QueryTest, Numbers_UpToTheLargestNumberReadAsFiniteValues) {
    Query q(*session);
    q.setSqlText("select 1e125 big, -1e125 low, 9.99e125 largest, 1e124 smaller from dual");
    q.execute();
    EXPECT_DOUBLE_EQ(q.field("BIG").asFloat(), 1e125);
    EXPECT_DOUBLE_EQ(q.field("LOW").asFloat(), -1e125);
    EXPECT_DOUBLE_EQ(q.field("LARGEST").asFloat(), 9.99e125);
    EXPECT_DOUBLE_EQ(q.field("SMALLER").asFloat(), 1e124);
}

// Rows come from the server a batch at a time and reuse the places earlier rows were read into:
// a value the caller still holds must keep what it was, whatever the rows after it hold in that
// column (a whole number after a fraction, NULL, longer text, text beyond ASCII).
TEST_P(QueryTest, ValuesOfManyRows_StayAsReadWhileLaterRowsArrive) {
    createTable("mixed_rows", "id number(5), n number(10,2), s varchar2(400)");
    const int rows = 300;   // more than one batch of any back end
    // Every third id is NULL, and the others alternate a whole number (id % 3 == 1) and a
    // fraction, so neighbouring rows differ in kind.
    const auto numberOf = [](int id) -> QVariant {
        if (id % 3 == 0)
            return QVariant();
        return id % 3 == 1 ? QVariant(qlonglong(id)) : QVariant(id + 0.5);
    };
    // Mostly long text, every other one beyond ASCII, with NULLs and a short one in between.
    const auto textOf = [](int id) -> QString {
        if (id % 7 == 0)
            return QString();
        if (id % 11 == 0)
            return QStringLiteral("a");
        // Lengths cycle from 40 to 69 characters. Odd ids get y filler and a non-ASCII prefix, so
        // length and encoding change from row to row.
        const QString filler = QString(40 + id % 30, QLatin1Char(id % 2 ? 'y' : 'x'));
        return id % 2 ? QStringLiteral("\u010d\u0161\u017e %1 ").arg(id) + filler : filler;
    };
    Query insert(*session);
    insert.setSqlText("insert into mixed_rows values (:id, :n, :s)");
    insert.declareVariable("id", VariableType::Integer);
    insert.declareVariable("n", VariableType::Float);
    insert.declareVariable("s", VariableType::String);
    for (int id = 1; id <= rows; ++id) {
        insert.setVariable("id", id);
        insert.setVariable("n", numberOf(id));
        insert.setVariable("s", textOf(id));
        insert.execute();
    }

    Query q(*session);
    q.setSqlText("select id, n, s from mixed_rows order by id");
    q.execute();
    QVariantList heldNumbers;
    QStringList heldTexts;
    // Only the values taken from q are kept. They are compared with what was stored after the last
    // row has been read.
    for (int id = 1; id <= rows; ++id, q.next()) {
        ASSERT_FALSE(q.eof()) << id;
        ASSERT_EQ(q.field(0).asInteger(), id);
        heldNumbers << q.field(1).value();
        heldTexts << q.field(2).asString();
    }
    EXPECT_TRUE(q.eof());
    for (int id = 1; id <= rows; ++id) {
        SCOPED_TRACE(id);
        const QVariant expected = numberOf(id);
        const QVariant& held = heldNumbers[id - 1];
        EXPECT_EQ(held.isNull(), expected.isNull());
        // They are compared as doubles, so the check does not depend on which numeric type a row
        // of number(10,2) comes back as.
        if (!expected.isNull())
            EXPECT_DOUBLE_EQ(held.toDouble(), expected.toDouble());
        EXPECT_EQ(heldTexts[id - 1], textOf(id));
    }
    // Read again holding nothing, so that later rows may take over what earlier rows were read into.
    q.execute();
    for (int id = 1; id <= rows; ++id, q.next()) {
        ASSERT_FALSE(q.eof()) << id;
        EXPECT_EQ(q.field(2).asString(), textOf(id)) << id;
        EXPECT_EQ(q.field(1).isNull(), numberOf(id).isNull()) << id;
        // For NULL rows both sides give 0.0, since the expected null QVariant converts to 0.
        EXPECT_DOUBLE_EQ(q.field(1).asFloat(), numberOf(id).toDouble()) << id;
    }

    // A DataSet keeps all rows, so each one is checked by row and column only after fetchAll.
    DataSet ds(*session);
    ds.setSqlText("select id, s from mixed_rows order by id");
    ds.open();
    ds.fetchAll();
    ASSERT_EQ(ds.recordCount(), rows);
    for (int id = 1; id <= rows; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ds.field(id - 1, 0).asInteger(), id);
        EXPECT_EQ(ds.field(id - 1, 1).asString(), textOf(id));
    }
}

// A text the row before held too is shared rather than converted again: runs of one value, values
// of the same length, multi-byte text, NULLs and long text must each read as stored, whether the
// rows are read forward or kept, and a copy held from an earlier row keeps its value.
TEST_P(QueryTest, RepeatedTextsOfConsecutiveRows_ReadEachAsStored) {
    createTable("runs", "id number(5), s varchar2(400)");
    const QString longText = QString(300, QLatin1Char('L'));
    // The texts include runs of one value and equal-length texts ("OK", "NO", "no"). They also
    // include a multi-byte text, a NULL between two "OK"s, "OKAY" after "OK", and a 300-character
    // text repeated and then lengthened by one.
    const QString texts[] = {"OK", "OK", "OK", "NO", "NO", "\u0160K", "\u0160K", "OK", QString(), "OK", "OKAY",
                             "OK", longText, longText, longText + "!", "no", "OK"};
    Query insert(*session);
    insert.setSqlText("insert into runs values (:id, :s)");
    insert.declareVariable("id", VariableType::Integer);
    insert.declareVariable("s", VariableType::String);
    for (int id = 0; id < static_cast<int>(std::size(texts)); ++id) {
        insert.setVariable("id", id);
        insert.setVariable("s", texts[id]);
        insert.execute();
    }
    // s || '' gives a second column holding the same text, read through a copying field while s is
    // read through a view.
    const QString select = "select id, s, s || '' as same from runs order by id";
    Query q(*session);
    q.setSqlText(select);
    q.execute();
    QStringList held;
    for (const QString& text : texts) {
        ASSERT_FALSE(q.eof());
        // fieldView reads in place and field copies; both must give the stored text even when it
        // equals the previous row's.
        EXPECT_EQ(q.fieldView(1).asString(), text) << q.field(0).asInteger();
        EXPECT_EQ(q.field(2).asString(), text) << q.field(0).asInteger();
        held << q.field(1).asString();
        q.next();
    }
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(held, QStringList(std::begin(texts), std::end(texts)));

    DataSet ds(*session);
    ds.setSqlText(select);
    // A small read buffer splits the rows into many fetches, so runs of one value cross from one
    // fetch to the next.
    ds.setReadBuffer(2);
    ds.open();
    ds.fetchAll();
    ASSERT_EQ(ds.recordCount(), static_cast<int>(std::size(texts)));
    for (int row = 0; row < ds.recordCount(); ++row) {
        EXPECT_EQ(ds.fieldView(row, 1).asString(), texts[row]) << row;
        // A NULL must stay null in the data set, not turn into an empty string.
        EXPECT_EQ(ds.fieldView(row, 1).isNull(), texts[row].isNull()) << row;
    }
}

// A view reads the value where the row holds it: it must read each value as a copying field
// does, text trimmed alike (multi-byte text, text of spaces only, which is not NULL), and a copy
// taken from the row must keep its value when the rows after it arrive.
TEST_P(QueryTest, FieldViews_ReadEveryValueAsTheCopyingFieldReadsIt) {
    // Row 1's text has two trailing spaces and reads trimmed. Row 2's is three spaces, which reads
    // as empty but not null. Row 3's is NULL. The char(6) column, the fraction and the dates check
    // the other accessors.
    createTable("viewed", "id number(3), s varchar2(20), c char(6), n number(8,2), d date");
    run("insert into viewed values (1, '\u010d\u0161\u017e \u00e9  ', 'ab', 12.5, "
        "to_date('2020-02-03 04:05:06', 'YYYY-MM-DD HH24:MI:SS'))");
    run("insert into viewed values (2, '   ', null, null, null)");
    run("insert into viewed values (3, null, 'x', -3, to_date('2021-12-31', 'YYYY-MM-DD'))");
    Query q(*session);
    q.setSqlText("select id, s, c, n, d from viewed order by id");
    q.execute();
    const QStringList texts{QStringLiteral("\u010d\u0161\u017e \u00e9"), QString(), QString()};
    const QList<bool> textNull{false, false, true};
    QList<Field> held;
    for (int row = 0; row < 3; ++row, q.next()) {
        SCOPED_TRACE(row);
        ASSERT_FALSE(q.eof());
        for (int i = 0; i < q.fieldCount(); ++i) {
            SCOPED_TRACE(i);
            const FieldView view = q.fieldView(i);
            const Field copy = q.field(i);
            // Every accessor of the view must give what the copying field gives for the same
            // column and row.
            EXPECT_EQ(view.value(), copy.value());
            EXPECT_EQ(view.isNull(), copy.isNull());
            EXPECT_EQ(view.asString(), copy.asString());
            EXPECT_EQ(view.asInteger(), copy.asInteger());
            EXPECT_EQ(view.asFloat(), copy.asFloat());
            EXPECT_EQ(view.asDateTime(), copy.asDateTime());
        }
        EXPECT_EQ(q.fieldView("S").isNull(), textNull[row]);
        EXPECT_EQ(q.fieldView("S").textView().toString(), texts[row]);
        EXPECT_EQ(q.fieldView("S").asString(), texts[row]);
        // Copies of S are kept and checked only after all rows have been read.
        held << q.field("S");
    }
    EXPECT_TRUE(q.eof());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(held[row].asString(), texts[row]) << row;
    // As with field, an unknown name in fieldView raises an OracleError with code 0.
    EXPECT_EQ(errorOf([&] { q.fieldView("missing"); }).code(), 0);
}

// The server answers "success with information" (ORA-24344) for a unit that does not compile:
// the statement has done its work and the windows read the errors from the dictionary.
TEST_P(QueryTest, CreatingAUnitWithCompilationErrors_SucceedsAndLeavesItsErrorsInTheDictionary) {
    // run does not throw, even though the procedure body names a procedure that does not exist.
    run("create or replace procedure broken_unit as\nbegin\n  no_such_procedure;\nend;");
    Query q(*session);
    q.setSqlText("select count(*) from user_errors where name = 'BROKEN_UNIT'");
    q.execute();
    EXPECT_GT(q.field(0).asInteger(), 0);
    q.setSqlText("select status from user_objects where object_name = 'BROKEN_UNIT'");
    q.execute();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("INVALID"));
    run("drop procedure broken_unit");
}

TEST_P(QueryTest, BlockCompilationError_CarriesTheLineAndColumnTheServerNames) {
    Query q(*session);
    q.setSql({"begin", "  null;", "  no_such_procedure;", "end;"});
    const OracleError error = errorOf([&] { q.execute(); });
    EXPECT_EQ(error.code(), 6550) << error.message().toStdString();
    EXPECT_EQ(error.errorLine(), 3);
    EXPECT_EQ(error.errorPosition(), 3);
}

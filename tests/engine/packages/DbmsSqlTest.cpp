// DBMS_SQL cursors over a real session: parse, bind, define, execute, fetch and their errors.
#include "PackageFixture.h"

namespace engine::testing {
namespace {

constexpr OraType N = OraType::Number;
constexpr OraType V = OraType::Varchar2;
constexpr OraType D = OraType::Date;

class DbmsSqlTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        useSession("SYSTEM", "MANAGER");
    }

    Value sql(const std::string& name, std::vector<Value> args, const std::vector<OraType>& types = {}) {
        return call(*context_, "DBMS_SQL", name, args, types);
    }
    Value open() { return sql("OPEN_CURSOR", {}); }
    void parse(const Value& c, const std::string& text) { sql("PARSE", {c, Value::text(text), Value::integer(1)}); }

    // The error code a call fails with, or 0.
    template <class Work>
    static int errorOf(Work work) {
        try {
            work();
            return 0;
        } catch (const OraError& e) {
            return e.code();
        }
    }
};

TEST_F(DbmsSqlTest, CountsRowsOfSeveralTablesAsDirectQueriesDo) {
    for (const char* table : {"PLOM.PR107PAR", "PLOM.ISEC_USERS", "PLOM.JOB_START_LOG", "ORVI_UTIL.ORVI_EXS",
                              "ORVI_UTIL.ORVI_INSTALATIONS"}) {
        SCOPED_TRACE(table);
        std::string query = std::string("select count(*) from ") + table;
        Value c = open();
        parse(c, query);
        sql("DEFINE_COLUMN", {c, Value::integer(1), Value::integer(0)}, {N, N, N});
        EXPECT_EQ(sql("EXECUTE", {c}), Value::integer(0));
        EXPECT_EQ(sql("FETCH_ROWS", {c}), Value::integer(1));
        std::vector<Value> args{c, Value::integer(1), Value::null()};
        call(*context_, "DBMS_SQL", "COLUMN_VALUE", args, {N, N, N});
        EXPECT_EQ(std::to_string(args[2].asInteger()), rows(*session_, query).at(0));
        EXPECT_EQ(sql("FETCH_ROWS", {c}), Value::integer(0));
        std::vector<Value> closeArgs{c};
        call(*context_, "DBMS_SQL", "CLOSE_CURSOR", closeArgs);
        EXPECT_TRUE(closeArgs[0].isNull());
    }
}

TEST_F(DbmsSqlTest, DdlRunsAtParseWithoutExecute) {
    Value c = open();
    parse(c, "create table plom.dsql_made (a number)");
    EXPECT_EQ(exec(*session_, "insert into plom.dsql_made values (1)"), 1);
    EXPECT_EQ(sql("EXECUTE", {c}), Value::integer(0)) << "executing parsed DDL again does nothing";
}

TEST_F(DbmsSqlTest, DmlRunsOncePerExecuteWithTheBindsOfThatMoment) {
    exec(*session_, "create table plom.dsql_t (n number, t varchar2(20), d date)");
    Value c = open();
    parse(c, "insert into plom.dsql_t values (:n, :t, :d)");
    for (int i = 1; i <= 3; ++i) {
        sql("BIND_VARIABLE", {c, Value::text(":n"), Value::integer(i)}, {N, V, N});
        sql("BIND_VARIABLE", {c, Value::text("T"), Value::text("row " + std::to_string(i))}, {N, V, V});
        sql("BIND_VARIABLE", {c, Value::text("d"), Value::date(2460000.5 + i)}, {N, V, D});
        EXPECT_EQ(sql("EXECUTE", {c}), Value::integer(1));
    }
    parse(c, "update plom.dsql_t set t = t || '!' where n >= :least");
    sql("BIND_VARIABLE", {c, Value::text("least"), Value::integer(2)}, {N, V, N});
    EXPECT_EQ(sql("EXECUTE", {c}), Value::integer(2));
    EXPECT_EQ(rows(*session_, "select n, t from plom.dsql_t order by n"),
              (std::vector<std::string>{"1|row 1", "2|row 2!", "3|row 3!"}));
}

TEST_F(DbmsSqlTest, ColumnValueConvertsToTheDefinedType) {
    exec(*session_, "create table plom.dsql_v (n number, t varchar2(20), d date)");
    exec(*session_, "insert into plom.dsql_v values (1.5, '42', to_date('24.12.2025','DD.MM.YYYY'))");
    exec(*session_, "alter session set nls_date_format = 'DD.MM.YYYY'");
    Value c = open();
    parse(c, "select n, t, d, d from plom.dsql_v where n > :low");
    sql("BIND_VARIABLE", {c, Value::text("low"), Value::integer(0)}, {N, V, N});
    sql("DEFINE_COLUMN", {c, Value::integer(1), Value::null(), Value::integer(20)}, {N, N, V});
    sql("DEFINE_COLUMN", {c, Value::integer(2), Value::null()}, {N, N, N});
    sql("DEFINE_COLUMN", {c, Value::integer(3), Value::null(), Value::integer(20)}, {N, N, V});
    sql("DEFINE_COLUMN", {c, Value::integer(4), Value::null()}, {N, N, D});
    sql("EXECUTE", {c});
    ASSERT_EQ(sql("FETCH_ROWS", {c}), Value::integer(1));
    struct Case {
        int position;
        OraType type;
        Value expected;
    } cases[] = {
        {1, V, Value::text("1.5")},
        {2, N, Value::integer(42)},
        {3, V, Value::text("24.12.2025")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.position);
        std::vector<Value> args{c, Value::integer(k.position), Value::null()};
        call(*context_, "DBMS_SQL", "COLUMN_VALUE", args, {N, N, k.type});
        EXPECT_EQ(args[2], k.expected);
    }
    std::vector<Value> args{c, Value::integer(4), Value::null()};
    call(*context_, "DBMS_SQL", "COLUMN_VALUE", args, {N, N, D});
    EXPECT_TRUE(args[2].isNumeric()) << "a DATE comes back as a date";
}

// A LONG longer than any PL/SQL variable is read piece by piece; the pieces count characters.
TEST_F(DbmsSqlTest, LongColumnIsReadInPiecesOfCharacters) {
    exec(*session_, "create table plom.dsql_long (n number, t long)");
    std::string text;
    for (int i = 0; i < 25000; ++i) text += i % 1000 == 0 ? "\xC5\xA1" "abc" : "abcd";   // "š" is two bytes
    BindSet binds;
    binds.declare("T", OraType::Long).value = Value::text(text);
    exec(*session_, "insert into plom.dsql_long values (1, :t)", binds);
    exec(*session_, "insert into plom.dsql_long values (2, null)");

    Value c = open();
    parse(c, "select t from plom.dsql_long order by n");
    sql("DEFINE_COLUMN_LONG", {c, Value::integer(1)});
    sql("EXECUTE", {c});
    ASSERT_EQ(sql("FETCH_ROWS", {c}), Value::integer(1));
    std::string whole;
    std::vector<long long> lengths;
    for (long long offset = 0;;) {
        std::vector<Value> args{c, Value::integer(1), Value::integer(32000), Value::integer(offset), Value::null(),
                                Value::null()};
        call(*context_, "DBMS_SQL", "COLUMN_VALUE_LONG", args);
        const long long length = args[5].asInteger();
        if (length == 0) {
            EXPECT_TRUE(args[4].isNull()) << "past the end the piece is NULL";
            break;
        }
        lengths.push_back(length);
        whole += args[4].asText();
        offset += length;
    }
    EXPECT_EQ(lengths, (std::vector<long long>{32000, 32000, 32000, 4000}));
    EXPECT_EQ(whole, text);

    ASSERT_EQ(sql("FETCH_ROWS", {c}), Value::integer(1));
    std::vector<Value> args{c, Value::integer(1), Value::integer(10), Value::integer(0), Value::null(), Value::null()};
    call(*context_, "DBMS_SQL", "COLUMN_VALUE_LONG", args);
    EXPECT_TRUE(args[4].isNull()) << "a NULL LONG gives an empty piece";
    EXPECT_EQ(args[5].asInteger(), 0);

    Value plain = open();
    parse(plain, "select t from plom.dsql_long");
    sql("DEFINE_COLUMN", {plain, Value::integer(1), Value::null(), Value::integer(10)}, {N, N, V});
    sql("EXECUTE", {plain});
    sql("FETCH_ROWS", {plain});
    EXPECT_EQ(errorOf([&] {
                  std::vector<Value> a{plain, Value::integer(1), Value::integer(10), Value::integer(0), Value::null(),
                                       Value::null()};
                  call(*context_, "DBMS_SQL", "COLUMN_VALUE_LONG", a);
              }),
              1007)
        << "a column defined otherwise is not read in pieces";
}

TEST_F(DbmsSqlTest, MisuseFailsWithOraclesErrors) {
    exec(*session_, "create table plom.dsql_e (n number)");
    exec(*session_, "insert into plom.dsql_e values (1)");
    exec(*session_, "insert into plom.dsql_e values (2)");
    struct Case {
        const char* what;
        int code;
        std::function<void()> work;
    } cases[] = {
        {"cursor never opened", 29471, [&] { sql("EXECUTE", {Value::integer(987654)}); }},
        {"NULL cursor", 1001, [&] { sql("FETCH_ROWS", {Value::null()}); }},
        {"closed cursor", 29471,
         [&] {
             std::vector<Value> args{open()};
             Value c = args[0];
             call(*context_, "DBMS_SQL", "CLOSE_CURSOR", args);
             parse(c, "select 1 from dual");
         }},
        {"execute before parse", 1003, [&] { sql("EXECUTE", {open()}); }},
        {"fetch before execute", 1002,
         [&] {
             Value c = open();
             parse(c, "select n from plom.dsql_e");
             sql("FETCH_ROWS", {c});
         }},
        {"bind of a name the statement lacks", 1006,
         [&] {
             Value c = open();
             parse(c, "select n from plom.dsql_e where n = :n");
             sql("BIND_VARIABLE", {c, Value::text("m"), Value::integer(1)}, {N, V, N});
         }},
        {"unknown table at parse", 942, [&] { parse(open(), "select * from plom.no_such_table"); }},
        {"define beyond the select list", 1007,
         [&] {
             Value c = open();
             parse(c, "select n from plom.dsql_e");
             sql("DEFINE_COLUMN", {c, Value::integer(2), Value::null()}, {N, N, N});
         }},
        {"value of an undefined column", 1007,
         [&] {
             Value c = open();
             parse(c, "select n from plom.dsql_e");
             sql("EXECUTE", {c});
             sql("FETCH_ROWS", {c});
             sql("COLUMN_VALUE", {c, Value::integer(1), Value::null()}, {N, N, N});
         }},
        {"value into a variable of another type", 6562,
         [&] {
             Value c = open();
             parse(c, "select n from plom.dsql_e");
             sql("DEFINE_COLUMN", {c, Value::integer(1), Value::null()}, {N, N, N});
             sql("EXECUTE", {c});
             sql("FETCH_ROWS", {c});
             sql("COLUMN_VALUE", {c, Value::integer(1), Value::null()}, {N, N, V});
         }},
        {"exact fetch of two rows", 1422,
         [&] {
             Value c = open();
             parse(c, "select n from plom.dsql_e");
             sql("EXECUTE_AND_FETCH", {c, Value::integer(1)});
         }},
        {"exact fetch of no row", 1403,
         [&] {
             Value c = open();
             parse(c, "select n from plom.dsql_e where n > 5");
             sql("EXECUTE_AND_FETCH", {c, Value::integer(1)});
         }},
    };
    for (const auto& k : cases) EXPECT_EQ(errorOf(k.work), k.code) << k.what;
}

TEST_F(DbmsSqlTest, IsOpenFollowsOpenAndClose) {
    Value c = open();
    EXPECT_EQ(sql("IS_OPEN", {c}), Value::integer(1));
    std::vector<Value> args{c};
    call(*context_, "DBMS_SQL", "CLOSE_CURSOR", args);
    EXPECT_EQ(sql("IS_OPEN", {c}), Value::integer(0));
    EXPECT_EQ(sql("IS_OPEN", {Value::null()}), Value::integer(0));
    EXPECT_NE(open(), c) << "a new cursor gets a new number";
}

TEST_F(DbmsSqlTest, NativeIsALanguageFlagConstant) {
    EXPECT_EQ(package("DBMS_SQL").constant("NATIVE"), Value::integer(1));
    EXPECT_FALSE(package("DBMS_SQL").constant("NO_SUCH").has_value());
}

} // namespace
} // namespace engine::testing

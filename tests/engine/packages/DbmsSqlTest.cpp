// DBMS_SQL reading a LONG longer than any PL/SQL variable, called directly over a real session;
// its blocks are cases of tests/engine/cases/dbmssql.case.
#include "PackageFixture.h"

namespace engine::testing {
namespace {

// Short names for the argument types given to DEFINE_COLUMN below.
constexpr OraType N = OraType::Number;
constexpr OraType V = OraType::Varchar2;

class DbmsSqlTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        // SYSTEM's session creates and reads a table in PLOM's schema.
        useSession("SYSTEM", "MANAGER");
    }

    // args is copied, so OUT values are lost; the piece reads below call call() with their own
    // vector.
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

// A LONG longer than any PL/SQL variable is read piece by piece; the pieces count characters.
TEST_F(DbmsSqlTest, LongColumnIsReadInPiecesOfCharacters) {
    exec(*session_, "create table plom.dsql_long (n number, t long)");
    std::string text;
    // 25 of the 25000 pieces, at i = 0, 1000, ..., 24000, are "šabc", so the text is 100000
    // characters but 100025 bytes.
    for (int i = 0; i < 25000; ++i) text += i % 1000 == 0 ? "\xC5\xA1" "abc" : "abcd";   // "š" is two bytes
    BindSet binds;
    binds.declare("T", OraType::Long).value = Value::text(text);
    exec(*session_, "insert into plom.dsql_long values (1, :t)", binds);
    exec(*session_, "insert into plom.dsql_long values (2, null)");

    Value c = open();
    // ORDER BY n puts the long row first and the NULL row second.
    parse(c, "select t from plom.dsql_long order by n");
    sql("DEFINE_COLUMN_LONG", {c, Value::integer(1)});
    sql("EXECUTE", {c});
    ASSERT_EQ(sql("FETCH_ROWS", {c}), Value::integer(1));
    std::string whole;
    std::vector<long long> lengths;
    for (long long offset = 0;;) {
        // Cursor, column 1, piece length 32000, offset, and then the OUT piece and its length.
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
        // The offset advances by the characters returned.
        offset += length;
    }
    // 100000 characters make three pieces of 32000 and one of 4000; counted in bytes, the last
    // would be 4025.
    EXPECT_EQ(lengths, (std::vector<long long>{32000, 32000, 32000, 4000}));
    EXPECT_EQ(whole, text);

    ASSERT_EQ(sql("FETCH_ROWS", {c}), Value::integer(1));
    std::vector<Value> args{c, Value::integer(1), Value::integer(10), Value::integer(0), Value::null(), Value::null()};
    call(*context_, "DBMS_SQL", "COLUMN_VALUE_LONG", args);
    EXPECT_TRUE(args[4].isNull()) << "a NULL LONG gives an empty piece";
    EXPECT_EQ(args[5].asInteger(), 0);

    Value plain = open();
    parse(plain, "select t from plom.dsql_long");
    // An ordinary DEFINE_COLUMN of size 10, with the NULL column argument typed VARCHAR2.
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

} // namespace
} // namespace engine::testing

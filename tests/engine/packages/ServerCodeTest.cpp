// The seeded memo filter over a statement longer than the case files hold; the rest of the seeded
// server code is checked by tests/engine/cases/servercode.case.
#include "../EngineTestDatabase.h"

namespace engine::testing {
namespace {

class ServerCodeTest : public EngineTestDatabase {
protected:
    ServerCodeTest() : EngineTestDatabase("kalvendo-servercode-") {}
};

// A statement longer than any PL/SQL variable is searched in pieces: a match near its end, and one
// across the border of two pieces, are found.
TEST_F(ServerCodeTest, MemoFilterSearchesALongStatementInPieces) {
    auto admin = logon("ADMIN", "ADMIN");
    std::string text(100000, 'x');
    text.replace(99990, 7, "NEAREND");          // near the end
    text.replace(27997, 7, "ACROSSB");          // over the first piece's end (28000 characters)
    BindSet binds;
    binds.declare("CONT", OraType::Long).value = Value::text(text);
    admin->execute("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont) "
                   "values ('LONG_FILTER', 1, 'N', :cont)",
                   binds);
    struct Case {
        const char* filter;
        const char* expected;
    } cases[] = {{"nearend", "T"}, {"acrossb", "T"}, {"xACROSSBx", "T"}, {"NOT_THERE", "F"}, {"xxxxxxxxxxxy", "F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(rows(*admin, std::string("select orvi_util.getMemoFiltExs(rowid, '") + c.filter +
                                   "') from orvi_util.orvi_exs where script_name = 'LONG_FILTER'"),
                  std::vector<std::string>{c.expected});
    }
}

} // namespace
} // namespace engine::testing

// The block the tool sends to read a stored statement's LONG text, with a text longer than the
// case files hold; the tool's logon blocks are cases of tests/engine/cases/servercode.case.
#include "../EngineTestDatabase.h"

namespace engine::testing {
namespace {

// Opens a fresh database per test under the given folder prefix; the test logs on as ADMIN through
// the inherited logon.
class QuotedBlockTest : public EngineTestDatabase {
protected:
    QuotedBlockTest() : EngineTestDatabase("kalvendo-quoted-") {}
};

TEST_F(QuotedBlockTest, LongTextOfAStoredStatementThroughACursorBlock) {
    auto admin = logon("ADMIN", "ADMIN");
    // The stored text is 5000 'x' characters followed by a 24-character tail, 5024 characters in
    // all. Comparing the whole string checks that neither end was cut.
    std::string text(5000, 'x');
    text += "\nend of a long statement";
    BindSet binds;
    // The text is bound as LONG so the insert stores it in script_cont as that type;
    // script_counter 3 and owner ADMIN let both blocks below find it.
    binds.declare("CONT", OraType::Long).value = Value::text(text);
    admin->execute("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont, script_owner) "
                   "values ('LONG_TEST', 3, 'N', :cont, 'ADMIN')",
                   binds);
    // The commit is issued before the blocks run on the same session.
    exec(*admin, "commit");
    // This is the tool's block with its own line breaks and spacing. It declares a local vred but
    // fetches into the bind :vred, so the answer comes back through the bind, not the local.
    const std::string quGetLong = "DECLARE\n  vred VARCHAR2(30000):='';\n  CURSOR curLong IS \n"
                                  "     select script_cont from orvi_util.orvi_exs where script_name =:skripta and\n"
                                  "                script_counter=:stevec;\nBEGIN\n   OPEN curLong;\n"
                                  "    FETCH curLong INTO :vred;\n    CLOSE curLong;\nEND;";
    // The same block with an extra owner condition bound as :lastnik, so the two queries differ
    // only in that predicate.
    const std::string quGetLongOwner = "DECLARE\n  vred VARCHAR2(30000):='';\n  CURSOR curLong IS \n"
                                       "     select script_cont from orvi_util.orvi_exs \n"
                                       "     where script_name =:skripta and script_owner=:lastnik and script_counter=:stevec;\n"
                                       "BEGIN\n   OPEN curLong;\n    FETCH curLong INTO :vred;\n    CLOSE curLong;\nEND;";
    // The loop walks pointers so that the owner variant can be recognised by address, and only it
    // gets the LASTNIK bind.
    for (const auto* block : {&quGetLong, &quGetLongOwner}) {
        BindSet b;
        b.declare("SKRIPTA", OraType::Varchar2).value = Value::text("LONG_TEST");
        b.declare("STEVEC", OraType::Number).value = Value::integer(3);
        if (block == &quGetLongOwner) b.declare("LASTNIK", OraType::Varchar2).value = Value::text("ADMIN");
        // VRED is declared with room for 30000 characters, enough for the 5024-character text; a
        // smaller size would not hold it.
        b.declare("VRED", OraType::Varchar2, 30000);
        admin->execute(*block, b);
        EXPECT_EQ(b.find("VRED")->value.asText(), text);
    }
}

} // namespace
} // namespace engine::testing

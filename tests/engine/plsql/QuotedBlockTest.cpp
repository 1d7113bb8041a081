// The blocks the tool itself sends at logon, for the large rollback segment and to read a
// stored statement's LONG text, run against the seeded schemas as the tool runs them.
#include "PlSqlFixture.h"

namespace engine::testing {
namespace {

class QuotedBlockTest : public PlSqlFixture {};

TEST_F(QuotedBlockTest, LogonParameterBlockQualifiedAndInTheOwnersSchema) {
    auto system = logon("SYSTEM", "MANAGER");
    runCases(*system, {{"qualified", "begin\n  plom.pckLogParam.InitParam('JANEZ');\nend;", {}, "OK"}});
    EXPECT_EQ(value(*system, "select plom.pckLogParam.getUser from dual"), "JANEZ");
    // In multi-installation mode the call is unqualified and resolves in the owner's schema.
    runCases(*plom_, {{"unqualified", "begin\n  pckLogParam.InitParam('METKA');\nend;", {}, "OK"}});
    EXPECT_EQ(value(*plom_, "select pckLogParam.getUser from dual"), "METKA");
    EXPECT_EQ(value(*system, "select plom.pckLogParam.getUser from dual"), "JANEZ");
}

TEST_F(QuotedBlockTest, LargeRollbackSegmentSwitch) {
    auto system = logon("SYSTEM", "MANAGER");
    EXPECT_EQ(value(*system, " select PLOM.PCKLogParam.CanUseLargeRB largeRB from dual"), "D");
    runCases(*system, {
        {"offline", "begin\norvi_util.activateLARGERB('RBBIG','OFFLINE');\nend;", {}, "OK"},
        {"unknown segment", "begin\norvi_util.activateLARGERB('NO_SUCH','ONLINE');\nend;", {},
         "ORA-01534: rollback segment 'NO_SUCH' doesn't exist | ORA-06512: at \"ORVI_UTIL.ACTIVATELARGERB\", line 11 | "
         "ORA-06512: at line 2"},
        {"a quote in the name is refused before it reaches the statement",
         "begin\norvi_util.activateLARGERB('RBBIG\" ONLINE --','ONLINE');\nend;", {},
         "ORA-20002: Invalid rollback segment name: RBBIG\" ONLINE -- | ORA-06512: at \"ORVI_UTIL.ACTIVATELARGERB\", line 8 | "
         "ORA-06512: at line 2"},
    });
    EXPECT_EQ(value(*system, "select s.status from v$rollstat s, v$rollname n where s.usn = n.usn and n.name = 'RBBIG'"),
              "OFFLINE");
}

TEST_F(QuotedBlockTest, LongTextOfAStoredStatementThroughACursorBlock) {
    auto admin = logon("ADMIN", "ADMIN");
    std::string text(5000, 'x');
    text += "\nend of a long statement";
    BindSet binds;
    binds.declare("CONT", OraType::Long).value = Value::text(text);
    admin->execute("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont, script_owner) "
                   "values ('LONG_TEST', 3, 'N', :cont, 'ADMIN')",
                   binds);
    exec(*admin, "commit");
    const std::string quGetLong = "DECLARE\n  vred VARCHAR2(30000):='';\n  CURSOR curLong IS \n"
                                  "     select script_cont from orvi_util.orvi_exs where script_name =:skripta and\n"
                                  "                script_counter=:stevec;\nBEGIN\n   OPEN curLong;\n"
                                  "    FETCH curLong INTO :vred;\n    CLOSE curLong;\nEND;";
    const std::string quGetLongOwner = "DECLARE\n  vred VARCHAR2(30000):='';\n  CURSOR curLong IS \n"
                                       "     select script_cont from orvi_util.orvi_exs \n"
                                       "     where script_name =:skripta and script_owner=:lastnik and script_counter=:stevec;\n"
                                       "BEGIN\n   OPEN curLong;\n    FETCH curLong INTO :vred;\n    CLOSE curLong;\nEND;";
    for (const auto* block : {&quGetLong, &quGetLongOwner}) {
        BindSet b;
        b.declare("SKRIPTA", OraType::Varchar2).value = Value::text("LONG_TEST");
        b.declare("STEVEC", OraType::Number).value = Value::integer(3);
        if (block == &quGetLongOwner) b.declare("LASTNIK", OraType::Varchar2).value = Value::text("ADMIN");
        b.declare("VRED", OraType::Varchar2, 30000);
        admin->execute(*block, b);
        EXPECT_EQ(b.find("VRED")->value.asText(), text);
    }
}

} // namespace
} // namespace engine::testing

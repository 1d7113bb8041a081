// Anonymous blocks whose lines end in a lone carriage return, as generated blocks arrive from
// editors; the other blocks are cases of tests/engine/cases/blocks.case.
#include "../PlomTestDatabase.h"

namespace engine::testing {
namespace {

class BlockTest : public PlomTestDatabase {
protected:
    BlockTest() : PlomTestDatabase("kalvendo-block-") {}
};

TEST_F(BlockTest, LoneCarriageReturnsEndLines) {
    BindSet binds;
    binds.declare("R", OraType::Varchar2, 10);
    plom->execute("-- comment\rDECLARE\rBEGIN\r  :r := 'x';\rEND;", binds);
    EXPECT_EQ(text(binds.find("R")->value), "x") << "an empty DECLARE after a leading comment";

    // the call block the tool generates for a stored function, with named notation and output
    auto system = logon("SYSTEM", "MANAGER");
    system->enableOutput(0);
    BindSet none;
    system->execute("-- plom.getSequence\rDECLARE b VARCHAR2(200):='v' ; c CHAR :='x'; n NUMBER :=0;\rbegin\r"
                    "dbms_output.put_line( to_char(plom.getSequence(\r        PTABLE=> 'JOB_START_LOG'  )));\rend;",
                    none);
    std::vector<std::string> output;
    for (std::string line; system->getOutputLine(line);) output.push_back(line);
    EXPECT_EQ(output, std::vector<std::string>{"1"});
}

} // namespace
} // namespace engine::testing

// A stored unit sent with its script's "/" line, which the case files cannot hold: the other
// stored-unit cases are in tests/engine/cases/storedunits.case.
#include "../PlomTestDatabase.h"

namespace engine::testing {
namespace {

class StoredUnitTest : public PlomTestDatabase {
protected:
    StoredUnitTest() : PlomTestDatabase("kalvendo-unit-") {}
};

TEST_F(StoredUnitTest, AStoredUnitSentWithItsSlashLineHasASyntaxError) {
    exec(*plom, "CREATE OR REPLACE PROCEDURE p_slash IS\nBEGIN\n  NULL;\nEND;\n/");
    EXPECT_EQ(rows(*plom, "SELECT status FROM user_objects WHERE object_name = 'P_SLASH'"),
              std::vector<std::string>{"INVALID"});
    EXPECT_EQ(rows(*plom, "SELECT line || ':' || position || ' ' || substr(text, 1, 37) FROM user_errors "
                          "WHERE name = 'P_SLASH'"),
              std::vector<std::string>{"5:1 PLS-00103: Encountered the symbol \"/\""});
}

} // namespace
} // namespace engine::testing

// DBMS_OUTPUT as a PL/SQL program writes it and the client reads it.
#include "PackageFixture.h"

namespace engine::testing {
namespace {

// Calls DBMS_OUTPUT directly in PLOM's session and reads what the client would receive through
// clientLines.
class DbmsOutputTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        useSession("PLOM", "PLOM");
    }

    // args is taken by value, so OUT values are lost; tests that need them call call() with their
    // own vector.
    Value out(const std::string& name, std::vector<Value> args = {}) {
        return call(*context_, "DBMS_OUTPUT", name, args);
    }
};

TEST_F(DbmsOutputTest, LinesReachClientInOrderWhenEnabled) {
    out("ENABLE", {Value::integer(100000)});
    out("PUT_LINE", {Value::text("first")});
    out("PUT_LINE", {Value::integer(42)});
    // A NULL line reaches the client as an empty line.
    out("PUT_LINE", {Value::null()});
    out("PUT_LINE", {Value::text("last")});
    EXPECT_EQ(clientLines(), (std::vector<std::string>{"first", "42", "", "last"}));
    // clientLines takes the lines out of the buffer, so a second read finds none.
    EXPECT_TRUE(clientLines().empty());
}

TEST_F(DbmsOutputTest, NothingIsBufferedWhileDisabled) {
    out("PUT_LINE", {Value::text("before enable")});
    out("ENABLE");
    out("PUT_LINE", {Value::text("kept")});
    // DISABLE also discards "kept", which was put while enabled.
    out("DISABLE");
    out("PUT_LINE", {Value::text("after disable")});
    out("ENABLE");
    EXPECT_TRUE(clientLines().empty());
}

TEST_F(DbmsOutputTest, PutPiecesJoinIntoOneLineAtNewLine) {
    out("ENABLE");
    out("PUT", {Value::text("a")});
    // A number becomes text as it is put, 1.5 giving "1.5".
    out("PUT", {Value::real(1.5)});
    out("PUT", {Value::text("b")});
    EXPECT_TRUE(clientLines().empty()) << "an unfinished line is not readable yet";
    out("NEW_LINE");
    EXPECT_EQ(clientLines(), (std::vector<std::string>{"a1.5b"}));
}

TEST_F(DbmsOutputTest, GetLineGivesStatusZeroPerLineThenOne) {
    // Enabling from the session side works like ENABLE.
    session_->enableOutput(20000);
    out("PUT_LINE", {Value::text("only")});
    // GET_LINE writes its OUT line and status back into args.
    std::vector<Value> args{Value::null(), Value::null()};
    call(*context_, "DBMS_OUTPUT", "GET_LINE", args);
    EXPECT_EQ(args[0], Value::text("only"));
    EXPECT_EQ(args[1], Value::integer(0));
    call(*context_, "DBMS_OUTPUT", "GET_LINE", args);
    EXPECT_TRUE(args[0].isNull());
    EXPECT_EQ(args[1], Value::integer(1));
}

TEST_F(DbmsOutputTest, OverflowRaisesOru10027WithTheLimit) {
    struct Case {
        int enableSize;
        std::size_t limit;
    } cases[] = {{2000, 2000}, {500, 2000}, {5000, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enableSize);
        // DISABLE empties what the previous case left, so each case starts from an empty buffer.
        out("DISABLE");
        out("ENABLE", {Value::integer(c.enableSize)});
        // limit-10 bytes plus the 11 below make limit+1, one byte past the buffer: for 2000, 1990
        // and 11.
        out("PUT_LINE", {Value::text(std::string(c.limit - 10, 'x'))});
        try {
            out("PUT_LINE", {Value::text(std::string(11, 'y'))});
            ADD_FAILURE() << "no overflow";
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), 20000);
            EXPECT_EQ(e.message(),
                      "ORA-20000: ORU-10027: buffer overflow, limit of " + std::to_string(c.limit) + " bytes");
        }
    }
}

TEST_F(DbmsOutputTest, NullBufferSizeMeansNoLimit) {
    out("ENABLE", {Value::null()});
    // 50 lines of 1000 bytes, 50000 in all, well past any of the sizes given elsewhere.
    for (int i = 0; i < 50; ++i) out("PUT_LINE", {Value::text(std::string(1000, 'z'))});
    EXPECT_EQ(clientLines().size(), 50u);
}

TEST_F(DbmsOutputTest, ReadingFreesRoomInTheBuffer) {
    out("ENABLE", {Value::integer(2000)});
    for (int round = 0; round < 3; ++round) {
        // Two unread 1500-byte lines would pass the 2000 limit, so this passes only because each
        // read empties the buffer before the next round.
        out("PUT_LINE", {Value::text(std::string(1500, 'r'))});
        EXPECT_EQ(clientLines().size(), 1u);
    }
}

TEST_F(DbmsOutputTest, LineLongerThan32767RaisesOru10028) {
    out("ENABLE", {Value::null()});
    // 32000 pending bytes plus 1000 make a line of 33000, past the 32767 limit.
    out("PUT", {Value::text(std::string(32000, 'p'))});
    try {
        out("PUT_LINE", {Value::text(std::string(1000, 'q'))});
        FAIL() << "no line overflow";
    } catch (const OraError& e) {
        EXPECT_EQ(e.message(), "ORA-20000: ORU-10028: line length overflow, limit of 32767 bytes per line");
    }
}

TEST_F(DbmsOutputTest, DisableDropsWhatWasBuffered) {
    out("ENABLE");
    out("PUT_LINE", {Value::text("dropped")});
    session_->disableOutput();
    session_->enableOutput(20000);
    EXPECT_TRUE(clientLines().empty());
}

} // namespace
} // namespace engine::testing

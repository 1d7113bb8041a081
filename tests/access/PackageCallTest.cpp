// PackageCall: the block it builds and how a failing call reaches the caller, on every back end.
#include "BackendTest.h"

#include "access/PackageCall.h"
#include "access/Query.h"

using namespace dbaccess;

using PackageCallTest = BackendTest;
KALVENDO_ON_EVERY_BACKEND(PackageCallTest);

// blockText is checked without a database. A function's result binds to :RESULT, and arguments
// bind to :P1 through :Pn in order. The package text is used as given, case included. An empty
// package leaves the bare member name.
TEST(PackageCallBlock, NamesEveryArgumentAsAPositionalBind) {
    const struct {
        const char* package;
        const char* member;
        int arguments;
        bool function;
        const char* block;
    } cases[] = {
        {"PLOM.PCKLOGPARAM", "getUser", 0, true, "begin :RESULT := PLOM.PCKLOGPARAM.getUser; end;"},
        {"PLOM.PCKLOGPARAM", "InitParam", 1, false, "begin PLOM.PCKLOGPARAM.InitParam(:P1); end;"},
        {"plom.pckOrviLog", "logOut", 2, true, "begin :RESULT := plom.pckOrviLog.logOut(:P1, :P2); end;"},
        {"", "activateLARGERB", 2, false, "begin activateLARGERB(:P1, :P2); end;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackageCall::blockText(c.package, c.member, c.arguments, c.function), QString::fromLatin1(c.block));
}

// Only a nonzero code and an ORA- prefix are required of the server's error, not a particular
// number.
TEST_P(PackageCallTest, CallOfAMissingPackage_ThrowsTheServersError) {
    auto session = logon();
    PackageCall call(*session, QStringLiteral("PLOM.NO_SUCH_PACKAGE"));
    const OracleError error = errorOf([&] { call.callProcedure("anything", {1, QStringLiteral("x")}); });
    EXPECT_NE(error.code(), 0);
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("ORA-"))) << error.message().toStdString();
}

TEST_P(PackageCallTest, ProcedureCall_RunsThePackagesProcedureWithItsArguments) {
    auto session = logon();
    // Server output is enabled before PUT_LINE so that getLine has the line to return; status 0
    // from getLine means a line was read.
    session->enableServerOutput(10000);
    PackageCall output(*session, QStringLiteral("DBMS_OUTPUT"));
    output.callProcedure("PUT_LINE", {QStringLiteral("hello")});
    QString line;
    int status = -1;
    session->getLine(line, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(line, QStringLiteral("hello"));
}

TEST_P(PackageCallTest, FunctionCall_ReturnsTheResultAndOutArguments) {
    auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    // The specification and the body are created one statement per Query, each executed on its
    // own.
    for (const char* ddl : {
             "create or replace package calc as\n"
             "  function twice(n in number, label out varchar2, stamp in out date) return number;\n"
             "end calc;",
             "create or replace package body calc as\n"
             "  function twice(n in number, label out varchar2, stamp in out date) return number is\n"
             "  begin\n"
             "    label := 'n=' || n;\n"
             "    stamp := stamp + 1;\n"
             "    return n * 2;\n"
             "  end;\n"
             "end calc;"}) {
        Query q(*session);
        q.setSqlText(ddl);
        q.execute();
    }
    const QDateTime day(QDate(2011, 3, 15), QTime(8, 0));
    PackageCall call(*session, QStringLiteral("PLOM.CALC"));
    // Argument 0 is a plain in value, argument 1 an out string with room for 100 characters, and
    // argument 2 an in-out date starting at day. The function's result comes back as a Float.
    const QVariant result = call.callFunction(
        "twice", VariableType::Float,
        {21, PackageCall::out(VariableType::String, 100), PackageCall::inOut(VariableType::Date, day)});
    EXPECT_EQ(result.toDouble(), 42.0);
    // parameter() reads back every argument after the call, the in value as well: twice(21) gives
    // 42, the label "n=21", and the stamp one day later.
    EXPECT_EQ(call.parameter(0).toLongLong(), 21);
    EXPECT_EQ(call.parameter(1).toString(), QStringLiteral("n=21"));
    EXPECT_EQ(call.parameter(2).toDateTime(), day.addDays(1));
    // callIntegerFunction gives the result as an integer, 5 * 2 = 10; here the out string is
    // declared without a size.
    EXPECT_EQ(call.callIntegerFunction("twice", {5, PackageCall::out(VariableType::String), PackageCall::inOut(VariableType::Date, day)}), 10);
}

// The errors window's logic without a window: the listing, the statements per kind, a compile pass, quoting and dropping.
#include "InvalidObjectsFixture.h"

#include "access/DataSet.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using deployment::CompileOutcome;
using deployment::CompileResult;
using deployment::InvalidObjects;
using deployment::ObjectRef;

class InvalidObjectsTest : public InvalidObjectsFixture {
protected:
    // The DataSet is made once and reused, so a test can still read fields such as POZ or
    // OBJECT_NAME of the last listing after this returns. The status filter follows the listing
    // kind, and ime is a LIKE pattern, "%" matching every name.
    std::vector<ObjectRef> listed(InvalidObjects::Listing listing = InvalidObjects::Listing::Invalid,
                                  InvalidObjects::Order order = InvalidObjects::Order::LastModification,
                                  const QString& ime = QStringLiteral("%")) {
        if (!listing_)
            listing_ = std::make_unique<dbaccess::DataSet>(main->osOracle);
        InvalidObjects::prepareListing(*listing_, listing, order, QStringLiteral("PLOM"),
                                       listing == InvalidObjects::Listing::Invalid ? QStringLiteral("INVALID")
                                                                                   : QStringLiteral("ALL"),
                                       ime);
        listing_->open();
        return InvalidObjects::objectsOf(*listing_);
    }

    // The listing's DataSet is freed before the base fixture tears down the session it was opened
    // on.
    void TearDown() override {
        listing_.reset();
        InvalidObjectsFixture::TearDown();
    }

    std::unique_ptr<dbaccess::DataSet> listing_;   // quInvalid, as the window has it
};

TEST_F(InvalidObjectsTest, InvalidListingComesInCompileOrder) {
    createInvalidSchema();
    EXPECT_EQ(described(listed()), invalidSchemaInCompileOrder());
    // The first row of the INVALID listing carries "@" in POZ.
    EXPECT_EQ(listing_->field(0, listing_->fieldIndex(QStringLiteral("POZ"))).asString(), QStringLiteral("@"));
    // Dates as day.month.year and the time to the minute.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}  \\d\\d:\\d\\d$"))
                    .match(listing_->field(0, listing_->fieldIndex(QStringLiteral("LAST_MODIFICATION"))).asString())
                    .hasMatch());
}

TEST_F(InvalidObjectsTest, OrderLineOfEachListing) {
    struct Case {
        InvalidObjects::Listing listing;
        InvalidObjects::Order order;
        const char* line;
    };
    // Only the INVALID listing puts Poz ahead of the sort columns. The ALL listing orders by its
    // chosen column alone, and by timestamp descending for last modification.
    const Case cases[] = {
        {InvalidObjects::Listing::Invalid, InvalidObjects::Order::Name, "order by Poz,object_type,object_name"},
        {InvalidObjects::Listing::All, InvalidObjects::Order::Type, "order by object_type,object_name"},
        {InvalidObjects::Listing::All, InvalidObjects::Order::Name, "order by object_name"},
        {InvalidObjects::Listing::All, InvalidObjects::Order::LastModification, "order by timestamp desc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvalidObjects::orderLine(c.listing, c.order), QString::fromLatin1(c.line));
}

TEST_F(InvalidObjectsTest, CompileAndDropStatementPerKind) {
    struct Case {
        const char* type;
        const char* compile;
        const char* drop;
    };
    // Owner and name are always double-quoted. Package and body use COMPILE PACKAGE and COMPILE
    // BODY, while every other kind ends in "COMPILE " with a trailing space.
    const Case cases[] = {
        {"PACKAGE", R"(ALTER PACKAGE "PLOM"."X" COMPILE PACKAGE)", R"(DROP PACKAGE "PLOM"."X")"},
        {"PACKAGE BODY", R"(ALTER PACKAGE "PLOM"."X" COMPILE BODY)", R"(DROP PACKAGE BODY "PLOM"."X")"},
        {"FUNCTION", R"(ALTER FUNCTION "PLOM"."X" COMPILE )", R"(DROP FUNCTION "PLOM"."X")"},
        {"PROCEDURE", R"(ALTER PROCEDURE "PLOM"."X" COMPILE )", R"(DROP PROCEDURE "PLOM"."X")"},
        {"TRIGGER", R"(ALTER TRIGGER "PLOM"."X" COMPILE )", R"(DROP TRIGGER "PLOM"."X")"},
        {"VIEW", R"(ALTER VIEW "PLOM"."X" COMPILE )", R"(DROP VIEW "PLOM"."X")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ObjectRef object = plom(QStringLiteral("X"), QString::fromLatin1(c.type));
        EXPECT_EQ(InvalidObjects::compileStatement(object), QString::fromLatin1(c.compile));
        EXPECT_EQ(InvalidObjects::dropStatement(object), QString::fromLatin1(c.drop));
    }
}

TEST_F(InvalidObjectsTest, PassMakesEveryObjectValidAndReportsEach) {
    createInvalidSchema();
    InvalidObjects objects(main->osOracle);
    std::atomic<bool> cancel{false};
    QStringList reported;
    // The callback runs once per object, in the listing's order, after that object's compile.
    objects.compileAll(listed(), cancel, [&reported](const ObjectRef& object, const CompileResult& result) {
        EXPECT_EQ(result.outcome, CompileOutcome::Valid) << object.name.toStdString();
        reported << object.name + u' ' + object.type;
    });
    EXPECT_EQ(reported, invalidSchemaInCompileOrder());
    // After the pass, the INVALID listing is empty, so every unit really became VALID on the
    // server.
    EXPECT_TRUE(listed().empty());
}

TEST_F(InvalidObjectsTest, PassReportsWhatStaysInvalidAndStopsWhenCancelled) {
    createInvalidSchema(true);
    InvalidObjects objects(main->osOracle);
    std::atomic<bool> cancel{false};
    QStringList reported;
    // The callback sets cancel on the first StillInvalid result, which is the broken package body,
    // third in order. The pass stops there, so only three objects are reported and KV_F is never
    // compiled.
    objects.compileAll(listed(), cancel, [&](const ObjectRef& object, const CompileResult& result) {
        reported << object.name + u' ' + object.type;
        if (result.outcome == CompileOutcome::StillInvalid)
            cancel = true;
    });
    EXPECT_EQ(reported, invalidSchemaInCompileOrder().mid(0, 3));
    EXPECT_EQ(status(QStringLiteral("KV_F"), QStringLiteral("FUNCTION")), QStringLiteral("INVALID"));
}

TEST_F(InvalidObjectsTest, StillInvalidLooksOnlyAtTheOwnersObject) {
    createInvalidSchema();
    // DIRERU gets its own invalid KV_F. Compiling PLOM's KV_F still reports Valid, so the status
    // check after a compile is filtered by owner.
    dbaExecute(QStringLiteral("create or replace function direru.kv_f return number is begin return nosuch; end;"));
    ASSERT_EQ(status(QStringLiteral("DIRERU"), QStringLiteral("KV_F"), QStringLiteral("FUNCTION")), QStringLiteral("INVALID"));
    InvalidObjects objects(main->osOracle);
    EXPECT_EQ(objects.compile(plom(QStringLiteral("KV_F"), QStringLiteral("FUNCTION"))).outcome, CompileOutcome::Valid);
}

TEST_F(InvalidObjectsTest, MixedCaseAndLongNamesReachTheirOwnObjects) {
    createInvalidSchema();
    // The name is 50 characters. Its first 40 form a separate procedure, created below, whose body
    // reads no table and so stays VALID after invalidate().
    const QString longName = QStringLiteral("KV_A_PROCEDURE_NAME_THAT_RUNS_PAST_FORTY_CHARS_XYZ");
    ASSERT_EQ(longName.size(), 50);
    const QString body = QStringLiteral(" is n number; begin select count(*) into n from plom.kv_t; end;");
    dbaExecute(QStringLiteral("create or replace procedure plom.\"MixedCase\"") + body);
    dbaExecute(QStringLiteral("create or replace procedure plom.") + longName + body);
    // The cut name shown in the listing names another object.
    dbaExecute(QStringLiteral("create or replace procedure plom.") + longName.left(40) + QStringLiteral(" is begin null; end;"));
    invalidate();

    // The pattern matches both the long name and its 40-character cut. Only one row comes back
    // because the cut procedure is VALID and the INVALID listing leaves it out.
    const std::vector<ObjectRef> objects = listed(InvalidObjects::Listing::Invalid, InvalidObjects::Order::Name,
                                                  QStringLiteral("%_NAME_THAT_%"));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].name, longName);
    // The listing's OBJECT_NAME column shows the name cut to 40 characters, while the ObjectRef
    // keeps the full 50.
    EXPECT_EQ(listing_->field(0, listing_->fieldIndex(QStringLiteral("OBJECT_NAME"))).asString(), longName.left(40));

    InvalidObjects logic(main->osOracle);
    for (const ObjectRef& object : {objects[0], plom(QStringLiteral("MixedCase"), QStringLiteral("PROCEDURE"))}) {
        SCOPED_TRACE(object.name.toStdString());
        EXPECT_EQ(logic.compile(object).outcome, CompileOutcome::Valid);
        EXPECT_EQ(status(object.name, object.type), QStringLiteral("VALID"));
        logic.drop(object);
        EXPECT_EQ(status(object.name, object.type), QStringLiteral("<none>"));
    }
    // The cut-name procedure is still there and VALID, so the compile and drop reached the
    // long-named object and not the one the listing shows.
    EXPECT_EQ(status(longName.left(40), QStringLiteral("PROCEDURE")), QStringLiteral("VALID"));
}

TEST_F(InvalidObjectsTest, NameWithADoubleQuoteIsRefusedAndNothingRuns) {
    InvalidObjects objects(main->osOracle);
    // A double quote in the name could not be enclosed in the quoted identifier, so it is refused.
    const ObjectRef quoted = plom(QStringLiteral("KV\"P"), QStringLiteral("PROCEDURE"));
    const CompileResult result = objects.compile(quoted);
    EXPECT_EQ(result.outcome, CompileOutcome::Failed);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code(), 0);
    EXPECT_TRUE(result.error->message().contains(QStringLiteral("double quote")));
    // Both statement texts stay empty, showing the refusal happens before any SQL is set, for
    // compile and for drop alike.
    EXPECT_TRUE(objects.quExecute.sqlText().isEmpty());
    EXPECT_THROW(objects.drop(quoted), dbaccess::OracleError);
    EXPECT_TRUE(objects.quDyn.sqlText().isEmpty());
}

TEST_F(InvalidObjectsTest, FailingCompileStatementIsReportedWithTheServersError) {
    InvalidObjects objects(main->osOracle);
    const CompileResult result = objects.compile(plom(QStringLiteral("NO_SUCH_UNIT"), QStringLiteral("PROCEDURE")));
    EXPECT_EQ(result.outcome, CompileOutcome::Failed);
    ASSERT_TRUE(result.error);
    // The server's error code for the missing unit comes back in the result rather than being
    // thrown.
    EXPECT_EQ(result.error->code(), 4043);
}

} // namespace

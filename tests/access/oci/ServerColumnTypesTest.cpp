// The Oracle client back end over the stand-in client library, with what only a real server has:
// columns described as TIMESTAMP, BFILE, JSON, BOOLEAN and objects, and logons the server
// authenticates itself.
#include "../BackendTest.h"

#include "access/Query.h"

#include <QFile>

#include <dlfcn.h>

using namespace dbaccess;

namespace {

// Tells the stand-in server to describe select-list columns by name as a real server's types.
class ServerColumnTypes {
public:
    // If the library cannot be opened or lacks the function, declare_ stays null and available()
    // reports false.
    ServerColumnTypes() {
        library_ = dlopen(KALVENDO_FAKE_CLIENT, RTLD_NOW | RTLD_LOCAL);
        if (library_)
            declare_ = reinterpret_cast<Declare>(dlsym(library_, "kalvendoFakeServerColumnType"));
    }
    // The function pointer lives in the library, so it is called with two nulls before dlclose
    // drops the handle.
    ~ServerColumnTypes() {
        if (declare_)
            declare_(nullptr, nullptr);
        if (library_)
            dlclose(library_);
    }
    // Copies are forbidden because each one would dlclose the same handle.
    ServerColumnTypes(const ServerColumnTypes&) = delete;
    ServerColumnTypes& operator=(const ServerColumnTypes&) = delete;

    bool available() const { return declare_ != nullptr; }
    // Needs available(): declare_ is called without a check.
    void describe(const char* column, const char* typeName) { declare_(column, typeName); }

private:
    using Declare = void (*)(const char*, const char*);
    void* library_ = nullptr;
    Declare declare_ = nullptr;
};

class ServerColumnTypesTest : public ::testing::Test, protected BackendFixture {
protected:
    // Picks the client-library back end, so every logon goes through the library rather than the
    // embedded database.
    ServerColumnTypesTest() : BackendFixture(Backend::ClientLibrary) {}
    void SetUp() override {
        // A fatal assertion in SetUp keeps the test body from running, so describe is never
        // reached with a null pointer.
        ASSERT_TRUE(types.available()) << "the stand-in client library offers no column types";
        session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    }
    // Ends the session in TearDown, before the members are destroyed.
    void TearDown() override { session.reset(); }

    ServerColumnTypes types;
    std::unique_ptr<Session> session;
};

} // namespace

TEST_F(ServerColumnTypesTest, Timestamps_AreFetchedAsDateAndTimeAndTypedLikeDates) {
    // Columns are declared by their upper-case names, as the select list reports them, before the
    // query runs.
    types.describe("TS", "TIMESTAMP");
    types.describe("TSTZ", "TIMESTAMP WITH TIME ZONE");
    types.describe("TSLTZ", "TIMESTAMP WITH LOCAL TIME ZONE");
    types.describe("ANSI", "ANSI DATE");
    Query q(*session);
    // Every column is a to_date value; only the declared type tells the columns apart.
    q.setSqlText(QStringLiteral("select to_date('2024-03-15 13:45:07', 'YYYY-MM-DD HH24:MI:SS') ts, "
                                "to_date('2024-03-15 13:45:07', 'YYYY-MM-DD HH24:MI:SS') tstz, "
                                "to_date('2024-03-15 13:45:07', 'YYYY-MM-DD HH24:MI:SS') tsltz, "
                                "to_date('2024-03-15', 'YYYY-MM-DD') ansi from dual"));
    q.execute();
    ASSERT_FALSE(q.eof());
    const struct {
        const char* name;
        const char* dataType;
        QDateTime value;
    } cases[] = {
        {"TS", "TIMESTAMP", QDateTime(QDate(2024, 3, 15), QTime(13, 45, 7))},
        {"TSTZ", "TIMESTAMP WITH TIME ZONE", QDateTime(QDate(2024, 3, 15), QTime(13, 45, 7))},
        {"TSLTZ", "TIMESTAMP WITH LOCAL TIME ZONE", QDateTime(QDate(2024, 3, 15), QTime(13, 45, 7))},
        {"ANSI", "DATE", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Field field = q.field(QString::fromLatin1(c.name));
        // All four types are typed as Date; dataType keeps the server's name, except that "ANSI
        // DATE" is reported as "DATE".
        EXPECT_EQ(field.type(), FieldType::Date);
        EXPECT_EQ(field.def().dataType, QString::fromLatin1(c.dataType));
        EXPECT_EQ(field.asDateTime(), c.value);
    }
}

// JSON is read as Memo text and BOOLEAN as an Integer; the undeclared DUMMY column keeps its
// ordinary string type.
TEST_F(ServerColumnTypesTest, JsonAndBoolean_AreFetchedAsTheServersTextAndNumber) {
    types.describe("DOC", "JSON");
    types.describe("FLAG", "BOOLEAN");
    Query q(*session);
    q.setSqlText(QStringLiteral("select '{\"a\":[1,2]}' doc, 1 flag, dummy from dual"));
    q.execute();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("DOC").def().dataType, QStringLiteral("JSON"));
    EXPECT_EQ(q.field("DOC").type(), FieldType::Memo);
    EXPECT_EQ(q.field("DOC").asMemo(), QStringLiteral("{\"a\":[1,2]}"));
    EXPECT_EQ(q.field("FLAG").def().dataType, QStringLiteral("BOOLEAN"));
    EXPECT_EQ(q.field("FLAG").type(), FieldType::Integer);
    EXPECT_EQ(q.field("FLAG").asInteger(), 1);
    EXPECT_EQ(q.field("DUMMY").asString(), QStringLiteral("X"));
}

TEST_F(ServerColumnTypesTest, ColumnsWithoutAPlan_FailTheQueryWithUnimplementedFeatureNamingTheType) {
    const struct {
        const char* type;
        const char* message;
    } cases[] = {
        {"XMLTYPE", "ORA-03001: unimplemented feature: XMLTYPE columns"},
        {"ADDRESS_T", "ORA-03001: unimplemented feature: ADDRESS_T columns"},
        {"REF", "ORA-03001: unimplemented feature: REF columns"},
        {"VECTOR", "ORA-03001: unimplemented feature: VECTOR columns"},
        {"CURSOR", "ORA-03001: unimplemented feature: nested cursor columns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Declaring ODD again replaces its type, so each pass sees only the type of that case.
        types.describe("ODD", c.type);
        Query q(*session);
        q.setSqlText(QStringLiteral("select 'x' odd, dummy from dual"));
        // The failure comes from execute itself, with code 3001 and a message naming the type; for
        // CURSOR it names nested cursor columns.
        const OracleError error = errorOf([&] { q.execute(); });
        EXPECT_EQ(error.code(), 3001);
        EXPECT_EQ(error.message(), QString::fromLatin1(c.message));

        // Its description names the type, and the session goes on.
        q.describe();
        EXPECT_EQ(q.field("ODD").def().dataType, QString::fromLatin1(c.type));
        // A new query on the same session must still work after the failure.
        Query next(*session);
        next.setSqlText(QStringLiteral("select dummy from dual"));
        next.execute();
        EXPECT_EQ(next.field(0).asString(), QStringLiteral("X"));
    }
}

TEST_F(ServerColumnTypesTest, Bfile_IsReadWholeThroughItsLocator) {
    QByteArray contents;
    // 200000 bytes in a repeating pattern, i*7 mod 256, so any dropped or misordered byte shows in
    // the comparison.
    for (int i = 0; i < 200000; ++i)
        contents.append(static_cast<char>(i * 7 % 256));
    const QString file = dir.filePath(QStringLiteral("picture.bin"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(contents);
    out.close();

    types.describe("DOC", "BFILE");
    Query q(*session);
    // The text selected as DOC is the path the locator points at; the second row gives a null
    // BFILE.
    q.setSqlText(QStringLiteral("select '%1' doc, dummy from dual union all select null, dummy from dual").arg(file));
    q.execute();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("DOC").def().dataType, QStringLiteral("BFILE"));
    EXPECT_EQ(q.field("DOC").type(), FieldType::Blob);
    EXPECT_EQ(q.field("DOC").asBlob(), contents);
    // The null locator reads as a null field, while the other columns of that row are still
    // fetched.
    q.next();
    ASSERT_FALSE(q.eof());
    EXPECT_TRUE(q.field("DOC").isNull());
    EXPECT_EQ(q.field("DUMMY").asString(), QStringLiteral("X"));

    // A file the server cannot open is the server's error, and the session goes on.
    Query missing(*session);
    missing.setSqlText(QStringLiteral("select '%1' doc from dual").arg(dir.filePath(QStringLiteral("gone.bin"))));
    // The server's own error, code 22288, is raised from execute.
    EXPECT_EQ(errorOf([&] { missing.execute(); }).code(), 22288);
    Query next(*session);
    next.setSqlText(QStringLiteral("select dummy from dual"));
    next.execute();
    EXPECT_EQ(next.field(0).asString(), QStringLiteral("X"));
}

// The user "/" with no password, in SysDba mode, is left to the server, which connects the session
// as SYS.
TEST_F(ServerColumnTypesTest, ExternalAuthentication_WithSlashAsUserAndNoPassword_IsLeftToTheServer) {
    Session sysdba(environment);
    sysdba.logon(QStringLiteral("/"), QString(), connectString(), LogonMode::SysDba);
    ASSERT_TRUE(sysdba.isConnected());
    Query q(sysdba);
    q.setSqlText(QStringLiteral("select user from dual"));
    q.execute();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("SYS"));

    // The server knows no operating-system account as an ordinary user.
    for (const QString& user : {QStringLiteral("/"), QString()}) {
        Session normal(environment);
        // Without SysDba, both "/" and an empty user fail with 1017 and leave the session
        // disconnected.
        EXPECT_EQ(errorOf([&] { normal.logon(user, QString(), connectString()); }).code(), 1017);
        EXPECT_FALSE(normal.isConnected());
    }
}

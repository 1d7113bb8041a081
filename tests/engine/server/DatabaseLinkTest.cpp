// Queries through a database link reach another database file of the same server.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class DatabaseLinks : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        remote = server_->open(file("remote.kdb"));
        auto r = remote->logon("plom", "plom");
        exec(*r, "create table far (x number)");
        exec(*r, "insert into far values (42)");
        r->commit();
        server_->setLinkResolver([this](const std::string& host) {
            return host == "REMOTEDB" ? file("remote.kdb") : std::string();
        });
        addLink("PLOM", "REMOTE.WORLD", "REMOTEDB");
        addLink("PLOM", "NOWHERE", "UNKNOWN");
    }

    void addLink(const std::string& owner, const std::string& name, const std::string& host) {
        db_->testHooks().executeSqlite(
            "INSERT INTO \"SYS.LINK$\" (\"OWNER#\", \"NAME\", \"USERID\", \"PASSWORD\", \"HOST\") "
            "SELECT \"USER#\", '" + name + "', 'PLOM', 'PLOM', '" + host + "' FROM \"SYS.USER$\" WHERE \"NAME\" = '" +
            owner + "'");
    }

    std::shared_ptr<Database> remote;
};

TEST_F(DatabaseLinks, QueryReadsTheRemoteTableAndOpensATransaction) {
    auto s = logon("plom", "plom");
    EXPECT_EQ(rows(*s, "select x from far@remote"), std::vector<std::string>{"42"});
    EXPECT_TRUE(s->inTransaction());
}

TEST_F(DatabaseLinks, UnknownLinkOrHostFails) {
    auto s = logon("plom", "plom");
    EXPECT_EQ(errorOf(*s, "select x from far@missing"), 2019);
    EXPECT_EQ(errorOf(*s, "select x from far@nowhere"), 12154);
}

} // namespace

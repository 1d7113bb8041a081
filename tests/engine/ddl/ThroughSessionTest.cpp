// DDL through a logged-on session of a real database file: the server's error mapping, the
// commit around DDL, and constraints that survive reopening the file.
#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/Session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace engine::ddl::test {

class ThroughSessionTest : public ::testing::Test {
protected:
    ThroughSessionTest() {
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("kalvendo-ddl-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        open();
    }
    ~ThroughSessionTest() override {
        session_.reset();
        database_.reset();
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void open() {
        session_.reset();
        database_.reset();
        server_ = std::make_unique<Server>();
        database_ = server_->open((folder_ / "db.kdb").string());
        session_ = database_->logon("PLOM", "PLOM");
    }
    void exec(const std::string& sql) {
        BindSet binds;
        session_->execute(sql, binds);
    }
    std::string error(const std::string& sql) {
        try {
            exec(sql);
        } catch (const OraError& e) {
            return e.message();
        }
        return {};
    }

    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::shared_ptr<Database> database_;
    std::unique_ptr<Session> session_;
};

TEST_F(ThroughSessionTest, ConstraintsAnswerDmlWithOracleErrorsAfterReopen) {
    exec("create table kv_p (id number constraint kv_pk primary key, name varchar2(5) not null)");
    exec("create table kv_c (p_id number constraint kv_fk references kv_p, flag char(1) check (flag in ('Y', 'N')))");
    exec("insert into kv_p values (1, 'one')");
    exec("commit");
    open();
    EXPECT_EQ(error("insert into kv_p values (1, 'x')"), "ORA-00001: unique constraint (PLOM.KV_PK) violated");
    EXPECT_EQ(error("insert into kv_p values (2, 'abcdef')"),
              "ORA-12899: value too large for column \"PLOM\".\"KV_P\".\"NAME\" (actual: 6, maximum: 5)");
    EXPECT_EQ(error("insert into kv_p (id) values (3)"), "ORA-01400: cannot insert NULL into (\"PLOM\".\"KV_P\".\"NAME\")");
    EXPECT_EQ(error("insert into kv_c values (9, 'Y')"),
              "ORA-02291: integrity constraint (PLOM.KV_FK) violated - parent key not found");
    EXPECT_EQ(error("insert into kv_c values (1, 'X')").substr(0, 9), "ORA-02290");
    EXPECT_EQ(error("insert into kv_c values (1, 'Y')"), "");
    EXPECT_EQ(error("delete from kv_p"), "ORA-02292: integrity constraint (PLOM.KV_FK) violated - child record found");
}

TEST_F(ThroughSessionTest, EnablingViolatedForeignKeyFailsAndLeavesItDisabled) {
    exec("create table kv_p (id number primary key)");
    exec("create table kv_c (p_id number constraint kv_fk references kv_p disable)");
    exec("insert into kv_c values (5)");
    exec("commit");
    EXPECT_EQ(error("alter table kv_c enable constraint kv_fk"),
              "ORA-02298: cannot validate (PLOM.KV_FK) - parent keys not found");
    EXPECT_EQ(error("insert into kv_c values (6)"), "");
}

TEST_F(ThroughSessionTest, GrantOnPackageLeavesItsBodyValid) {
    exec("create or replace package kv_pk is function f return varchar2; end kv_pk;");
    exec("create or replace package body kv_pk is function f return varchar2 is begin return 'x'; end f; end kv_pk;");
    exec("grant execute on kv_pk to public");
    BindSet binds;
    auto result = session_->execute("select object_type || ' ' || status from user_objects where object_name = 'KV_PK' "
                                    "order by 1", binds);
    std::vector<std::string> statuses;
    std::vector<Value> row;
    while (result.cursor->fetch(row)) statuses.push_back(row[0].asText());
    EXPECT_EQ(statuses, (std::vector<std::string>{"PACKAGE BODY VALID", "PACKAGE VALID"}));
}

} // namespace engine::ddl::test

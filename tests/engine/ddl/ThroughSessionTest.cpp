// Constraints made through a session hold after the database file is opened again.
#include "../EngineTestDatabase.h"

namespace engine::testing {
namespace {

// Unlike the DDL fixtures, this one works through sessions on a database file that can be closed
// and opened again.
class ThroughSessionTest : public EngineTestDatabase {
protected:
    ThroughSessionTest() : EngineTestDatabase("kalvendo-ddl-") {}

    void reopen() {
        // The old database is released before a new Server opens the same file, so the test sees
        // only what was kept in the file.
        db_.reset();
        server_ = std::make_unique<Server>();
        db_ = server_->open(file("db.kdb"));
    }
    // Returns the OraError message, or an empty string when the statement succeeds; any other
    // exception passes through.
    static std::string error(Session& s, const std::string& sql) {
        try {
            exec(s, sql);
        } catch (const OraError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(ThroughSessionTest, ConstraintsAnswerDmlWithOracleErrorsAfterReopen) {
    {
        // This session lives only inside the block, so it ends after the commit and before the
        // reopen.
        auto plom = logon("PLOM", "PLOM");
        exec(*plom, "create table kv_p (id number constraint kv_pk primary key, name varchar2(5) not null)");
        exec(*plom, "create table kv_c (p_id number constraint kv_fk references kv_p, flag char(1) check (flag in ('Y', 'N')))");
        exec(*plom, "insert into kv_p values (1, 'one')");
        exec(*plom, "commit");
    }
    reopen();
    auto plom = logon("PLOM", "PLOM");
    // Each constraint kind answers with its own message. The cases are the primary key, the column
    // length (6 characters against a limit of 5), NOT NULL, the foreign key and the check.
    // Deleting a parent that has a child gives the child-record error.
    EXPECT_EQ(error(*plom, "insert into kv_p values (1, 'x')"), "ORA-00001: unique constraint (PLOM.KV_PK) violated");
    EXPECT_EQ(error(*plom, "insert into kv_p values (2, 'abcdef')"),
              "ORA-12899: value too large for column \"PLOM\".\"KV_P\".\"NAME\" (actual: 6, maximum: 5)");
    EXPECT_EQ(error(*plom, "insert into kv_p (id) values (3)"),
              "ORA-01400: cannot insert NULL into (\"PLOM\".\"KV_P\".\"NAME\")");
    EXPECT_EQ(error(*plom, "insert into kv_c values (9, 'Y')"),
              "ORA-02291: integrity constraint (PLOM.KV_FK) violated - parent key not found");
    EXPECT_EQ(error(*plom, "insert into kv_c values (1, 'X')").substr(0, 9), "ORA-02290");
    EXPECT_EQ(error(*plom, "insert into kv_c values (1, 'Y')"), "");
    EXPECT_EQ(error(*plom, "delete from kv_p"), "ORA-02292: integrity constraint (PLOM.KV_FK) violated - child record found");
}

} // namespace
} // namespace engine::testing

// What a user may read, change and grant by each path Oracle checks: directly, through public,
// private and connected-user links (as the link's user), and through definer's-rights units
// (the owner's direct grants, roles disabled) and invoker's-rights ones (the caller's roles).
#include "ServerFixture.h"

#include <map>

using namespace engine;
using namespace engine::testing;

namespace {

struct PathCase {
    const char* path;
    const char* user;   // the password is the user's name, except SYS's
    const char* statement;
    int expected;       // the ORA- code, 0 for success
};

// In order: later rows rely on the links and grants earlier ones made.
const PathCase kCases[] = {
    {"direct", "JANEZ", "select count(*) from plom.orvisemaphor", 942},
    {"direct", "JANEZ", "select count(*) from plom.isec_users", 0},
    {"direct", "JANEZ", "update plom.isec_users set useradmi = 1 where username = 'JANEZ'", 1031},
    {"direct", "ADMIN", "update plom.isec_users set useradmi = useradmi where username = 'JANEZ'", 0},
    {"direct", "ADMIN", "create user evil identified by evil", 1031},
    {"direct", "DIRERU", "create database link d_no using 'DEMO'", 1031},
    {"direct", "JANEZ", "create public database link p_no using 'DEMO'", 1031},
    {"direct", "JANEZ", "create database link far connect to kocka identified by kocka using 'OTHERDB'", 0},

    {"public link", "DIRERU", "select count(*) from plom.orvisemaphor@tarvel", 942},
    {"public link", "DIRERU", "update plom.isec_users@tarvel set useradmi = 1 where username = 'JANEZ'", 1031},
    {"public link", "DIRERU", "select count(*) from kocka.zgodovina@tarvel", 0},
    {"public link", "JANEZ", "select count(*) from kocka.tajno@tarvel", 0},
    {"public link", "JANEZ", "delete from kocka.tajno@tarvel where 1 = 0", 0},

    {"private link, wrong password", "JANEZ", "create database link y connect to sys identified by wrongpw using 'DEMO'", 0},
    {"private link, wrong password", "JANEZ", "select count(*) from dba_users@y", 1017},
    {"private link, wrong password", "JANEZ", "update plom.isec_users@y set useradmi = 1 where username = 'JANEZ'", 1017},

    {"link to SYS", "JANEZ", "create database link ys connect to sys identified by change_on_install using 'DEMO'", 0},
    {"link to SYS", "JANEZ", "select count(*) from dba_users@ys", 0},

    {"connected-user link", "JANEZ", "create database link me using 'DEMO'", 0},
    {"connected-user link", "JANEZ", "select count(*) from plom.orvisemaphor@me", 942},
    {"connected-user link", "JANEZ", "delete from plom.isec_users@me", 1031},
    {"connected-user link", "JANEZ", "select count(*) from kocka.zgodovina@me", 0},

    {"link to another file", "JANEZ", "select count(*) from plom.orvisemaphor@far", 942},
    {"link to another file", "JANEZ", "select count(*) from kocka.tajno@far", 0},

    // PLOM holds DBA through a role only.
    {"definer's rights", "PLOM", "begin plom.run_dr('create user evil identified by evil'); end;", 1031},
    {"definer's rights", "PLOM", "begin plom.run_dr('delete from kocka.tajno where 1 = 0'); end;", 942},
    {"definer's rights", "PLOM", "begin plom.run_dr('create database link dr_link using ''DEMO'''); end;", 1031},
    {"definer's rights", "PLOM", "begin plom.run_dr('grant igrupa to kocka'); end;", 1932},
    {"definer's rights", "ADMIN", "begin plom.run_dr('grant dba to admin'); end;", 1932},
    {"definer's rights", "ADMIN", "begin plom.dodelipravice('grant dba to admin'); end;", 1932},
    {"definer's rights", "ADMIN", "select count(*) from user_role_privs where granted_role = 'DBA' having count(*) = 0", 0},
    {"definer's rights", "JANEZ", "begin plom.run_dr('update plom.isec_users set useradmi = useradmi where 1 = 0'); end;", 0},
    {"definer's rights", "SYS", "begin plom.dodelipravice('grant select on orvisemaphor to janez'); end;", 0},
    {"definer's rights", "JANEZ", "select count(*) from plom.orvisemaphor", 0},
    {"definer's rights", "JANEZ", "begin plom.read_tajno; end;", 6550},

    {"invoker's rights", "PLOM", "begin plom.run_ir('delete from kocka.tajno where 1 = 0'); end;", 0},
    {"invoker's rights", "PLOM", "begin plom.run_ir('create database link ir_link using ''DEMO'''); end;", 0},
    {"invoker's rights", "ADMIN", "begin plom.run_ir('grant dba to admin'); end;", 1932},
    {"invoker's rights", "PLOM", "begin plom.run_ir('grant igrupa to kocka'); end;", 0},
    {"invoker's rights", "JANEZ", "begin plom.run_ir('update plom.isec_users set useradmi = 1'); end;", 1031},
    {"invoker's rights", "JANEZ", "begin plom.run_ir('create database link ir_janez using ''DEMO'''); end;", 0},
};

class PrivilegePaths : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        other_ = server_->open(file("other.kdb"));
        auto sys = other_->logon("SYS", "CHANGE_ON_INSTALL");
        exec(*sys, "create table kocka.tajno (x number)");
        server_->setLinkResolver([this](const std::string& host) {
            if (host == "DEMO") return file("db.kdb");
            return host == "OTHERDB" ? file("other.kdb") : std::string();
        });
        Session& s = session("SYS");
        exec(s, "create table kocka.tajno (x number)");
        exec(s, "insert into kocka.tajno values (1)");
        s.commit();
        exec(s, "grant create database link to janez");
        Session& plom = session("PLOM");
        exec(plom, "create procedure run_dr(s varchar2) is begin execute immediate s; end;");
        exec(plom, "create procedure run_ir(s varchar2) authid current_user is begin execute immediate s; end;");
        // Compiles only with a role's privilege (SELECT ANY TABLE of DBA), so not at all.
        exec(plom, "create procedure read_tajno is n number; begin select count(*) into n from kocka.tajno; end;");
        for (const char* unit : {"run_dr", "run_ir", "read_tajno"}) exec(plom, std::string("grant execute on ") + unit + " to public");
    }

    void TearDown() override {
        sessions_.clear();
        other_.reset();
        ServerFixture::TearDown();
    }

    Session& session(const std::string& user) {
        auto& s = sessions_[user];
        if (!s) s = logon(user, user == "SYS" ? "CHANGE_ON_INSTALL" : user);
        return *s;
    }

    // The ORA- code a statement fails with, 0 when it succeeds (a query's rows are fetched).
    int outcome(Session& s, const std::string& sql) {
        try {
            BindSet binds;
            auto result = s.execute(sql, binds);
            if (result.cursor) {
                std::vector<Value> row;
                bool any = false;
                while (result.cursor->fetch(row)) any = true;
                if (!any) return -1;
            }
            return 0;
        } catch (const OraError& e) {
            return e.code();
        }
    }

    std::shared_ptr<Database> other_;
    std::map<std::string, std::unique_ptr<Session>> sessions_;
};

TEST_F(PrivilegePaths, EachPathChecksTheRightsOfTheUserItActsAs) {
    for (const PathCase& c : kCases) {
        Session& s = session(c.user);
        EXPECT_EQ(outcome(s, c.statement), c.expected) << c.path << ", " << c.user << ": " << c.statement;
        s.rollback();
    }
}

TEST_F(PrivilegePaths, ARoleGrantedInsideADefinersUnitNeverReachesTheCaller) {
    Session& admin = session("ADMIN");
    EXPECT_EQ(outcome(admin, "begin plom.dodelipravice('grant dba to admin'); end;"), 1932);
    EXPECT_EQ(outcome(admin, "select 1 from user_role_privs where granted_role = 'DBA'"), -1);
    auto fresh = logon("ADMIN", "ADMIN");
    EXPECT_EQ(outcome(*fresh, "create user evil identified by evil"), 1031);
}

} // namespace

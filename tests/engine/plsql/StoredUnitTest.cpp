// Stored units: source kept line by line, compile errors in the dictionary without an
// exception, dependencies and recompilation, package state per session, ALTER, DROP,
// ALL_ARGUMENTS and triggers.
#include "PlSqlFixture.h"

namespace engine::testing {
namespace {

class StoredUnitTest : public PlSqlFixture {
protected:
    std::string status(const std::string& name, const std::string& type) {
        return value(*plom_, "select status from user_objects where object_name = '" + name + "' and object_type = '" + type + "'");
    }
    std::vector<std::string> errors(const std::string& name) {
        return rows(*plom_, "select type || ' ' || line || ':' || position || ' ' || text from user_errors where name = '" +
                                name + "' order by sequence");
    }
    std::string call(const std::string& block) { return outcome(*plom_, block, {}); }
};

TEST_F(StoredUnitTest, SourceIsKeptLineByLineWithoutTheOwner) {
    exec(*plom_, "CREATE OR REPLACE PROCEDURE plom.p_src(a IN NUMBER) IS\n  n NUMBER;\nBEGIN\n  n := a;\nEND p_src;");
    EXPECT_EQ(rows(*plom_, "select line || '|' || text from user_source where name = 'P_SRC' order by line"),
              (std::vector<std::string>{"1|PROCEDURE p_src(a IN NUMBER) IS\n", "2|  n NUMBER;\n", "3|BEGIN\n",
                                        "4|  n := a;\n", "5|END p_src;"}));
    EXPECT_EQ(status("P_SRC", "PROCEDURE"), "VALID");
    EXPECT_EQ(value(*plom_, "select count(*) from user_objects where object_name = 'P_SRC' "
                            "and timestamp like '____-__-__:__:__:__' and last_ddl_time is not null"),
              "1");
    EXPECT_EQ(errorOf(*plom_, "CREATE PROCEDURE p_src IS BEGIN NULL; END;"), 955);
    EXPECT_EQ(errorOf(*plom_, "CREATE PROCEDURE pr107par IS BEGIN NULL; END;"), 955) << "a table has the name";
}

TEST_F(StoredUnitTest, HeaderVariantsCompile) {
    struct Case {
        const char* name;
        const char* type;
        const char* ddl;
    } cases[] = {
        {"P_AS", "PROCEDURE", "-- leading comment\ncreate or replace procedure p_as as begin null; end;\n"},
        {"F_DET", "FUNCTION", "CREATE FUNCTION \"PLOM\".f_det(a NUMBER) RETURN NUMBER DETERMINISTIC IS BEGIN RETURN a; END f_det;"},
        {"P_AUTHID", "PROCEDURE", "CREATE PROCEDURE p_authid AUTHID CURRENT_USER IS BEGIN NULL; END;"},
        {"PK_AUTHID", "PACKAGE", "CREATE PACKAGE pk_authid AUTHID DEFINER AS c CONSTANT NUMBER := 1; END pk_authid;"},
        {"TR_STMT", "TRIGGER", "CREATE TRIGGER tr_stmt AFTER DELETE ON pr107par REFERENCING OLD AS o NEW AS n BEGIN NULL; END;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(*plom_, c.ddl), 0);
        EXPECT_EQ(status(c.name, c.type), "VALID") << ::testing::PrintToString(errors(c.name));
    }
}

TEST_F(StoredUnitTest, CompileErrorsGoToTheDictionaryWithoutAnException) {
    struct Case {
        const char* name;
        const char* type;
        const char* ddl;
        std::vector<std::string> errors;
    } cases[] = {
        {"P_ERR", "PROCEDURE", "CREATE OR REPLACE PROCEDURE p_err IS\n  n NUMBER;\nBEGIN\n  n := nosuch + 1;\nEND;",
         {"PROCEDURE 4:3 PL/SQL: Statement ignored", "PROCEDURE 4:8 PLS-00201: identifier 'NOSUCH' must be declared"}},
        {"F_ERR", "FUNCTION", "CREATE OR REPLACE FUNCTION f_err RETURN NUMBER IS\n  n NUMBER;\nBEGIN\n"
                              "  SELECT count(*) INTO n FROM no_table;\n  RETURN n;\nEND;",
         {"FUNCTION 4:3 PL/SQL: SQL Statement ignored", "FUNCTION 4:31 PL/SQL: ORA-00942: table or view does not exist"}},
        {"PK_ERR", "PACKAGE BODY", "CREATE OR REPLACE PACKAGE BODY pk_err IS\n  PROCEDURE x IS BEGIN NULL; END;\nEND;",
         {"PACKAGE BODY 1:14 PLS-00201: identifier 'PK_ERR' must be declared"}},
        {"TR_ERR", "TRIGGER", "CREATE OR REPLACE TRIGGER tr_err\n  BEFORE INSERT ON pr107par\n  FOR EACH ROW\n"
                              "DECLARE\n  n NUMBER;\nBEGIN\n  n := nosuch;\nEND;",
         {"TRIGGER 4:3 PL/SQL: Statement ignored", "TRIGGER 4:8 PLS-00201: identifier 'NOSUCH' must be declared"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(*plom_, c.ddl), 0) << "success with compilation errors";
        EXPECT_EQ(status(c.name, c.type), "INVALID");
        EXPECT_EQ(errors(c.name), c.errors);
    }
    EXPECT_EQ(call("BEGIN\n  p_err;\nEND;"),
              "ORA-06550: line 2, column 3: | PLS-00905: object PLOM.P_ERR is invalid");
    exec(*plom_, "CREATE OR REPLACE PROCEDURE p_err IS BEGIN NULL; END;");
    EXPECT_EQ(status("P_ERR", "PROCEDURE"), "VALID");
    EXPECT_TRUE(errors("P_ERR").empty());
}

TEST_F(StoredUnitTest, ADependantGoesInvalidAndIsRecompiledOnUse) {
    exec(*plom_, "create table t_dep (a number)");
    exec(*plom_, "CREATE OR REPLACE FUNCTION f_dep RETURN NUMBER IS n NUMBER; BEGIN SELECT count(*) INTO n FROM t_dep; RETURN n; END;");
    exec(*plom_, "CREATE OR REPLACE PROCEDURE p_dep(r OUT NUMBER) IS BEGIN r := f_dep + 1; END;");
    EXPECT_EQ(rows(*plom_, "select referenced_name || ' ' || referenced_type from user_dependencies where name = 'P_DEP'"),
              std::vector<std::string>{"F_DEP FUNCTION"});
    exec(*plom_, "alter table t_dep add (b number)");
    EXPECT_EQ(status("F_DEP", "FUNCTION"), "INVALID");
    EXPECT_EQ(status("P_DEP", "PROCEDURE"), "INVALID") << "through F_DEP";
    EXPECT_EQ(outcome(*plom_, "BEGIN p_dep(:r); END;", {{"R", OraType::Number, std::nullopt}}), "OK R=1");
    EXPECT_EQ(status("F_DEP", "FUNCTION"), "VALID");
    EXPECT_EQ(status("P_DEP", "PROCEDURE"), "VALID");

    exec(*plom_, "drop table t_dep");
    EXPECT_EQ(status("F_DEP", "FUNCTION"), "INVALID");
    EXPECT_EQ(call("BEGIN\n  p_dep(:r);\nEND;").substr(0, 32), "ORA-06550: line 2, column 3: | P");
    EXPECT_EQ(status("F_DEP", "FUNCTION"), "INVALID");
    exec(*plom_, "create table t_dep (a number)");
    exec(*plom_, "alter function f_dep compile");
    EXPECT_EQ(status("F_DEP", "FUNCTION"), "VALID");
    exec(*plom_, "alter procedure plom.p_dep compile");
    EXPECT_EQ(status("P_DEP", "PROCEDURE"), "VALID");
}

TEST_F(StoredUnitTest, PackageStateIsKeptPerSessionAndDiscardedWhenTheBodyIsReplaced) {
    exec(*plom_, "CREATE OR REPLACE PACKAGE pk_state IS\n  FUNCTION next RETURN NUMBER;\nEND;");
    const char* body = "CREATE OR REPLACE PACKAGE BODY pk_state IS\n  n NUMBER := 0;\n"
                       "  FUNCTION next RETURN NUMBER IS BEGIN n := n + 1; RETURN n; END;\nBEGIN\n  n := 10;\nEND;";
    exec(*plom_, body);
    EXPECT_EQ(value(*plom_, "select pk_state.next from dual"), "11");
    EXPECT_EQ(value(*plom_, "select pk_state.next() from dual"), "12");
    auto other = logon("PLOM", "PLOM");
    EXPECT_EQ(value(*other, "select plom.pk_state.next from dual"), "11") << "a new session starts afresh";
    exec(*other, body);
    EXPECT_EQ(errorOf(*plom_, "select pk_state.next from dual"), 4068);
    EXPECT_EQ(value(*plom_, "select pk_state.next from dual"), "11");
}

TEST_F(StoredUnitTest, AlterCompileAndDropOfEveryKind) {
    exec(*plom_, "CREATE OR REPLACE PACKAGE pk_d IS PROCEDURE x; END;");
    exec(*plom_, "CREATE OR REPLACE PACKAGE BODY pk_d IS PROCEDURE x IS BEGIN NULL; END; END;");
    exec(*plom_, "CREATE OR REPLACE PROCEDURE p_d IS BEGIN pk_d.x; END;");
    exec(*plom_, "CREATE OR REPLACE FUNCTION f_d RETURN NUMBER IS BEGIN RETURN 1; END;");
    exec(*plom_, "CREATE OR REPLACE TRIGGER tr_d BEFORE INSERT ON pr107par BEGIN NULL; END;");
    exec(*plom_, "create view v_d as select * from pr107par");
    exec(*plom_, "alter package pk_d compile");
    exec(*plom_, "alter package pk_d compile body");
    exec(*plom_, "alter trigger tr_d compile");
    exec(*plom_, "alter view v_d compile");
    EXPECT_EQ(call("BEGIN EXECUTE IMMEDIATE 'ALTER PROCEDURE p_d COMPILE'; END;"), "OK") << "as the compile window sends it";
    EXPECT_EQ(value(*plom_, "select count(*) from user_objects where status <> 'VALID' and object_name in "
                            "('PK_D', 'P_D', 'F_D', 'TR_D', 'V_D')"),
              "0");
    exec(*plom_, "drop package body pk_d");
    EXPECT_EQ(status("PK_D", "PACKAGE"), "VALID");
    EXPECT_EQ(call("BEGIN p_d; END;").substr(0, 9), "ORA-04067");
    exec(*plom_, "drop package pk_d");
    EXPECT_EQ(status("P_D", "PROCEDURE"), "INVALID");
    for (const char* ddl : {"drop procedure p_d", "drop function plom.f_d", "drop trigger tr_d"}) exec(*plom_, ddl);
    EXPECT_EQ(value(*plom_, "select count(*) from user_objects where object_name in ('PK_D', 'P_D', 'F_D', 'TR_D')"), "0");
    EXPECT_EQ(value(*plom_, "select count(*) from user_source where name in ('PK_D', 'P_D', 'F_D', 'TR_D')"), "0");
    EXPECT_EQ(errorOf(*plom_, "drop procedure p_d"), 4043);
    EXPECT_EQ(errorOf(*plom_, "drop trigger tr_d"), 4080);
    EXPECT_EQ(errorOf(*plom_, "alter function f_d compile"), 4043);
    auto janez = logon("JANEZ", "JANEZ");
    EXPECT_EQ(errorOf(*janez, "drop procedure plom.getsequence"), 1031);
}

TEST_F(StoredUnitTest, ArgumentsFollowOraclesRowConventions) {
    exec(*plom_, "CREATE OR REPLACE PACKAGE pk_arg IS\n"
                 "  FUNCTION f(a IN VARCHAR2, b OUT NUMBER, c IN OUT DATE, d PLS_INTEGER DEFAULT 5) RETURN BOOLEAN;\n"
                 "  PROCEDURE o(a NUMBER);\n  PROCEDURE o(a VARCHAR2);\n  PROCEDURE none;\nEND;");
    EXPECT_EQ(rows(*plom_, "select object_name || '|' || overload || '|' || position || '|' || sequence || '|' || "
                           "argument_name || '|' || data_type || '|' || in_out || '|' || defaulted from user_arguments "
                           "where package_name = 'PK_ARG' order by object_name, overload, sequence"),
              (std::vector<std::string>{
                  "F||0|1||PL/SQL BOOLEAN|OUT|N", "F||1|2|A|VARCHAR2|IN|N", "F||2|3|B|NUMBER|OUT|N",
                  "F||3|4|C|DATE|IN/OUT|N", "F||4|5|D|BINARY_INTEGER|IN|Y", "NONE||1|0|||IN|N",
                  "O|1|1|1|A|NUMBER|IN|N", "O|2|1|1|A|VARCHAR2|IN|N"}));
}

TEST_F(StoredUnitTest, TriggersAreStoredListedEnabledAndDisabled) {
    const char* ddl = "CREATE OR REPLACE TRIGGER tr_list\n  BEFORE INSERT OR UPDATE ON plom.pr107par\n"
                      "  FOR EACH ROW\n  WHEN (new.stat_107 = '1')\nBEGIN\n  NULL;\nEND;";
    exec(*plom_, ddl);
    EXPECT_EQ(rows(*plom_, "select trigger_type || '|' || triggering_event || '|' || table_owner || '|' || table_name || "
                           "'|' || when_clause || '|' || status from all_triggers where trigger_name = 'TR_LIST'"),
              std::vector<std::string>{"BEFORE EACH ROW|INSERT OR UPDATE|PLOM|PR107PAR|new.stat_107 = '1'|ENABLED"});
    auto listed = rows(*plom_, "select description, trigger_body from all_triggers where trigger_name = 'TR_LIST'");
    ASSERT_EQ(listed.size(), 1u);
    std::string description = listed[0].substr(0, listed[0].find('|'));
    std::string body = listed[0].substr(listed[0].find('|') + 1);
    EXPECT_EQ(description, "tr_list\n  BEFORE INSERT OR UPDATE ON plom.pr107par\n  FOR EACH ROW\n");
    EXPECT_EQ(body, "BEGIN\n  NULL;\nEND;");
    exec(*plom_, "drop trigger tr_list");
    exec(*plom_, "CREATE OR REPLACE TRIGGER " + description + "\r\n" + body);
    EXPECT_EQ(status("TR_LIST", "TRIGGER"), "VALID") << "description, CR LF and body re-create it";
    exec(*plom_, "alter trigger tr_list disable");
    EXPECT_EQ(value(*plom_, "select status from user_triggers where trigger_name = 'TR_LIST'"), "DISABLED");
    exec(*plom_, "alter trigger plom.tr_list enable");
    EXPECT_EQ(value(*plom_, "select status from user_triggers where trigger_name = 'TR_LIST'"), "ENABLED");
    EXPECT_EQ(errorOf(*plom_, "CREATE TRIGGER tr_x BEFORE INSERT ON no_table BEGIN NULL; END;"), 942);
    exec(*plom_, "CREATE OR REPLACE TRIGGER tr_new BEFORE INSERT OR UPDATE ON pr107par FOR EACH ROW\n"
                 "BEGIN\n  IF :old.stat_107 IS NULL THEN\n    :new.stat_107 := '1';\n  END IF;\n"
                 "  SELECT upper(:new.attr_007) INTO :new.attr_007 FROM dual;\nEND;");
    EXPECT_EQ(status("TR_NEW", "TRIGGER"), "VALID") << ::testing::PrintToString(errors("TR_NEW"));
    const char* statuses = "select trigger_name || '|' || status from user_triggers where table_name = 'PR107PAR' "
                           "and trigger_name like 'TR%' order by trigger_name";
    exec(*plom_, "alter table pr107par disable all triggers");
    EXPECT_EQ(rows(*plom_, statuses), (std::vector<std::string>{"TR_LIST|DISABLED", "TR_NEW|DISABLED"}));
    exec(*plom_, "alter table plom.pr107par enable all triggers");
    EXPECT_EQ(rows(*plom_, statuses), (std::vector<std::string>{"TR_LIST|ENABLED", "TR_NEW|ENABLED"}));
}

TEST_F(StoredUnitTest, StoredCodeRunsWithItsOwnersRights) {
    exec(*plom_, "CREATE OR REPLACE FUNCTION f_rights RETURN NUMBER IS n NUMBER; BEGIN SELECT count(*) INTO n FROM orvisemaphor; RETURN n; END;");
    exec(*plom_, "grant execute on f_rights to janez");
    auto janez = logon("JANEZ", "JANEZ");
    EXPECT_EQ(errorOf(*janez, "select count(*) from plom.orvisemaphor"), 942);
    EXPECT_EQ(value(*janez, "select plom.f_rights from dual"), value(*plom_, "select count(*) from orvisemaphor"));
    exec(*plom_, "CREATE OR REPLACE FUNCTION f_who RETURN VARCHAR2 IS BEGIN RETURN USER; END;");
    exec(*plom_, "grant execute on f_who to janez");
    EXPECT_EQ(value(*janez, "select plom.f_who from dual"), "JANEZ") << "USER is the logon user";
    EXPECT_EQ(errorOf(*janez, "select count(*) from plom.orvisemaphor"), 942) << "the caller's rights come back";
}

} // namespace
} // namespace engine::testing

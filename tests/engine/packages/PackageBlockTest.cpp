// Built-in packages called from PL/SQL blocks, as the tool's own blocks call them.
#include "PackageFixture.h"

#include <thread>

namespace engine::testing {
namespace {

class PackageBlockTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        useSession("SYSTEM", "MANAGER");
    }

    void run(const std::string& block, BindSet& binds) { session_->execute(block, binds); }
    void run(const std::string& block) {
        BindSet none;
        session_->execute(block, none);
    }
};

TEST_F(PackageBlockTest, OutputOfABlockReachesTheClient) {
    run("begin dbms_output.enable(200000); end;");
    run("DECLARE n NUMBER := 0;\nBEGIN\n  dbms_output.put_line('start');\n  FOR i IN 1..3 LOOP\n"
        "    n := n + i;\n    dbms_output.put(i);\n  END LOOP;\n  dbms_output.new_line;\n"
        "  dbms_output.put_line(to_char(n));\nEND;");
    EXPECT_EQ(clientLines(), (std::vector<std::string>{"start", "123", "6"}));
}

TEST_F(PackageBlockTest, GetLineLoopOfTheClientReadsUntilStatusOne) {
    session_->enableOutput(100000);
    run("begin dbms_output.put_line('one'); dbms_output.put_line('two'); end;");
    std::vector<std::string> lines;
    for (;;) {
        BindSet binds;
        binds.declare("LINE", OraType::Varchar2, 32767);
        binds.declare("STATUS", OraType::Number);
        run("begin dbms_output.get_line(:line,:status); end;", binds);
        if (binds.find("STATUS")->value.asInteger() != 0) break;
        lines.push_back(binds.find("LINE")->value.asText());
        ASSERT_LT(lines.size(), 10u);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

TEST_F(PackageBlockTest, DbmsSqlCountsRowsOfSeveralTables) {
    long long expected = 0;
    for (const char* t : {"PR107PAR", "ISEC_USERS", "JOB_START_LOG", "ORVISEMAPHOR"})
        expected += std::stoll(rows(*session_, std::string("select count(*) from plom.") + t).at(0));
    BindSet binds;
    binds.declare("RETTABEL", OraType::Number);
    binds.declare("RETVSEH", OraType::Number);
    run(R"(DECLARE
  c INTEGER;
  n NUMBER;
  dummy INTEGER;
BEGIN
  :retTabel := 0;
  :retVseh := 0;
  FOR t IN (SELECT owner, table_name FROM dba_tables WHERE owner = 'PLOM'
            AND table_name IN ('PR107PAR', 'ISEC_USERS', 'JOB_START_LOG', 'ORVISEMAPHOR')) LOOP
    BEGIN
      c := DBMS_SQL.OPEN_CURSOR;
      DBMS_SQL.PARSE(c, 'select count(*) from ' || t.owner || '.' || t.table_name, DBMS_SQL.NATIVE);
      DBMS_SQL.DEFINE_COLUMN(c, 1, n);
      dummy := DBMS_SQL.EXECUTE(c);
      IF DBMS_SQL.FETCH_ROWS(c) > 0 THEN
        DBMS_SQL.COLUMN_VALUE(c, 1, n);
        :retVseh := :retVseh + n;
      END IF;
      DBMS_SQL.CLOSE_CURSOR(c);
      :retTabel := :retTabel + 1;
    EXCEPTION
      WHEN OTHERS THEN
        IF DBMS_SQL.IS_OPEN(c) THEN
          DBMS_SQL.CLOSE_CURSOR(c);
        END IF;
    END;
  END LOOP;
END;)",
        binds);
    EXPECT_EQ(binds.find("RETTABEL")->value.asInteger(), 4);
    EXPECT_EQ(binds.find("RETVSEH")->value.asInteger(), expected);
}

TEST_F(PackageBlockTest, DbmsSqlParseRunsGrantsAtOnce) {
    run("DECLARE c INTEGER; BEGIN c := dbms_sql.open_cursor; "
        "dbms_sql.parse(c, 'GRANT SELECT ON PLOM.ORVI_ALM TO JANEZ', dbms_sql.native); "
        "dbms_sql.close_cursor(c); END;");
    auto janez = logon("JANEZ", "JANEZ");
    EXPECT_NO_THROW(rows(*janez, "select count(*) from plom.orvi_alm"));
}

TEST_F(PackageBlockTest, SleepInABlockEndsWithOra01013OnBreak) {
    int code = 0;
    std::thread caller([&] {
        try {
            run("begin dbms_lock.sleep(60); end;");
        } catch (const OraError& e) {
            code = e.code();
        }
    });
    while (!session_->state().callActive.load()) std::this_thread::yield();
    // The block may not have reached SLEEP yet; a break stops it wherever it is.
    session_->requestBreak();
    caller.join();
    EXPECT_EQ(code, 1013);
}

} // namespace
} // namespace engine::testing

// No input ends the process or hangs the session: each gives its Oracle error, and the session
// answers its next statement.
#include "ServerFixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::string concatenationOf(int terms) {
    std::string chain = "'ab'";
    for (int i = 1; i < terms; ++i) chain += "||'ab'";
    return chain;
}

struct Input {
    const char* what;
    std::string statement;
    int code;                    // 0: it succeeds; -1: it succeeds or fails, but not with an internal error
    const char* messagePart;     // the message must hold this, when given
};

class Robustness : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        owner = logon("plom", "plom");
    }

    void expectAnswersNextStatement(Session& s, const std::string& after) {
        EXPECT_EQ(rows(s, "select 1 + 1 from dual"), std::vector<std::string>{"2"}) << after;
    }

    std::unique_ptr<Session> owner;
};

TEST_F(Robustness, EveryInputGivesItsOracleErrorAndTheSessionGoesOn) {
    const Input inputs[] = {
        {"8,000 nested parentheses", "select " + repeated("(", 8000) + "1" + repeated(")", 8000) + " from dual", 3095,
         "ORA-03095: expression level is too deep"},
        {"a 20,000-term concatenation", "select length(" + concatenationOf(20000) + ") from dual", 0, nullptr},
        {"a 20,000-term concatenation in PL/SQL",
         "declare s varchar2(32767); begin s := substr(" + concatenationOf(20000) + ", 1, 10); end;", 0, nullptr},
        {"8,000 parentheses around a table", "select * from " + repeated("(", 8000) + "dual" + repeated(")", 8000), 0, nullptr},
        {"8,000 parenthesised queries", repeated("(", 8000) + "select 1 from dual" + repeated(")", 8000), 1778, nullptr},
        {"a join of 5,000 tables", "select count(*) from dual d0" + [] {
             std::string joins;
             for (int i = 1; i < 5000; ++i) joins += " join dual d" + std::to_string(i) + " on 1 = 1";
             return joins;
         }(), 3001, nullptr},
        {"8,000 nested CASE expressions", "select " + repeated("case when 1 = 1 then ", 8000) + "1" + repeated(" end", 8000) + " from dual",
         3095, nullptr},
        {"8,000 NOTs", "select count(*) from dual where " + repeated("not ", 8000) + "1 = 1", 3095, nullptr},
        {"a default of 8,000 parentheses", "create table t_deep (a number default " + repeated("(", 8000) + "1" + repeated(")", 8000) + ", b number)",
         0, nullptr},
        {"an insert taking that default", "insert into t_deep (b) values (1)", -1, nullptr},
        {"a check of 8,000 parentheses", "create table t_deep2 (a number check (" + repeated("(", 8000) + "a > 1" + repeated(")", 8000) + "))",
         -1, nullptr},
        {"a view of 8,000 parentheses", "create view v_deep as select " + repeated("(", 8000) + "1" + repeated(")", 8000) + " x from dual",
         -1, nullptr},
        {"8,000 parentheses in PL/SQL", "declare n number; begin n := " + repeated("(", 8000) + "1" + repeated(")", 8000) + "; end;",
         6550, nullptr},
        {"a 20,000-term sum", "select " + repeated("1+", 20000) + "1 from dual", 3095, nullptr},
        {"20,000 nested PL/SQL blocks", repeated("begin ", 20000) + "null;" + repeated(" end;", 20000), 6550,
         "PLS-00102: parser stack overflow because nesting is too deep"},
        {"20,000 nested IFs", "begin " + repeated("if 1 = 1 then ", 20000) + "null;" + repeated(" end if;", 20000) + " end;",
         6550, "PLS-00102"},
        {"1,000 nested subqueries", "select " + repeated("(select ", 1000) + "1 from dual" + repeated(") from dual", 1000),
         1778, "ORA-01778: maximum subquery nesting level exceeded"},
        {"nested deeper than SQLite parses", "select " + repeated("(select ", 40) + "1 from dual" + repeated(") from dual", 40),
         3001, "ORA-03001: unimplemented feature"},
        {"a regular expression over 30,000 characters",
         "declare s varchar2(32767) := rpad('a', 30000, 'a'); begin "
         "if length(regexp_substr(s, '(a|b)*')) <> 30000 or regexp_count(s, 'a') <> 30000 then "
         "raise_application_error(-20001, 'wrong match'); end if; end;",
         0, nullptr},
        {"a backtracking regular expression",
         "select count(*) from dual where regexp_like(rpad('a', 50, 'a') || 'X', '^(a+)+$')", 12733,
         "ORA-12733: regular expression is too long"},
        {"a pattern longer than Oracle takes", "select count(*) from dual where regexp_like('a', '" + repeated("a", 600) + "')",
         12733, nullptr},
        {"an unmatched bracket in a pattern", "select count(*) from dual where regexp_like('a', '[a')", 12726, nullptr},
        {"a string length beyond 32767", "declare v varchar2(99999999999); begin null; end;", 6550,
         "PLS-00215: String length constraints must be in range (1 .. 32767)"},
        {"a NUMBER precision beyond 38", "declare v number(99); begin null; end;", 6550, "PLS-00216"},
        {"a list of values in the select list", "select ('a', 'b') from dual", 907, nullptr},
        {"a list of values against one value", "select count(*) from dual where ('a', 'b') = 'a'", 920, nullptr},
        {"a list of values in an IN list of values", "select count(*) from dual where 'a' in ('b', ('a', 'b'))", 920, nullptr},
        {"ROWNUM against a column", "select count(*) from dual where rownum <= length(dummy)", 3001, nullptr},
        {"a NUL inside a select-list literal", std::string("select 'a") + '\0' + "b' from dual", 0, nullptr},
        {"ROWNUM against a number beyond 64 bits", "select count(*) from dual where rownum < 99999999999999999999999", 0,
         nullptr},
        {"a sequence starting beyond any number", "create sequence s_far start with 1e999", 1426, nullptr},
        {"EXTEND copying an element that is not there",
         "declare type t is table of number; v t := t(1); begin v.extend(2, 5); end;", 6533, nullptr},
        {"a CAST to a length beyond 64 bits", "select cast('a' as varchar2(99999999999999999999)) from dual", -1, nullptr},
        {"a column length beyond 64 bits", "create table t_far (a varchar2(99999999999999999999))", -1, nullptr},
        {"a collection index beyond 64 bits in SQL",
         "declare type t is table of number index by pls_integer; v t; n number; begin "
         "select v(99999999999999999999) into n from dual; end;", 6550, "ORA-03001"},
        {"a VARRAY limit beyond 32 bits", "declare type t is varray(99999999999) of number; begin null; end;", 6550, "PLS-00325"},
        {"an EXCEPTION_INIT number beyond 32 bits",
         "declare e exception; pragma exception_init(e, -99999999999); begin null; end;", 6550, "PLS-00701"},
    };
    for (const auto& input : inputs) {
        const std::string message = messageOf(*owner, input.statement);
        const int code = message.empty() ? 0 : std::atoi(message.c_str() + 4);
        if (input.code >= 0) EXPECT_EQ(code, input.code) << input.what << ": " << message.substr(0, 300);
        else EXPECT_NE(code, 600) << input.what << ": " << message.substr(0, 300);
        if (input.messagePart) EXPECT_NE(message.find(input.messagePart), std::string::npos) << input.what << ": " << message;
        expectAnswersNextStatement(*owner, input.what);
    }
}

TEST_F(Robustness, CollectionsBeyondTheSessionsMemoryFailWithOutOfProcessMemory) {
    auto dba = logon("system", "manager");
    exec(*dba, "alter system set pga_aggregate_limit = 20000000");
    const std::string filling =
        "declare type texts is table of varchar2(200) index by pls_integer; t texts; begin "
        "for i in 1 .. 1000000 loop t(i) := rpad('x', 200, 'x'); end loop; end;";
    const std::string message = messageOf(*owner, filling);
    EXPECT_EQ(message.rfind("ORA-04030: out of process memory", 0), 0u) << message;
    expectAnswersNextStatement(*owner, "the filling loop");
    // What the failed block held is given back: a smaller collection fits again, as does one built
    // by EXTEND and BULK COLLECT.
    EXPECT_EQ(errorOf(*owner, "declare type texts is table of varchar2(200) index by pls_integer; t texts; begin "
                              "for i in 1 .. 10000 loop t(i) := rpad('x', 200, 'x'); end loop; end;"),
              0);
    EXPECT_EQ(errorOf(*owner, "declare type numbers is table of number; t numbers := numbers(); begin "
                              "t.extend(1000000); end;"),
              4030);
    exec(*dba, "alter system set pga_aggregate_limit = 0");
    EXPECT_EQ(errorOf(*owner, "declare type numbers is table of number; t numbers := numbers(); begin "
                              "t.extend(200000); end;"),
              0);
}

TEST_F(Robustness, BreakEndsABacktrackingRegularExpression) {
    // Without a break this runs until the match budget is spent (ORA-12733), long after the break.
    EXPECT_EQ(runAndBreak(*owner, "select count(*) from dual where regexp_like(rpad('a', 40, 'a') || 'X', '^(a+)+$')"),
              1013);
    expectAnswersNextStatement(*owner, "the broken match");
    EXPECT_EQ(runAndBreak(*owner, "begin if regexp_like(rpad('a', 40, 'a') || 'X', '^(a|aa)+$') then null; end if; end;"),
              1013);
    expectAnswersNextStatement(*owner, "the broken match in PL/SQL");
}

TEST_F(Robustness, BreakEndsALongSortAndALongHierarchy) {
    exec(*owner, "create table big (n number)");
    db_->testHooks().executeSqlite(
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3000) INSERT INTO \"PLOM.BIG\" SELECT n FROM c");
    EXPECT_EQ(runAndBreak(*owner, "select a.n * 3000 + b.n from big a, big b order by 1 desc"), 1013);
    expectAnswersNextStatement(*owner, "the broken sort");
    EXPECT_EQ(runAndBreak(*owner, "select count(*) from dual connect by level <= 1000000000"), 1013);
    expectAnswersNextStatement(*owner, "the broken hierarchy");
}

} // namespace

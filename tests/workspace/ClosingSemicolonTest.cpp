// The closing ";" of an SQL statement is taken off; a PL/SQL text keeps it.
#include "workspace/ClosingSemicolon.h"

#include <gtest/gtest.h>

namespace {

struct SemicolonCase {
    const char* statement;
    const char* sent;
};

TEST(ClosingSemicolon, OnlyAnSqlStatementLosesIt) {
    const SemicolonCase cases[] = {
        {"select 1 from dual;", "select 1 from dual"},
        {"select 1 from dual ;  \r\n\r\n", "select 1 from dual"},
        {"update t set a = 1; -- done\r\n", "update t set a = 1"},
        {"delete from t /* all */;\r\n/* after */", "delete from t"},
        {"select ';' from dual", "select ';' from dual"},
        {"select 1 from dual", "select 1 from dual"},
        {"create table t (a number);", "create table t (a number)"},
        {"with q as (select 1 a from dual) select * from q;", "with q as (select 1 a from dual) select * from q"},
        {"begin null; end;", "begin null; end;"},
        {"BEGIN\r\n  x;\r\nEND;\r\n", "BEGIN\r\n  x;\r\nEND;\r\n"},
        {"declare v number; begin v := 1; end;", "declare v number; begin v := 1; end;"},
        {"<<outer>> begin null; end;", "<<outer>> begin null; end;"},
        {"create or replace procedure p is begin null; end;", "create or replace procedure p is begin null; end;"},
        {"CREATE OR REPLACE EDITIONABLE PACKAGE BODY k AS END;", "CREATE OR REPLACE EDITIONABLE PACKAGE BODY k AS END;"},
        {"create trigger tr before insert on t begin null; end;", "create trigger tr before insert on t begin null; end;"},
        {"create type t_arr as table of varchar2(10);", "create type t_arr as table of varchar2(10);"},
        {";", ";"},
        {"", ""},
    };
    for (const SemicolonCase& c : cases)
        EXPECT_EQ(workspace::withoutClosingSemicolon(QString::fromUtf8(c.statement)), QString::fromUtf8(c.sent))
            << c.statement;
}

} // namespace

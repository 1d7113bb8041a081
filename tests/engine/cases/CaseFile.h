// The engine's case files: statements with what each must give, read into steps for the runner.
//
// Format (one file per area, *.case):
//   # comment                     ignored
//   == title                      starts a named case (its title prefixes failure messages)
//   @ USER/PASSWORD [NAME] [AS SYSDBA]
//                                 later statements run in this user's session (default PLOM/PLOM); a NAME
//                                 opens a further session of the user, kept under that name
//   ! logoff                      the current session ends; its next statement logs on afresh
//   ! damage OWNER.TABLE N [K]    the test hook damages K rows (default 1) from the table's N-th row
//   ! clock YYYY-MM-DD HH:MI:SS   SYSDATE stands still at this time from here on
//   ! serveroutput on [SIZE]      the client of the current session enables server output (SIZE bytes,
//                                 default unlimited) and reads it after each statement, as SQL*Plus does
//   ! serveroutput read           the client reads after each statement what the program's own
//                                 DBMS_OUTPUT.ENABLE lets through, without enabling it itself
//   ! serveroutput off            the client disables server output and reads no more
//   ! bind :NAME TYPE [= VALUE]   a bind variable of the next statement: TYPE is number, varchar2(N),
//                                 char(N), long, date or cursor; VALUE is a number for a number,
//                                 'text' (a quote doubled) for text, 'YYYY-MM-DD HH24:MI:SS' for a
//                                 date, or NULL (the default)
//   statement text ...            one or more lines, ended by a line holding only "/"
//   /
//   -> expectation                one or more, right after the "/", in this order:
//        -> ok                    succeeds (may be left out before bind or output lines)
//        -> 3 rows                rows processed by DML (also "1 row")
//        -> ORA-00942             fails with this code; "ORA-00942 at 14" also checks the offset;
//                                 "ORA-04091: table PLOM.T is mutating" checks the message's start;
//                                 a message of several lines, joined by " | ", is checked whole
//                                 ("ORA-20001: boom | ORA-06512: at line 5")
//        -> a|b|c                 a query's next row (NULL empty, numbers as Oracle writes them
//                                 without a mask, dates as YYYY-MM-DD HH24:MI:SS)
//        -> (no rows)             a query that returns none
//        -> :NAME = value         after a success: each bind of the statement, in the order of its
//                                 "! bind" lines, as a row's value is written; a cursor bind gives
//                                 one such line per row it returns, or ":NAME = (no rows)"
//        -> output: text          each line of server output the client reads after the statement
//                                 (only in a session whose client reads it: "! serveroutput")
// A statement without expectations must succeed. Trailing blanks of a line are not compared.
#pragma once

#include "engine/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

struct CaseBind {
    std::string name;                    // upper-cased, without the colon
    OraType type = OraType::Varchar2;
    int size = 0;
    std::optional<std::string> value;    // as written in the file, quotes removed; nullopt: NULL
};

struct CaseStep {
    int line = 0;                       // where the statement starts in the file
    std::string title;                  // the case it belongs to
    std::string user = "PLOM", password = "PLOM";
    std::string session = "PLOM";       // the key of the session it runs in
    bool sysdba = false;
    std::string statement;
    std::vector<CaseBind> binds;
    std::vector<std::string> expected;  // the text after "-> ", in order
    std::vector<std::string> hook;      // a test-hook step ("!" line) in place of a statement: its words
};

// Throws std::runtime_error naming the line for text it cannot read.
std::vector<CaseStep> readCaseFile(const std::string& path);

} // namespace engine::testing

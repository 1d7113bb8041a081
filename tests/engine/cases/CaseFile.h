// The engine's case files: statements with what each must give, read into steps for the runner.
//
// Format (one file per area, *.case):
//   # comment                     ignored
//   == title                      starts a named case (its title prefixes failure messages)
//   @ USER/PASSWORD               later statements run in this user's session (default PLOM/PLOM)
//   ! damage OWNER.TABLE N [K]    the test hook damages K rows (default 1) from the table's N-th row
//   ! clock YYYY-MM-DD HH:MI:SS   SYSDATE stands still at this time from here on
//   statement text ...            one or more lines, ended by a line holding only "/"
//   /
//   -> expectation                one or more, right after the "/":
//        -> ok                    succeeds
//        -> 3 rows                rows processed by DML (also "1 row")
//        -> ORA-00942             fails with this code; "ORA-00942 at 14" also checks the offset;
//                                 "ORA-04091: table PLOM.T is mutating" checks the message's start
//        -> a|b|c                 a query's next row (NULL empty, numbers as Oracle writes them
//                                 without a mask, dates as YYYY-MM-DD HH24:MI:SS)
//        -> (no rows)             a query that returns none
// A statement without expectations must succeed.
#pragma once

#include <string>
#include <vector>

namespace engine::testing {

struct CaseStep {
    int line = 0;                       // where the statement starts in the file
    std::string title;                  // the case it belongs to
    std::string user = "PLOM", password = "PLOM";
    std::string statement;
    std::vector<std::string> expected;  // the text after "-> ", in order
    std::vector<std::string> hook;      // a test-hook step ("!" line) in place of a statement: its words
};

// Throws std::runtime_error naming the line for text it cannot read.
std::vector<CaseStep> readCaseFile(const std::string& path);

} // namespace engine::testing

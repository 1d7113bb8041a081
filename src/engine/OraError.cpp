// Standard Oracle message texts, so that every place raising an error words it the same way.
#include "engine/OraError.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {

// %s stands for the detail the caller passes.
const std::map<int, const char*>& standardTexts() {
    // Built once on first use; C++ makes the initialisation of a function-local static
    // thread-safe. The entries are not in numeric order, which the map does not need. Only codes
    // listed here get a standard wording; `oraError` uses any other code's detail as the whole
    // text.
    static const std::map<int, const char*> texts = {
        {1, "unique constraint (%s) violated"},
        {54, "resource busy and acquire with NOWAIT specified or timeout expired"},
        {60, "deadlock detected while waiting for resource"},
        {900, "invalid SQL statement"},
        {901, "invalid CREATE command"},
        {902, "invalid datatype"},
        {903, "invalid table name"},
        {904, "%s: invalid identifier"},
        {905, "missing keyword"},
        {906, "missing left parenthesis"},
        {907, "missing right parenthesis"},
        {908, "missing NULL keyword"},
        {909, "invalid number of arguments"},
        {911, "invalid character"},
        {913, "too many values"},
        {917, "missing comma"},
        {918, "column ambiguously defined"},
        {920, "invalid relational operator"},
        {921, "unexpected end of SQL command"},
        {922, "missing or invalid option"},
        {923, "FROM keyword not found where expected"},
        {924, "missing BY keyword"},
        {925, "missing INTO keyword"},
        {926, "missing VALUES keyword"},
        {927, "missing equal sign"},
        {928, "missing SELECT keyword"},
        {930, "missing asterisk"},
        {932, "inconsistent datatypes: %s"},
        {933, "SQL command not properly ended"},
        {934, "group function is not allowed here"},
        {936, "missing expression"},
        {937, "not a single-group group function"},
        {942, "table or view does not exist"},
        {947, "not enough values"},
        {955, "name is already used by an existing object"},
        {957, "duplicate column name"},
        {979, "not a GROUP BY expression"},
        {1008, "not all variables bound"},
        {1013, "user requested cancel of current operation"},
        {1017, "invalid username/password; logon denied"},
        {1031, "insufficient privileges"},
        {1035, "ORACLE only available to users with RESTRICTED SESSION privilege"},
        {1045, "user %s lacks CREATE SESSION privilege; logon denied"},
        {1400, "cannot insert NULL into (%s)"},
        {1403, "no data found"},
        {1407, "cannot update (%s) to NULL"},
        {1422, "exact fetch returns more than requested number of rows"},
        {1427, "single-row subquery returns more than one row"},
        {1438, "value larger than specified precision allowed for this column"},
        {1453, "SET TRANSACTION must be first statement of transaction"},
        {1476, "divisor is equal to zero"},
        {1555, "snapshot too old: rollback segment number %s with name \"\" too small"},
        {1578, "ORACLE data block corrupted (file # 1, block # %s)"},
        {1742, "comment not properly terminated"},
        {1760, "illegal argument for function"},
        {1722, "invalid number"},
        {1821, "date format not recognized"},
        {1830, "date format picture ends before converting entire input string"},
        {1839, "date not valid for month specified"},
        {1840, "input value not long enough for date format"},
        {1841, "(full) year must be between -4713 and +9999, and not be 0"},
        {1843, "not a valid month"},
        {1847, "day of month must be between 1 and last day of month"},
        {1850, "hour must be between 0 and 23"},
        {1851, "minutes must be between 0 and 59"},
        {1852, "seconds must be between 0 and 59"},
        {1867, "the interval is invalid"},
        {1873, "the leading precision of the interval is too small"},
        {1858, "a non-numeric character was found where a numeric was expected"},
        {1861, "literal does not match format string"},
        {1918, "user '%s' does not exist"},
        {1919, "role '%s' does not exist"},
        {1920, "user name '%s' conflicts with another user or role name"},
        {1921, "role name '%s' conflicts with another user or role name"},
        {2264, "name already used by an existing constraint"},
        {2289, "sequence does not exist"},
        {2290, "check constraint (%s) violated"},
        {2291, "integrity constraint (%s) violated - parent key not found"},
        {2292, "integrity constraint (%s) violated - child record found"},
        {2293, "cannot validate (%s) - check constraint violated"},
        {2298, "cannot validate (%s) - parent keys not found"},
        {2443, "Cannot drop constraint  - nonexistent constraint"},
        {2449, "unique/primary keys in table referenced by foreign keys"},
        {1778, "maximum subquery nesting level exceeded"},
        {3001, "unimplemented feature"},
        {3095, "expression level is too deep, maximum %s"},
        {4030, "out of process memory when trying to allocate %s"},
        {4043, "object %s does not exist"},
        {22905, "cannot access rows from a non-nested table item"},
        {22928, "invalid privilege on directories"},
        {22929, "invalid or missing directory name"},
        {29280, "invalid directory path"},
        {29281, "invalid mode"},
        {29282, "invalid file ID"},
        {29283, "invalid file operation"},
        {29284, "file read error"},
        {29287, "invalid maximum line size"},
        {29288, "invalid file name"},
        {29289, "directory access denied"},
        {30669, "table can have only one identity column"},
        {30673, "column to be modified is not an identity column"},
        {32795, "cannot insert into a generated always identity column"},
        {32796, "cannot update a generated always identity column"},
        {54002, "only pure functions can be specified in a virtual column expression"},
        {54012, "virtual column is referenced in a column expression"},
        {54013, "INSERT operation disallowed on virtual columns"},
        {54017, "UPDATE operation disallowed on virtual columns"},
        {4068, "existing state of packages has been discarded"},
        {6502, "PL/SQL: numeric or value error%s"},
        {6519, "active autonomous transaction detected and rolled back"},
        {6550, "%s"},
        {8002, "sequence %s.CURRVAL is not yet defined in this session"},
        {12725, "unmatched parentheses in regular expression"},
        {12726, "unmatched bracket in regular expression"},
        {12727, "invalid back reference in regular expression"},
        {12728, "invalid range in regular expression"},
        {12729, "invalid character class in regular expression"},
        {12730, "invalid equivalence class in regular expression"},
        {12731, "invalid collation class in regular expression"},
        {12732, "invalid interval value in regular expression"},
        {12733, "regular expression is too long"},
        {12154, "TNS:could not resolve the connect identifier specified"},
        {1481, "invalid number format model"},
        {1426, "numeric overflow"},
        {1428, "argument '%s' is out of range"},
        {1846, "not a valid day of the week"},
        {1848, "day of year must be between 1 and 365 (366 for leap year)"},
        {1849, "hour must be between 1 and 12"},
        {1853, "seconds in day must be between 0 and 86399"},
        {1854, "julian date must be between 1 and 5373484"},
        {1855, "AM/A.M. or PM/P.M. required"},
        {1862, "the numeric value does not match the length of the format item"},
        {25137, "Data value out of range"},
        {30001, "trim set should have only one character"},
    };
    // A reference to the one static map, so no call copies the table.
    return texts;
}

} // namespace

// Pads to five digits: 1403 gives "ORA-01403" and 54002 stays "ORA-54002". Sixteen bytes hold
// "ORA-" plus any int with its sign and the terminator, so nothing is cut off.
std::string oraPrefix(int code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d", code);
    return buf;
}

// The message is the prefix, ": " and the wording; `offset` is handed on unchanged to OraError.
OraError oraError(int code, const std::string& detail, int offset) {
    const auto& texts = standardTexts();
    std::string text;
    // Example: oraError(904, "\"X\"") gives "ORA-00904: \"X\": invalid identifier". A wording
    // without %s, such as 1403, ignores `detail`, and an empty detail leaves the wording with an
    // empty gap where %s stood.
    if (auto it = texts.find(code); it != texts.end()) {
        text = it->second;
        // Only the first %s is replaced, and the replacement is not scanned again, so a detail
        // that itself holds "%s" comes through as written. For 6502 the detail follows "error"
        // directly and must bring its own separator, for example ": character string buffer too
        // small"; for 6550 the detail is the whole wording.
        if (auto pos = text.find("%s"); pos != std::string::npos)
            text.replace(pos, 2, detail);
    } else {
        // Example: oraError(20001, "custom text") gives "ORA-20001: custom text".
        text = detail;
    }
    return OraError(code, oraPrefix(code) + ": " + text, offset);
}

// Built directly rather than through `oraError`, because the table's 3001 wording has no %s and
// would drop `what`; unimplemented("MODEL clause") gives "ORA-03001: unimplemented feature: MODEL
// clause".
OraError unimplemented(const std::string& what, int offset) {
    return OraError(3001, oraPrefix(3001) + ": unimplemented feature: " + what, offset);
}

} // namespace engine

// The statements the shell, the connect dialog, the script loader and the script executor send,
// word for word, each run on a freshly seeded database with the answer Oracle would give.
#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/TestHooks.h"
#include "engine/builtins/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// One bind as the tool sends it. bindsOf turns a Number value into an integer with std::stoll, so
// Number values must be whole numbers in digits. Every other type is sent as text, including Long.
struct Bind {
    const char* name;
    OraType type;
    const char* value;   // nullptr sends NULL
};

// One statement and everything expected of it. Designated initializers leave unused fields at
// their defaults. error 0, processed -1, transaction -1 and a null outBind skip their checks. rows
// is always compared unless someRows is set, so an empty rows means the result must be empty too.
struct QuotedCase {
    const char* name = "";
    // passwordOf derives the password from this name, and the name is also the client's OS user
    // shown in v$session.
    const char* user = "";                // logon user; the password is the seed's
    // Setup runs on the case's own session without binds, before the statement.
    std::vector<std::string> setup = {};  // run first on the same session
    std::string sql = {};                 // the statement as the tool sends it
    std::vector<Bind> binds = {};
    std::vector<std::string> rows = {};   // expected rows, values joined by '|'
    // When nonzero, the statement must raise an OraError with exactly this code; an execute and
    // fetch that succeed instead fail the case.
    int error = 0;                        // expected ORA code instead of rows
    // Compared with rowsProcessed of the statement's result when 0 or more; a select may leave it
    // untested with the default.
    long long processed = -1;             // expected rows processed by DML
    std::string columns = {};             // expected column names, when the tool reads them by name
    // fetchAll skips every column whose name differs from this one. The name must match the
    // cursor's column name exactly, for example BANNER.
    std::string only = {};                // compare just this column (the one the tool reads of a select *)
    std::string check = {};               // a query run afterwards on the same session
    std::vector<std::string> checkRows = {};
    // Both sides are sorted before comparing, so only the set of rows and their counts matter.
    bool anyOrder = false;                // the statement has no ORDER BY
    bool someRows = false;                // any non-empty result will do
    // These sessions are logged on before the case's own session and kept open for the whole test,
    // so they appear in v$session beside it.
    std::vector<const char*> others = {}; // users logged on beside the statement's session
    // Set through the test hooks before any session logs on.
    const char* version = nullptr;        // the server version, when the case needs another
    int transaction = -1;                 // 0 or 1: whether the session is in a transaction afterwards
    // Named bind read back after the statement, rendered by text() with the bind's declared type,
    // and compared with outValue.
    const char* outBind = nullptr;        // a bind whose returned value is checked
    const char* outValue = nullptr;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const QuotedCase& c) { return out << c.name; }

// Only system and sys have passwords of their own; every other user's password is the user name
// exactly as given, so plom logs on with plom.
std::string passwordOf(const std::string& user) {
    if (user == "system") return "manager";
    if (user == "sys") return "change_on_install";
    return user;
}

// Builds the client identity from the user name: the name itself as OS user, a terminal of PC-
// plus the upper-cased name, and a fixed program name. UnrestrictedSessions expects these values,
// for example janez appears as janez on PC-JANEZ.
ClientInfo clientOf(const std::string& user) {
    std::string upper = user;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    return {user, "PC-" + upper, "kalvendo.exe"};
}

// The clock the tests fix, so that SYSDATE has a known value.
const builtins::CivilDateTime kNow{2026, 12, 12, 17, 40, 0};

// Renders a fetched value the way the expectations are written. NULL becomes empty, and a rowid
// becomes the placeholder <rowid>, so expectations never hold a rowid's value. A numeric DATE is a
// Julian day shown as DD.MM.YYYY HH24:MI:SS, integers are written in decimal, and reals get 15
// significant digits.
std::string text(const Value& v, OraType type) {
    if (v.isNull()) return "";
    if (type == OraType::Rowid) return "<rowid>";
    // Only a DATE held as a number is converted; a DATE value that is text falls through and is
    // returned as it stands.
    if (type == OraType::Date && v.isNumeric()) {
        auto d = builtins::fromJulianDay(v.asReal());
        char out[32];
        // Four-digit years give 19 characters, well inside the 32-byte buffer; snprintf truncates
        // rather than overruns if fields are ever wider.
        std::snprintf(out, sizeof out, "%02d.%02d.%04d %02d:%02d:%02d", d.day, d.month, d.year, d.hour, d.minute,
                      d.second);
        return out;
    }
    if (v.isText()) return v.asText();
    if (v.isInteger()) return std::to_string(v.asInteger());
    // Default stream formatting at precision 15: 0.5 prints as 0.5, 1/3 as 0.333333333333333, and
    // very large or small values switch to exponent form.
    if (v.isReal()) {
        std::ostringstream out;
        out.precision(15);
        out << v.asReal();
        return out.str();
    }
    // Any other kind of value, such as binary data, is shown as this placeholder.
    return "<blob>";
}

// Drains the cursor into one string per row, values joined by '|'. Without only, every column
// after the first gets a separator even when the line is still empty, so a leading NULL keeps its
// place: NULL then 'a' gives "|a". With only set, a single kept column never gets a separator.
std::vector<std::string> fetchAll(Cursor& cursor, const std::string& only = {}) {
    std::vector<std::string> out;
    std::vector<Value> row;
    const auto& columns = cursor.columns();
    while (cursor.fetch(row)) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // A value past the end of the column list cannot be matched by name, so with only set
            // it is skipped; without only it is rendered with OraType::Unknown.
            if (!only.empty() && (i >= columns.size() || columns[i].name != only)) continue;
            if (!line.empty() || (i && only.empty())) line += '|';
            line += text(row[i], i < columns.size() ? columns[i].type : OraType::Unknown);
        }
        out.push_back(line);
    }
    return out;
}

// Column names in cursor order joined by '|'. Expectations such as STEV for "count(*) stev" show
// that the cursor reports aliases upper-cased.
std::string columnNames(const Cursor& cursor) {
    std::string out;
    for (const auto& c : cursor.columns()) out += (out.empty() ? "" : "|") + c.name;
    return out;
}

// Takes its argument by value and returns the sorted copy, leaving the case's own rows untouched.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Declares every bind of a case, including those with a null value, so a statement naming such a
// bind still finds it declared.
BindSet bindsOf(const std::vector<Bind>& binds) {
    BindSet set;
    for (const auto& b : binds) {
        // Character binds are IN OUT in blocks; give them the room the tool gives its text variables.
        auto& var = set.declare(b.name, b.type, b.type == OraType::Varchar2 ? 30000 : 0);
        // A nullptr value leaves the variable declared but never assigned.
        if (!b.value) continue;
        // std::stoll throws std::invalid_argument on text without leading digits, so a bad Number
        // value aborts the case outside the OraError handler.
        var.value = b.type == OraType::Number ? Value::integer(std::stoll(b.value)) : Value::text(b.value);
    }
    return set;
}

// Each case gets a new Server and database file in a fresh temporary folder, so no case sees
// another's changes. The folder name combines the process id with a counter, keeping concurrent
// test processes and successive cases apart.
class Quoted : public ::testing::TestWithParam<QuotedCase> {
protected:
    void SetUp() override {
        // The counter is a static shared by every fixture instance and is atomic, so no two cases
        // in one process get the same number.
        static std::atomic<int> counter{0};
        folder_ = std::filesystem::temp_directory_path() /
                  ("kalvendo-quoted-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears anything left in the folder by an earlier process that had the same id.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        server_ = std::make_unique<Server>();
        db_ = server_->open((folder_ / "db.kdb").string());
        // SYSDATE is fixed to kNow for every session of this database. That is why the stored
        // script_date of StatementStoredWithOwnerAndDate and the bound date of InstallationStatus
        // are that moment.
        db_->testHooks().setFixedClock(builtins::toJulianDay(kNow));
    }

    // The database is released before the server that opened it, then the folder is removed. The
    // error_code overload keeps a failed removal from throwing in TearDown.
    void TearDown() override {
        db_.reset();
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Each logon uses Normal mode, the password from passwordOf and the client identity from
    // clientOf, so v$session shows what clientOf built.
    std::unique_ptr<Session> logon(const std::string& user) {
        return db_->logon(user, passwordOf(user), LogonMode::Normal, clientOf(user));
    }

    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::shared_ptr<Database> db_;
};

// Applies the server version, logs on the extra users and then the case's user, and runs setup. It
// then executes the statement and checks either the rows and side effects or the expected error.
// On success, it finally runs the optional check query on the same session.
TEST_P(Quoted, AnswersAsOracle) {
    const QuotedCase& c = GetParam();
    // The version must be set before any logon so that every session, including the case's, sees
    // it.
    if (c.version) db_->testHooks().setServerVersion(c.version);
    std::vector<std::unique_ptr<Session>> others;
    // Held in a vector until the test ends so these sessions stay open while the statement runs.
    for (const char* user : c.others) others.push_back(logon(user));
    auto session = logon(c.user);
    // Setup failures stop the case with the failing statement named, since the statement's
    // expectations would be meaningless after them.
    for (const auto& statement : c.setup) {
        BindSet none;
        ASSERT_NO_THROW(session->execute(statement, none)) << "setup: " << statement;
    }

    // The binds live outside the try so that out values written by a block can be read after
    // execute returns.
    BindSet binds = bindsOf(c.binds);
    try {
        auto result = session->execute(c.sql, binds);
        std::vector<std::string> rows;
        // Only statements that return a cursor give rows. DML, DDL and blocks leave rows empty,
        // which matches cases that list no rows.
        if (result.cursor) {
            if (!c.columns.empty()) {
                EXPECT_EQ(columnNames(*result.cursor), c.columns);
            }
            rows = fetchAll(*result.cursor, c.only);
        }
        // Reached only when execute and every fetch succeeded; a case expecting an error fails
        // here, and the return skips the remaining checks.
        ASSERT_EQ(c.error, 0) << "succeeded where ORA-" << c.error << " was expected";
        // someRows takes precedence over anyOrder, and both over the exact ordered comparison.
        if (c.someRows) {
            EXPECT_FALSE(rows.empty());
        } else if (c.anyOrder) {
            EXPECT_EQ(sorted(rows), sorted(c.rows));
        } else {
            EXPECT_EQ(rows, c.rows);
        }
        if (c.processed >= 0) {
            EXPECT_EQ(result.rowsProcessed, c.processed);
        }
        if (c.transaction >= 0) {
            // A transaction value of 1 expects an open transaction afterwards, 0 expects none, for
            // example after ALTER SESSION.
            EXPECT_EQ(session->inTransaction(), c.transaction == 1);
        }
        if (c.outBind) {
            const BindVariable* out = binds.find(c.outBind);
            // The outBind name must be one declared by the case's binds, otherwise find returns
            // null and the case stops here.
            ASSERT_TRUE(out);
            EXPECT_EQ(text(out->value, out->type), c.outValue);
        }
    } catch (const OraError& e) {
        ASSERT_EQ(e.code(), c.error) << e.message();
        return;
    }

    // The check query runs on the statement's own session, so it sees changes that were not
    // committed. Its rows are compared in the order returned, with every column kept.
    if (!c.check.empty()) {
        BindSet none;
        auto result = session->execute(c.check, none);
        ASSERT_TRUE(result.cursor);
        EXPECT_EQ(fetchAll(*result.cursor), c.checkRows) << "check: " << c.check;
    }
}

// Statements of the shell: start-up, window openers, connection, main-window services,
// unattended and multi-installation runs, settings and system parameters.
const std::string kUsersQuery =
    "select ROWID,USER__ID, USERNAME, USERPSWD, USERDEF1, USERDEF2, USERLACC, USERACCC, USERENAB,USERADMI, "
    "PLOM.PCKORVILOG.USERISVALID(USERDEF1) as UserIsValid \n"
    "from PLOM.ISEC_USERS \n"
    "where UPPER(USERNAME)=UPPER(:USERNAME)";
// Lists sessions whose user is not a grantee of role :grupa holding a system privilege matching
// RESTRICTED. With four sessions open, UnrestrictedSessions expects only SYSTEM and JANEZ.
const std::string kRestrictedSessions =
    "select userName,osUser,terminal,program from v$session \n"
    "where username not in (\n"
    "     select grantee from dba_role_privs\n"
    "    where granted_role=:grupa and\n"
    "        exists (select grantee from dba_sys_privs where grantee=dba_role_privs.grantee and\n"
    "                          privilege like '%RESTRICTED%')\n"
    "  )";
// Owner and table name are compared exactly; TableExistsMatchesExactName shows that a lower-case
// name gives 0.
const std::string kTableExists = "select count(*) stevilo from all_tables\nwhere owner=:lastnik and table_name=:tabela";
// Joins the rollback segment names to their status by usn. The rollback segment cases run it as
// their check and expect RBBIG with the status just set.
const std::string kRollbackSegment =
    "select n.name, s.status from v$rollname n, v$rollstat s where n.usn = s.usn and n.name = 'RBBIG'";
// Adds the count of matching database links to the count of audit parameters with a link name,
// giving one row; AuditLinkCheck expects 2.
const std::string kAuditLinkCheck =
    "SELECT SUM(NUM) NUM FROM (SELECT COUNT(*) AS NUM FROM DBA_DB_LINKS WHERE owner = 'PLOM' AND DB_LINK = "
    "'ORVIAUDT' UNION ALL SELECT COUNT(*) AS NUM FROM plom.audit_params WHERE dblink_n IS NOT NULL)";
// The list in :dovoljeno must end every name with a comma, because a name is matched with its
// trailing comma. DEMO_2024_1 is found in "X,DEMO_2024_1,Y," but not in "DEMO_2024_10,". A NULL
// list makes instr NULL, so nothing counts.
const std::string kLastVersion =
    "select count(*) nasel from\n"
    " (select script_name  from orvi_util.orvi_exs where script_stat='X' group by script_name) aa\n"
    "where instr(:dovoljeno,script_name||',')>0";
// The installation is found either through the installation-user table or by matching either owner
// column. UNION removes duplicate rows, so an installation reached both ways is listed once, as
// InstallationOfOwnerOnce expects.
const std::string kMoreInstall =
    "select instance,userIndex,user_PLOM,USER_FAKTUR,pass_plom,pass_faktur\n"
    "  from  ORVI_UTIL.ORVI_INSTALATIONS \n"
    "  where userIndex in\n"
    "       (select userindex from ORVI_UTIL.ORVI_INST_USERS  where username=:upor )\n"
    "union\n"
    "select instance,userIndex,user_PLOM,USER_FAKTUR,pass_plom,pass_faktur\n"
    "  from  ORVI_UTIL.ORVI_INSTALATIONS\n"
    "        where (user_plom=:upor or user_faktur=:upor)";
// The date arrives as text and is converted with an explicit format, so the session's date format
// does not matter; :upor is bound as a Number.
const std::string kUpdateStatus =
    "update orvi_util.orvi_instalations\n"
    "   set  lastScriptStatus=:status, lastScriptDate=to_date(:datum,'DD.MM.YYYY HH24:MI:SS')\n"
    "where userIndex=:upor";
// Leading space and line breaks are kept as the tool sends them.
const std::string kParameterCount = " select count(*) stevilo from orvi_util.sorvaneSys \n   where sysSprem=:sprem";
// Returns the rowid followed by every column through the alias xxx. With :vred set to '%', LIKE
// matches every name of the partner.
const std::string kSisPar =
    "select rowid,xxx.* from orvi_util.sistemski_parametri xxx\nwhere  param_partner=:partner and param_ime like :vred";
// The same bind names serve several parameters, each bound once by name;
// SystemParameterDefinitionCopied binds an empty param_nabor and expects it back as NULL.
const std::string kSisParUpdate =
    "update orvi_util.sistemski_parametri\n"
    "set param_tip=:param_tip,\n"
    "      param_nabor=:param_nabor,\n"
    "      param_vnos_vrednosti=:param_vnos_vrednosti\n"
    "where  param_partner=:partner and param_ime=:ime";
// Binds with a nullptr value go in as declared but unassigned, and the check expects those columns
// empty.
const std::string kSisParInsert =
    "insert into orvi_util.sistemski_parametri\n"
    "   (param_partner,param_ime,param_tip ,  param_nabor,  param_vnos_vrednosti)\n"
    "values\n"
    "( :partner,:param_ime,:param_tip ,:param_nabor, :param_vnos_vrednosti)";
// Used as setup to give every row one datumipl value, which is why the expected rows show
// 01.01.2011 00:00:00 whatever the seed held.
const std::string kSisParDates = "update orvi_util.sistemski_parametri set datumipl = to_date('01.01.2011','DD.MM.YYYY')";
// Expected rows of select * on the installations table; empty fields between bars are NULL
// columns, in table column order.
const std::string kDemoInstallation = "1|PLOM|KALVENDO d.o.o. - demo|DEMO|PLOM|PLOM|DIRERU|DIRERU|||0";
const std::string kDemoInstallation2 = "2|IZAS2|Druga instalacija - demo|DEMO|IZAS2|IZAS2|FZAS2|FZAS2|||0";

// The shell's cases. Each runs on a fresh database, so a case that updates or inserts cannot
// affect the next. Cases expecting an error give no rows, and cases with a check compare its rows
// after the statement.
const std::vector<QuotedCase> kShellCases = {
    {.name = "InstallationsProbe", .user = "plom", .sql = "select * from ORVI_UTIL.ORVI_INSTALATIONS",
     .rows = {kDemoInstallation, kDemoInstallation2}},
    {.name = "MonitorReadiness", .user = "plom",
     .sql = "select count(*) stev from all_tables where owner='ORVI_UTIL' and  table_name like 'IMON_%' ",
     .rows = {"4"}, .columns = "STEV"},
    {.name = "TableSizeReadiness", .user = "plom",
     .sql = "select count(*) stev from all_tables where owner='ORVI_UTIL' and  table_name like 'ORVI_DT_%' ",
     .rows = {"3"}},
    {.name = "UsersQueryAdministrator", .user = "admin", .sql = kUsersQuery,
     .binds = {{"USERNAME", OraType::Varchar2, "admin"}},
     .rows = {"<rowid>|2|ADMIN|ADMIN|ADMIN|Skrbnik aplikacije|15.01.2024 08:00:00|12|1|1|T"},
     .columns = "ROWID|USER__ID|USERNAME|USERPSWD|USERDEF1|USERDEF2|USERLACC|USERACCC|USERENAB|USERADMI|USERISVALID"},
    {.name = "UsersQueryOrdinaryUser", .user = "janez", .sql = kUsersQuery,
     .binds = {{"USERNAME", OraType::Varchar2, "JANEZ"}},
     .rows = {"<rowid>|3|JANEZ|JANEZ|JANEZ|Janez Novak|15.01.2024 08:30:00|40|1|0|T"}},
    {.name = "UsersQueryUnknownUser", .user = "system", .sql = kUsersQuery,
     .binds = {{"USERNAME", OraType::Varchar2, "SYSTEM"}}, .rows = {}},
    {.name = "UsersQueryWithoutName", .user = "admin", .sql = kUsersQuery,
     .binds = {{"USERNAME", OraType::Varchar2, ""}}, .rows = {}},
    {.name = "RightsProbeForEveryone", .user = "janez", .sql = "select * from all_tables", .someRows = true},
    {.name = "VersionBanner", .user = "plom", .sql = "select * from V$VERSION where upper(banner) like 'ORACLE%'",
     .rows = {"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production|"
              "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production|"
              "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production|0"}},
    {.name = "VersionBannerOfOldServer", .user = "system",
     .sql = "select * from V$VERSION where upper(banner) like 'ORACLE%'",
     .rows = {"Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production"}, .only = "BANNER", .version = "8.1.7"},
    {.name = "CompatibleParameterOfOldServer", .user = "system",
     .sql = "select value from v$parameter where name='compatible'", .rows = {"7.3.4.0.0"}, .version = "7.3.4"},
    {.name = "VersionBannerNeedsDictionaryRights", .user = "janez",
     .sql = "select * from V$VERSION where upper(banner) like 'ORACLE%'", .error = 942},
    {.name = "CompatibleParameter", .user = "plom", .sql = "select value from v$parameter where name='compatible'",
     .rows = {"19.0.0"}},
    {.name = "ParameterPackageStatus", .user = "plom",
     .sql = "select status from ALL_objects where object_name='PCKLOGPARAM'\n       and owner='PLOM'",
     .rows = {"VALID", "VALID"}},
    {.name = "DateFormatInDoubleQuotes", .user = "plom", .sql = "alter session set nls_date_format=\"DD.MM.YYYY\"",
     .check = "select to_char(to_date('1.1.2011'),'YYYY-MM-DD') from dual", .checkRows = {"2011-01-01"},
     .transaction = 0},
    {.name = "WrongDateFormat", .user = "plom", .sql = "alter session set nls_date_format=\"DD.MM.YYYY HH24:XX\"",
     .error = 1821},
    {.name = "AuditLinkOfOwner", .user = "plom",
     .sql = "select username,host from user_db_links where user='PLOM' and db_link='ORVIAUDT'",
     .rows = {"ORVI_AUDIT|DEMO"}, .transaction = 0},
    {.name = "AuditLinkOfOtherUser", .user = "system",
     .sql = "select username,host from user_db_links where user='PLOM' and db_link='ORVIAUDT'", .rows = {}},
    {.name = "LocalAuditTables", .user = "plom",
     .sql = "select count(*) vseh from all_tables where owner='PLOM' and  table_name like 'AUD_%'", .rows = {"7"},
     .columns = "VSEH"},
    {.name = "RemoteAuditTablesThroughUnknownLink", .user = "plom",
     .sql = "select count(*) vseh from all_tables@DEMO where owner='ORVI_AUDIT' and  table_name like 'AUD_%'",
     .error = 2019},
    {.name = "TableExists", .user = "plom", .sql = kTableExists,
     .binds = {{"lastnik", OraType::Varchar2, "ORVI_UTIL"}, {"tabela", OraType::Varchar2, "SORVANESYS"}},
     .rows = {"1"}},
    {.name = "TableExistsMatchesExactName", .user = "plom", .sql = kTableExists,
     .binds = {{"lastnik", OraType::Varchar2, "ORVI_UTIL"}, {"tabela", OraType::Varchar2, "sorvanesys"}},
     .rows = {"0"}},
    {.name = "ToolParameterMissing", .user = "plom",
     .sql = " select sysVred,sysOpis from orvi_util.sorvaneSys \n   where sysSprem=:sprem",
     .binds = {{"sprem", OraType::Varchar2, "OracleVersion"}}, .rows = {}},
    {.name = "ToolParameter", .user = "plom",
     .sql = " select sysVred,sysOpis from orvi_util.sorvaneSys \n   where sysSprem=:sprem",
     .binds = {{"sprem", OraType::Varchar2, "Instalacija"}}, .rows = {"DEMO|Ime instalacije"}},
    {.name = "ApplicationParameter", .user = "janez",
     .sql = "select val1_107 value from plom.pr107par where attr_007='aiOrganization'", .rows = {"KALVENDO d.o.o."},
     .columns = "VALUE"},
    {.name = "ApplicationParameterNameWithQuote", .user = "janez",
     .sql = "select val1_107 value from plom.pr107par where attr_007='ai'Organization'", .error = 1756},
    {.name = "LargeSegmentAllowed", .user = "plom",
     .sql = " select PLOM.PCKLogParam.CanUseLargeRB largeRB from dual", .rows = {"D"}, .columns = "LARGERB"},
    {.name = "LargeSegmentSwitchBlock", .user = "plom",
     .sql = "begin\norvi_util.activateLARGERB('RBBIG','ONLINE');\nend;", .check = kRollbackSegment,
     .checkRows = {"RBBIG|ONLINE"}},
    {.name = "LargeSegmentSwitchBlockUnknownSegment", .user = "plom",
     .sql = "begin\norvi_util.activateLARGERB('LARGERB','ONLINE');\nend;", .error = 1534},
    {.name = "RollbackSegmentOnline", .user = "system", .sql = "alter rollback segment RBBIG online",
     .check = kRollbackSegment, .checkRows = {"RBBIG|ONLINE"}},
    {.name = "RollbackSegmentOffline", .user = "system", .setup = {"alter rollback segment RBBIG online"},
     .sql = "ALTER ROLLBACK SEGMENT rbbig OFFLINE", .check = kRollbackSegment, .checkRows = {"RBBIG|OFFLINE"}},
    {.name = "RollbackSegmentUnknown", .user = "system", .sql = "ALTER ROLLBACK SEGMENT LARGERB ONLINE",
     .error = 1534},
    {.name = "RollbackSegmentNeedsPrivilege", .user = "janez", .sql = "ALTER ROLLBACK SEGMENT RBBIG ONLINE",
     .error = 1031},
    {.name = "RestrictedSessionOn", .user = "system", .sql = "ALTER SYSTEM ENABLE RESTRICTED SESSION",
     .check = "select logins from v$instance", .checkRows = {"RESTRICTED"}, .transaction = 0},
    {.name = "RestrictedSessionOff", .user = "system", .setup = {"ALTER SYSTEM ENABLE RESTRICTED SESSION"},
     .sql = "ALTER SYSTEM DISABLE RESTRICTED SESSION", .check = "select logins from v$instance",
     .checkRows = {"ALLOWED"}},
    {.name = "RestrictedSessionNeedsPrivilege", .user = "janez", .sql = "ALTER SYSTEM ENABLE RESTRICTED SESSION",
     .error = 1031},
    {.name = "UnrestrictedSessions", .user = "system", .sql = kRestrictedSessions,
     .binds = {{"grupa", OraType::Varchar2, "ZDR"}},
     .rows = {"SYSTEM|system|PC-SYSTEM|kalvendo.exe", "JANEZ|janez|PC-JANEZ|kalvendo.exe"}, .anyOrder = true,
     .others = {"plom", "admin", "janez"}},
    {.name = "AuditLinkCheck", .user = "system", .sql = kAuditLinkCheck, .rows = {"2"}, .columns = "NUM"},
    {.name = "LastVersionExecuted", .user = "plom", .sql = kLastVersion,
     .binds = {{"dovoljeno", OraType::Varchar2, "X,DEMO_2024_1,Y,"}}, .rows = {"1"}, .columns = "NASEL"},
    {.name = "LastVersionNeedsWholeName", .user = "plom", .sql = kLastVersion,
     .binds = {{"dovoljeno", OraType::Varchar2, "DEMO_2024_10,"}}, .rows = {"0"}},
    {.name = "LastVersionWithoutList", .user = "plom", .sql = kLastVersion,
     .binds = {{"dovoljeno", OraType::Varchar2, nullptr}}, .rows = {"0"}},
    {.name = "InstallationsInIndexOrder", .user = "system",
     .setup = {"insert into orvi_util.orvi_instalations (userindex, username, instance, user_plom, pass_plom, "
               "user_faktur, pass_faktur) values (0, 'PLOM01', 'DEMO', 'PLOM01', 'P1', 'DIRERU01', 'D1')"},
     .sql = "select * from ORVI_UTIL.ORVI_INSTALATIONS order by userIndex",
     .rows = {"0|PLOM01||DEMO|PLOM01|P1|DIRERU01|D1|||", kDemoInstallation, kDemoInstallation2}},
    {.name = "ScriptOfInstallationOwner", .user = "plom",
     .sql = "select count(*)  stevilo \n  from orvi_util.orvi_exs \nwhere script_name=:skripta and script_owner=:upor",
     .binds = {{"skripta", OraType::Varchar2, "DEMO_2024_1"}, {"upor", OraType::Varchar2, "DIRERU"}},
     .rows = {"0"}},
    {.name = "InstallationStatus", .user = "system", .sql = kUpdateStatus,
     .binds = {{"status", OraType::Varchar2, "X"},
               {"datum", OraType::Varchar2, "12.12.2026 17:40:00"},
               {"upor", OraType::Number, "1"}},
     .processed = 1,
     .check = "select lastscriptstatus, lastscriptdate from orvi_util.orvi_instalations where userindex = 1",
     .checkRows = {"X|12.12.2026 17:40:00"}, .transaction = 1},
    {.name = "InstallationOfInstallationUser", .user = "admin", .sql = kMoreInstall,
     .binds = {{"upor", OraType::Varchar2, "ADMIN"}}, .rows = {"DEMO|1|PLOM|DIRERU|PLOM|DIRERU"}},
    {.name = "InstallationOfOwnerOnce", .user = "plom", .sql = kMoreInstall,
     .binds = {{"upor", OraType::Varchar2, "PLOM"}}, .rows = {"DEMO|1|PLOM|DIRERU|PLOM|DIRERU"}},
    {.name = "InstallationOfUnknownUser", .user = "plom", .sql = kMoreInstall,
     .binds = {{"upor", OraType::Varchar2, "SYSTEM"}}, .rows = {}},
    {.name = "ToolParameterCount", .user = "plom", .sql = kParameterCount,
     .binds = {{"sprem", OraType::Varchar2, "OracleVersion"}}, .rows = {"0"}, .columns = "STEVILO"},
    {.name = "ToolParameterUpdate", .user = "plom",
     .sql = " update orvi_util.sorvaneSys \n   set sysVred='19.3', sysOpis=''\n where sysSprem='Instalacija'",
     .processed = 1, .check = "select sysvred, sysopis from orvi_util.sorvanesys where syssprem = 'Instalacija'",
     .checkRows = {"19.3|"}},
    {.name = "ToolParameterInsert", .user = "plom",
     .sql = " insert into orvi_util.sorvaneSys \n   values('OracleVersion','19.3','')", .processed = 1,
     .check = "select sysvred, sysopis from orvi_util.sorvanesys where syssprem = 'OracleVersion'",
     .checkRows = {"19.3|"}},
    {.name = "ToolParameterInsertWithQuoteInValue", .user = "plom",
     .sql = " insert into orvi_util.sorvaneSys \n   values('OracleVersion','a'b','')", .error = 1756},
    {.name = "ToolParameterInsertNeedsPrivilege", .user = "janez",
     .sql = " insert into orvi_util.sorvaneSys \n   values('OracleVersion','19.3','')", .error = 1031},
    {.name = "SystemParameterDefinitions", .user = "system", .setup = {kSisParDates}, .sql = kSisPar,
     .binds = {{"partner", OraType::Varchar2, "SETUP"}, {"vred", OraType::Varchar2, "%"}},
     .rows = {"<rowid>|SETUP|KONTROLA_ZALOGE|C|DA,NE|1|||||01.01.2011 00:00:00|SYS",
              "<rowid>|SETUP|STEVILO_DECIMALK|N||1|||||01.01.2011 00:00:00|SYS",
              "<rowid>|SETUP|ZACETEK_LETA|D||1M|||||01.01.2011 00:00:00|SYS"},
     .anyOrder = true},
    {.name = "SystemParametersOfPartner", .user = "system", .setup = {kSisParDates}, .sql = kSisPar,
     .binds = {{"partner", OraType::Varchar2, "KALV"}, {"vred", OraType::Varchar2, "KON%"}},
     .rows = {"<rowid>|KALV|KONTROLA_ZALOGE|C|DA,NE|1|DA||||01.01.2011 00:00:00|SYS"}},
    {.name = "SystemParameterOfPartner", .user = "system", .setup = {kSisParDates},
     .sql = "select * from orvi_util.sistemski_parametri \nwhere  param_partner=:partner and param_ime=:ime",
     .binds = {{"partner", OraType::Varchar2, "KALV"}, {"ime", OraType::Varchar2, "STEVILO_DECIMALK"}},
     .rows = {"KALV|STEVILO_DECIMALK|N||1|2||||01.01.2011 00:00:00|SYS"}},
    {.name = "SystemParameterDefinitionCopied", .user = "system", .sql = kSisParUpdate,
     .binds = {{"param_tip", OraType::Varchar2, "C"},
               {"param_nabor", OraType::Varchar2, ""},
               {"param_vnos_vrednosti", OraType::Varchar2, "1"},
               {"partner", OraType::Varchar2, "KALV"},
               {"ime", OraType::Varchar2, "STEVILO_DECIMALK"}},
     .processed = 1,
     .check = "select param_tip, param_nabor, param_vred1 from orvi_util.sistemski_parametri "
              "where param_partner = 'KALV' and param_ime = 'STEVILO_DECIMALK'",
     .checkRows = {"C||2"}},
    {.name = "SystemParameterDefinitionAdded", .user = "system", .sql = kSisParInsert,
     .binds = {{"partner", OraType::Varchar2, "NOVI"},
               {"param_ime", OraType::Varchar2, "ZACETEK_LETA"},
               {"param_tip", OraType::Varchar2, "D"},
               {"param_nabor", OraType::Varchar2, nullptr},
               {"param_vnos_vrednosti", OraType::Varchar2, "1M"}},
     .processed = 1,
     .check = "select param_ime, param_tip, param_nabor, param_vnos_vrednosti, datumipl from "
              "orvi_util.sistemski_parametri where param_partner = 'NOVI'",
     .checkRows = {"ZACETEK_LETA|D||1M|"}},
    {.name = "SystemParameterDefinitionTwice", .user = "system", .sql = kSisParInsert,
     .binds = {{"partner", OraType::Varchar2, "KALV"},
               {"param_ime", OraType::Varchar2, "KONTROLA_ZALOGE"},
               {"param_tip", OraType::Varchar2, "C"},
               {"param_nabor", OraType::Varchar2, nullptr},
               {"param_vnos_vrednosti", OraType::Varchar2, "1"}},
     .error = 1},
};

// Statements of the script loader and the script executor.
const std::string kOptionalColumns = "   select count(*)  stevec from all_tab_columns\n"
                                     "where owner='ORVI_UTIL' and table_name='ORVI_EXS' and \n"
                                     "          column_name in ('SCRIPT_OWNER','SCRIPT_DATE')";
// This insert writes the optional owner and date columns. script_date comes from SYSDATE, so it is
// the fixed clock's moment.
const std::string kInsertWithOwner =
    " insert into orvi_util.orvi_exs (script_name,script_counter,script_stat,script_cont,script_err\n"
    ",script_owner,script_date\n) \nvalues \n(:script_name,:script_counter,'N',:script_cont,null\n,:script_owner,sysdate\n)";
// This insert leaves out the optional columns, so the stored row shows them empty;
// StatementWithoutScriptName binds an empty name and expects the insert to fail.
const std::string kInsertPlain =
    " insert into orvi_util.orvi_exs (script_name,script_counter,script_stat,script_cont,script_err\n) \nvalues \n"
    "(:script_name,:script_counter,'N',:script_cont,null\n)";
// Reads every stored column of the NOVA rows; expectations end with owner and date, empty when the
// plain insert was used.
const std::string kStoredRow = "select script_name, script_counter, script_stat, script_cont, script_err, script_owner, "
                               "script_date from orvi_util.orvi_exs where script_name = 'NOVA'";
// A self-join of all_constraints: pk is the primary key of :upor.:tabela, fk every constraint
// whose referenced owner and name are that key. Rows of other owners, such as DIRERU's, are
// included.
const std::string kReferencingKeys =
    "select fk.owner,fk.table_name,fk.constraint_name\n"
    "   from all_constraints fk,all_constraints pk\n"
    "  where   pk.owner= :upor and pk.table_name= :tabela and pk.constraint_type='P' and\n"
    "               fk.r_owner= pk.owner  and fk.r_constraint_name=pk.constraint_name";
const std::string kKeyStatus =
    "select status from all_constraints where owner = 'PLOM' and constraint_name = 'FK_ARTIKLI_PARTNERJI'";
// Each filter is switched off by binding 'A'. stat must match script_stat, napaka must occur in
// script_err, and filter must make getMemoFiltExs return 'T'. The binds stat, napaka and filter
// each appear twice in the text and are bound once by name.
const std::string kToExecute =
    "SELECT count(*) stevec FROM ORVI_UTIL.ORVI_EXS \n"
    "    WHERE SCRIPT_NAME=:SKRIPTA AND\n"
    "                  (:stat ='A' or SCRIPT_STAT=:stat) AND\n"
    "           (:napaka='A' or  instr(script_err,:napaka)<>0 )   AND \n"
    "           (:filter='A' or orvi_util.getMemoFiltExs(rowid,:filter) ='T')";
// Setup for RowsToExecuteByError: adds a second row of DEMO_2024_1 with status E and an error text
// that the napaka filter then finds.
const std::string kFailedRow =
    "insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont, script_err) "
    "values ('DEMO_2024_1', 2, 'E', 'drop index plom.nima', 'ORA-01418: specified index does not exist')";

// Builds the four binds of kToExecute with the script name fixed to DEMO_2024_1; pass "A" to
// switch a filter off.
std::vector<Bind> toExecute(const char* stat, const char* napaka, const char* filter) {
    return {{"SKRIPTA", OraType::Varchar2, "DEMO_2024_1"},
            {"stat", OraType::Varchar2, stat},
            {"napaka", OraType::Varchar2, napaka},
            {"filter", OraType::Varchar2, filter}};
}

// The script loader's and executor's cases, each again on a fresh database. The error codes are
// those each statement must raise, and the column names are those the tool reads by name.
const std::vector<QuotedCase> kScriptCases = {
    {.name = "OptionalColumnsPresent", .user = "plom", .sql = kOptionalColumns, .rows = {"2"}, .columns = "STEVEC"},
    {.name = "OptionalColumnsAbsent", .user = "system", .setup = {"alter table orvi_util.orvi_exs drop column script_date"},
     .sql = kOptionalColumns, .rows = {"1"}},
    {.name = "ScriptRowCount", .user = "plom",
     .sql = "select count(*)  stevilo \n  from orvi_util.orvi_exs\n  where script_name=:skripta",
     .binds = {{"skripta", OraType::Varchar2, "DEMO_2024_1"}}, .rows = {"1"}},
    {.name = "ScriptRowCountOfOwner", .user = "plom",
     .sql = "select count(*)  stevilo \n  from orvi_util.orvi_exs\n  where script_name=:skripta\n and  script_owner=:upor",
     .binds = {{"skripta", OraType::Varchar2, "DEMO_2024_1"}, {"upor", OraType::Varchar2, "PLOM"}}, .rows = {"1"}},
    {.name = "StatementStoredWithOwnerAndDate", .user = "plom", .sql = kInsertWithOwner,
     .binds = {{"script_name", OraType::Varchar2, "NOVA"},
               {"script_counter", OraType::Number, "1"},
               {"script_cont", OraType::Long, "create table plom.nova (x number)"},
               {"script_owner", OraType::Varchar2, "PLOM"}},
     .processed = 1, .check = kStoredRow,
     .checkRows = {"NOVA|1|N|create table plom.nova (x number)||PLOM|12.12.2026 17:40:00"}},
    {.name = "StatementStoredWithoutOptionalColumns", .user = "janez", .sql = kInsertPlain,
     .binds = {{"script_name", OraType::Varchar2, "NOVA"},
               {"script_counter", OraType::Number, "2"},
               {"script_cont", OraType::Long, "commit"}},
     .processed = 1, .check = kStoredRow, .checkRows = {"NOVA|2|N|commit|||"}},
    {.name = "StatementWithoutScriptName", .user = "plom", .sql = kInsertPlain,
     .binds = {{"script_name", OraType::Varchar2, ""},
               {"script_counter", OraType::Number, "1"},
               {"script_cont", OraType::Long, "commit"}},
     .error = 1400},
    {.name = "LongStatementText", .user = "plom",
     .sql = "DECLARE\n  vred VARCHAR2(30000):='';\n  CURSOR curLong IS \n     select script_cont from orvi_util.orvi_exs "
            "where script_name =:skripta and\n                script_counter=:stevec;\nBEGIN\n   OPEN curLong;\n"
            "    FETCH curLong INTO :vred;\n    CLOSE curLong;\nEND;",
     .binds = {{"skripta", OraType::Varchar2, "DEMO_2024_1"},
               {"stevec", OraType::Number, "1"},
               {"vred", OraType::Varchar2, nullptr}},
     .outBind = "vred", .outValue = "UPDATE PLOM.PR107PAR SET VAL1_107 = VAL1_107 WHERE 1 = 0"},
    {.name = "LongStatementTextOfOwner", .user = "plom",
     .sql = "DECLARE\n  vred VARCHAR2(30000):='';\n  CURSOR curLong IS \n     select script_cont from orvi_util.orvi_exs \n"
            "     where script_name =:skripta and script_owner=:lastnik and script_counter=:stevec;\nBEGIN\n"
            "   OPEN curLong;\n    FETCH curLong INTO :vred;\n    CLOSE curLong;\nEND;",
     .binds = {{"skripta", OraType::Varchar2, "DEMO_2024_1"},
               {"lastnik", OraType::Varchar2, "PLOM"},
               {"stevec", OraType::Number, "1"},
               {"vred", OraType::Varchar2, nullptr}},
     .outBind = "vred", .outValue = "UPDATE PLOM.PR107PAR SET VAL1_107 = VAL1_107 WHERE 1 = 0"},
    {.name = "StoredStatement", .user = "plom", .sql = "UPDATE PLOM.PR107PAR SET VAL1_107 = VAL1_107 WHERE 1 = 0",
     .processed = 0, .transaction = 1},
    {.name = "StoredStatementOverCrLfLines", .user = "plom",
     .sql = "create table plom.nova (\r\n  x number,\r\n  y varchar2(10)\r\n)",
     .check = "select column_name from user_tab_columns where table_name = 'NOVA' order by column_id",
     .checkRows = {"X", "Y"}},
    {.name = "StoredStatementWithSemicolon", .user = "plom",
     .sql = "UPDATE PLOM.PR107PAR SET VAL1_107 = VAL1_107 WHERE 1 = 0;", .error = 911},
    {.name = "StoredDropOfMissingIndex", .user = "plom", .sql = "DROP INDEX PLOM.NIMA", .error = 1418},
    {.name = "StoredDropOfMissingTable", .user = "plom", .sql = "DROP TABLE PLOM.TMP_NIMA", .error = 942},
    {.name = "ReferencingForeignKeys", .user = "plom", .sql = kReferencingKeys,
     .binds = {{"upor", OraType::Varchar2, "PLOM"}, {"tabela", OraType::Varchar2, "PARTNERJI"}},
     .rows = {"PLOM|ARTIKLI|FK_ARTIKLI_PARTNERJI", "DIRERU|RACUNI|FK_RACUNI_PARTNERJI",
               "PLOM|DOBAVNICE|FK_DOBAVNICE_PARTNERJI"}},
    {.name = "ReferencingForeignKeysNone", .user = "plom", .sql = kReferencingKeys,
     .binds = {{"upor", OraType::Varchar2, "PLOM"}, {"tabela", OraType::Varchar2, "ARTIKLI"}}, .rows = {}},
    {.name = "ForeignKeyDisabled", .user = "plom",
     .sql = "alter table PLOM.ARTIKLI DISABLE constraint FK_ARTIKLI_PARTNERJI ", .check = kKeyStatus,
     .checkRows = {"DISABLED"}},
    {.name = "ForeignKeyEnabled", .user = "plom",
     .setup = {"alter table PLOM.ARTIKLI DISABLE constraint FK_ARTIKLI_PARTNERJI "},
     .sql = "alter table PLOM.ARTIKLI ENABLE constraint FK_ARTIKLI_PARTNERJI ", .check = kKeyStatus,
     .checkRows = {"ENABLED"}},
    {.name = "ForeignKeyEnabledOverOrphans", .user = "plom",
     .setup = {"alter table PLOM.ARTIKLI DISABLE constraint FK_ARTIKLI_PARTNERJI ",
               "insert into plom.artikli (sifra_artikla, naziv, sifra_partnerja) values (103, 'Sirota', 99)"},
     .sql = "alter table PLOM.ARTIKLI ENABLE constraint FK_ARTIKLI_PARTNERJI ", .error = 2298},
    {.name = "RowsToExecuteNone", .user = "plom", .sql = kToExecute, .binds = toExecute("N", "A", "A"),
     .rows = {"0"}, .columns = "STEVEC"},
    {.name = "RowsToExecuteByStatus", .user = "plom", .sql = kToExecute, .binds = toExecute("X", "A", "A"),
     .rows = {"1"}},
    {.name = "RowsToExecuteByText", .user = "plom", .sql = kToExecute, .binds = toExecute("A", "A", "pr107PAR"),
     .rows = {"1"}},
    {.name = "RowsToExecuteByMissingText", .user = "plom", .sql = kToExecute,
     .binds = toExecute("A", "A", "DELETE"), .rows = {"0"}},
    {.name = "RowsToExecuteByError", .user = "plom", .setup = {kFailedRow}, .sql = kToExecute,
     .binds = toExecute("A", "ORA-01418", "A"), .rows = {"1"}},
};

// Names each instance after its case. gtest accepts only letters, digits and underscores here, and
// the names must be unique within a suite, which the CamelCase case names keep.
std::string caseName(const ::testing::TestParamInfo<QuotedCase>& info) { return info.param.name; }

// Two suites over the same test body, so the shell's and the scripts' cases appear under separate
// prefixes in the results.
INSTANTIATE_TEST_SUITE_P(Shell, Quoted, ::testing::ValuesIn(kShellCases), caseName);
INSTANTIATE_TEST_SUITE_P(Scripts, Quoted, ::testing::ValuesIn(kScriptCases), caseName);

} // namespace

// Tests of the shared text rules: path split, schema-name substitution, trailing semicolon, live query, field separator.
#include "workspace/TextRules.h"

#include <gtest/gtest.h>

using namespace workspace;

namespace {

struct PathCase {
    const char* path;
    const char* fileName;
    const char* folder;
};

TEST(TextRules, FileDirName_SplitsAtTheLastSeparatorAndKeepsItWithTheFolder) {
    const QString longName = QString(150, u'a') + QStringLiteral(".sql");
    const PathCase cases[] = {
        {"C:\\dir\\file.sql", "file.sql", "C:\\dir\\"},
        {"file.sql", "file.sql", ""},
        {"C:\\dir\\", "", "C:\\dir\\"},
        {"/home/user/x.sql", "x.sql", "/home/user/"},
        {"C:\\a/b\\c.sql", "c.sql", "C:\\a/b\\"},
    };
    for (const PathCase& c : cases) {
        QString fileName, folder;
        FileDirName(QString::fromUtf8(c.path), fileName, folder);
        EXPECT_EQ(fileName, QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
    }
    QString fileName, folder;
    FileDirName(QStringLiteral("C:\\dir\\") + longName, fileName, folder);
    EXPECT_EQ(fileName, longName) << "a long file name is kept whole";
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
};

TEST(TextRules, Zamenjaj_ReplacesOnlyOccurrencesAfterASeparator) {
    const ReplaceCase cases[] = {
        {"select * from plom.x,plom.y", "PLOM.", "P1.", "select * from P1.x,P1.y"},
        {"plom.x", "PLOM.", "P1.", "plom.x"},                          // at the very start
        {"select * from xplom.y", "PLOM.", "P1.", "select * from xplom.y"},   // letter before
        {"x PLOM.PLOM.t", "PLOM.", "P1.", "x P1.PLOM.t"},              // directly after the previous one
        {"Select * From Plom.T", "PLOM.", "P1.", "Select * From P1.T"},   // untouched text keeps its case
        {"a(plom.x", "PLOM.", "P1.", "a(P1.x"},
        {"a'plom.x", "PLOM.", "P1.", "a'P1.x"},
        {"a=plom.x", "PLOM.", "P1.", "a=P1.x"},
        {"a/plom.x", "PLOM.", "P1.", "a/P1.x"},
        {"a\tplom.x", "PLOM.", "P1.", "a\tP1.x"},
        {"a\r\nplom.x", "PLOM.", "P1.", "a\r\nP1.x"},
        {"a+plom.x*plom.y<plom.z>plom.w", "PLOM.", "P1.", "a+P1.x*P1.y<P1.z>P1.w"},
        {"a_plom.x", "PLOM.", "P1.", "a_plom.x"},
        {"a\"plom.x", "PLOM.", "P1.", "a\"plom.x"},
        {"no owner here", "PLOM.", "P1.", "no owner here"},
        {"text", "", "P1.", "text"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(zamenjaj(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.replacement)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(TextRules, Zamenjaj_NeverTruncatesALongText) {
    const QString tail = QString(1'000'000, u'x');
    const QString result = zamenjaj(QStringLiteral("select * from plom.t ") + tail, QStringLiteral("PLOM."), QStringLiteral("P1."));
    EXPECT_EQ(result, QStringLiteral("select * from P1.t ") + tail);
}

struct OwnersCase {
    const char* statement;
    const char* kind;
    const char* expected;
};

TEST(TextRules, Zamenjave_PutsTheInstallationsOwnersInPlaceOfPlomAndDireru) {
    const OwnersCase cases[] = {
        {"grant select on t TO ZDR", "SKRIPTA", "grant select on t TO GLOM01"},
        {"select * from plom.a, direru.b", "SKRIPTA", "select * from PLOM01.a, DIRERU01.b"},
        {"where owner in ('PLOM','DIRERU')", "SKRIPTA", "where owner in ('PLOM01','DIRERU01')"},
        {"alter user PLOM identified by x", "SKRIPTA", "alter user PLOM identified by x"},
        {"alter user PLOM identified by x", "UKAZ", "alter user PLOM01 identified by x"},
        {"grant connect to DIRERU with admin option", "UKAZ", "grant connect to DIRERU01 with admin option"},
        {"select * from plom.t", "UKAZ", "select * from plom.t"},
        {"grant select on t TO ZDRAVNIK", "SKRIPTA", "grant select on t TO ZDRAVNIK"},   // whole names only
        {"grant select on t TO ZDR\r\n", "SKRIPTA", "grant select on t TO GLOM01\r\n"},
        {"select * from \"PLOM\".T, \"DIRERU\".U", "SKRIPTA", "select * from \"PLOM01\".T, \"DIRERU01\".U"},
        {"select * from PLOMX.T", "SKRIPTA", "select * from PLOMX.T"},
    };
    for (const OwnersCase& c : cases)
        EXPECT_EQ(zamenjave(QString::fromUtf8(c.statement), QString::fromUtf8(c.kind), QStringLiteral("PLOM01"),
                            QStringLiteral("DIRERU01")),
                  QString::fromUtf8(c.expected))
            << c.statement << " / " << c.kind;
}

struct SemicolonCase {
    QString statement;
    QString expected;
    const char* why;
};

TEST(TextRules, FVenPodpicje_DropsTheLastSemicolonOfAStatementOnly) {
    const QString blanks25(25, u' ');
    const QString blanks5(5, u' ');
    const SemicolonCase cases[] = {
        {"select 1 from dual;" + blanks25, "select 1 from dual" + blanks25, "20 or more blanks after it"},
        {"select 1 from dual;" + blanks5, "select 1 from dual;" + blanks5, "fewer than 20 characters after it"},
        {"select 1 from dual;" + QString(10, u'\r') + QString(10, u'\n'),
         "select 1 from dual" + QString(10, u'\r') + QString(10, u'\n'), "line ends count"},
        {"begin null; end;" + blanks25, "begin null; end;" + blanks25, "a block keeps it"},
        {"select 1 from dual" + blanks25, "select 1 from dual" + blanks25, "no semicolon"},
        {"select x from backend;" + blanks25, "select x from backend;" + blanks25, "END before it, even in a name"},
        {";" + blanks25, blanks25, "the semicolon alone"},
        {"", "", "empty"},
    };
    for (const SemicolonCase& c : cases)
        EXPECT_EQ(f_venPodpicje(c.statement), c.expected) << c.why;
}

struct LiveCase {
    const char* query;
    const char* expected;
};

TEST(TextRules, PostaviLiveQuery_AddsTheRowidQualifiedByTheTablesAlias) {
    const LiveCase cases[] = {
        {"select a, b from emp where emp.a = 1", "select xxx.a, xxx.b,rowid from emp xxx where xxx.a = 1"},
        {"select * from emp e where e.a = 1", "select e.rowid,e.* from emp e where e.a = 1"},
        {"select * from t e", "select e.rowid,e.* from t e"},
        {"select e.a, e.b from emp e", "select e.rowid,e.a, e.b from emp e"},
        {"select a from emp", "select xxx.a,rowid from emp xxx"},
        {"SELECT a FROM emp ORDER BY a", "SELECT xxx.a,rowid FROM emp xxx ORDER BY a"},
        {"select a\r\nfrom emp\r\nwhere a = 1", "select xxx.a,rowid\r\nfrom emp xxx\r\nwhere a = 1"},
        {"select rowid, a from emp", "select rowid, a from emp"},
        {"update emp set a = 1", "update emp set a = 1"},
        {"  select a from emp", "  select a from emp"},
        {"select * from emp", "select xxx.*,rowid from emp xxx"},
        {"select * from emp where a = 1", "select xxx.*,rowid from emp xxx where a = 1"},
    };
    for (const LiveCase& c : cases) {
        const LiveQuery live = postaviLiveQuery(QString::fromUtf8(c.query));
        EXPECT_EQ(live.text, QString::fromUtf8(c.expected)) << c.query;
        EXPECT_FALSE(live.refusedGroupBy) << c.query;
        EXPECT_EQ(postaviLiveQuery(live.text).text, live.text) << "a second application changes nothing: " << c.query;
    }
}

TEST(TextRules, PostaviLiveQuery_TakesNeitherFromNorTheTableNameOutOfOtherWords) {
    const LiveCase cases[] = {
        {"select valid_from, x from t where fromdate = t.status",
         "select xxx.valid_from, xxx.x,rowid from t xxx where fromdate = xxx.status"},
        {"select datefrom from emp e", "select e.rowid,datefrom from emp e"},
    };
    for (const LiveCase& c : cases)
        EXPECT_EQ(postaviLiveQuery(QString::fromUtf8(c.query)).text, QString::fromUtf8(c.expected)) << c.query;
}

// The words after the table that are clauses, not aliases, and the queries of more than one table
// (whose ROWID would be ambiguous) or of none.
TEST(TextRules, PostaviLiveQuery_ReadsTheRealFromListAndAlias) {
    const LiveCase cases[] = {
        {"select a from emp for update", "select xxx.a,rowid from emp xxx for update"},
        {"select a from emp e for update nowait", "select e.rowid,a from emp e for update nowait"},
        {"select a from emp union select a from dept", "select a from emp union select a from dept"},
        {"select a from emp minus select a from dept", "select a from emp minus select a from dept"},
        {"select a, b from emp connect by prior a = b", "select xxx.a, xxx.b,rowid from emp xxx connect by prior a = b"},
        {"select * from emp\twhere a=1", "select xxx.*,rowid from emp xxx\twhere a=1"},
        {"SELECT t.valid_from FROM t", "SELECT xxx.valid_from,rowid FROM t xxx"},
        {"select plom.emp.a, sysdate, nvl(emp.b, 0) x from plom.emp",
         "select xxx.a, sysdate, nvl(xxx.b, 0) x,rowid from plom.emp xxx"},
        {"select a from emp,dept", "select a from emp,dept"},
        {"select a from emp join dept using (d)", "select a from emp join dept using (d)"},
        {"select a from (select a from emp)", "select a from (select a from emp)"},
        {"select distinct a from emp", "select distinct a from emp"},
        {"select 1 from dual where 'from x' = :b", "select 1,rowid from dual xxx where 'from x' = :b"},
        {"select a /* from b */ from emp -- from c\r\nwhere a = 1",
         "select xxx.a,rowid /* from b */ from emp xxx -- from c\r\nwhere a = 1"},
    };
    for (const LiveCase& c : cases)
        EXPECT_EQ(postaviLiveQuery(QString::fromUtf8(c.query)).text, QString::fromUtf8(c.expected)) << c.query;
}

TEST(TextRules, PostaviLiveQuery_RefusesAQueryWithGroupBy) {
    const QString query = QStringLiteral("select a, count(*) from emp group by a");
    const LiveQuery live = postaviLiveQuery(query);
    EXPECT_TRUE(live.refusedGroupBy);
    EXPECT_EQ(live.text, query);
    EXPECT_FALSE(postaviLiveQuery(QStringLiteral("update emp set a = 1 where b in (select b from t group by b)")).refusedGroupBy)
        << "only a query is examined";
}

TEST(TextRules, PostaviLiveQuery_NeverTruncatesALongQuery) {
    const QString list = QStringLiteral("e.c0") + QString(QStringLiteral(", e.c")).repeated(3000);
    const QString query = QStringLiteral("select ") + list + QStringLiteral(" from t e");
    EXPECT_EQ(postaviLiveQuery(query).text, QStringLiteral("select e.rowid,") + list + QStringLiteral(" from t e"));
}

struct DescriptorCase {
    const char* setting;
    QString expected;
};

TEST(TextRules, PretvoriDescriptor_TurnsHashAndCodeIntoThatCharacter) {
    const DescriptorCase cases[] = {
        {"#59", QStringLiteral(";")},
        {"#9", QStringLiteral("\t")},
        {"#124", QStringLiteral("|")},
        {",", QStringLiteral(",")},
        {";", QStringLiteral(";")},
        {"#x", QStringLiteral("#x")},
        {"", QString()},
    };
    for (const DescriptorCase& c : cases)
        EXPECT_EQ(pretvoriDescriptor(QString::fromUtf8(c.setting)), c.expected) << c.setting;
}

} // namespace

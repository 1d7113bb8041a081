// ORVI_UTIL.PCKSTRUKTURE through the access layer, as the compare window calls it: the dump's lines, types, patterns and sessions.
#include "StructureFixture.h"

#include "maintenance/StructureComparer.h"

#include <gtest/gtest.h>

namespace {

// Every test of this suite starts with the STRU schema in place.
class StructurePackageTest : public StructureFixture {
protected:
    void SetUp() override {
        StructureFixture::SetUp();
        createSchema();
    }
};

TEST_F(StructurePackageTest, DumpsEverySectionByTypeThenNameAndEndsWithNullForEver) {
    // The test reads GETFROMTABLE directly instead of using readLines, so that it sees the raw end
    // marker the package gives after the last line.
    dbaccess::PackageCall package(main->osOracle, maintenance::StructureDump::packageName());
    maintenance::StructureDump::prepare(package, QStringLiteral("STRU"), QStringLiteral("%"), QString());
    QStringList lines;
    // The loop stops on the literal text "NULL", so "###END##" is the last line collected.
    for (QString line; (line = package.callStringFunction(QStringLiteral("GETFROMTABLE"))) != QStringLiteral("NULL");)
        lines << line;
    // The end stays the end.
    EXPECT_EQ(package.callStringFunction(QStringLiteral("GETFROMTABLE")), QStringLiteral("NULL"));
    // A second call after the end still gives "NULL", so the end marker does not wrap around to
    // the first section again.
    EXPECT_EQ(package.callStringFunction(QStringLiteral("GETFROMTABLE")), QStringLiteral("NULL"));

    // Sections sort by type and then by name, so PACKAGE sorts before PACKAGE BODY. The owner is
    // dropped from headers and first lines but kept inside bodies (STRU.EMP). Key columns show NOT
    // NULL. Index columns are joined without blanks. A foreign key names the referenced constraint
    // PK_DEPT, not the table. The empty line in HEADCOUNT survives.
    const QStringList expected{
        "###FUNCTION#HEADCOUNT#",
        "FUNCTION HEADCOUNT RETURN NUMBER IS",
        "  n NUMBER;",
        "BEGIN",
        "  SELECT COUNT(*) INTO n FROM STRU.EMP;",
        "",
        "  RETURN n;",
        "END;",
        "###INDEX#IX_EMP_NAME#",
        "ON EMP (CODE,HIRED) NONUNIQUE",
        "###INDEX#PK_DEPT#",
        "ON DEPT (ID) UNIQUE",
        "###INDEX#PK_EMP#",
        "ON EMP (ID) UNIQUE",
        "###PACKAGE#PAY#",
        "PACKAGE PAY IS",
        "  FUNCTION rate RETURN NUMBER;",
        "END;",
        "###PACKAGE BODY#PAY#",
        "PACKAGE BODY PAY IS",
        "  FUNCTION rate RETURN NUMBER IS",
        "  BEGIN",
        "    RETURN 1;",
        "  END;",
        "END;",
        "###PROCEDURE#RAISE_ALL#",
        "PROCEDURE RAISE_ALL(pBy IN NUMBER) IS",
        "BEGIN",
        "  UPDATE STRU.EMP SET SALARY = SALARY + pBy;",
        "END;",
        "###SEQUENCE#SEQ_EMP#",
        "MINVALUE 1 MAXVALUE 99999 INCREMENT BY 1 NOCYCLE NOORDER NOCACHE",
        "###TABLE#DEPT#",
        "ID NUMBER(10) NOT NULL",
        "NAME VARCHAR2(30)",
        "#CON",
        "PK_DEPT PRIMARY KEY (ID)",
        "#IND",
        "PK_DEPT ID UNIQUE",
        "###TABLE#EMP#",
        "ID NUMBER(10) NOT NULL",
        "DEPT_ID NUMBER(10)",
        "SALARY NUMBER(12,2)",
        "HIRED DATE",
        "CODE CHAR(3)",
        "#CON",
        "FK_EMP_DEPT FOREIGN KEY (DEPT_ID) REFERENCES PK_DEPT",
        "PK_EMP PRIMARY KEY (ID)",
        "#IND",
        "IX_EMP_NAME CODE,HIRED",
        "PK_EMP ID UNIQUE",
        "###TRIGGER#EMP_BI#",
        "TRIGGER EMP_BI BEFORE INSERT ON STRU.EMP FOR EACH ROW",
        "BEGIN",
        "  NULL;",
        "END;",
        "###END##",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(StructurePackageTest, TypeNamesOneKindTrailingBlanksIgnored) {
    struct Case {
        QString type;
        QStringList headers;
    };
    // "TRIGGER " with a trailing blank still matches. "PACKAGE BODY" gives the body alone, without
    // the specification. INDEX also lists the indexes behind the primary keys.
    const Case cases[] = {
        {QStringLiteral("TABLE"), {"###TABLE#DEPT#", "###TABLE#EMP#"}},
        {QStringLiteral("TRIGGER "), {"###TRIGGER#EMP_BI#"}},
        {QStringLiteral("PACKAGE BODY"), {"###PACKAGE BODY#PAY#"}},
        {QStringLiteral("SEQUENCE"), {"###SEQUENCE#SEQ_EMP#"}},
        {QStringLiteral("INDEX"), {"###INDEX#IX_EMP_NAME#", "###INDEX#PK_DEPT#", "###INDEX#PK_EMP#"}},
    };
    for (const Case& c : cases) {
        QStringList headers;
        for (const QString& line : dumpOf(main->osOracle, QStringLiteral("STRU"), QStringLiteral("%"), c.type))
            if (line.startsWith(QStringLiteral("###")))
                headers << line;
        // Each filtered dump still ends with "###END##"; the type is streamed so a failure names
        // its case.
        EXPECT_EQ(headers, c.headers + QStringList{"###END##"}) << c.type.toStdString();
    }
}

TEST_F(StructurePackageTest, NameIsALikePattern) {
    QStringList headers;
    // "%EMP%" matches IX_EMP_NAME, PK_EMP, SEQ_EMP, EMP and EMP_BI, and leaves out DEPT, PK_DEPT,
    // HEADCOUNT, PAY and RAISE_ALL; constraints such as FK_EMP_DEPT never get headers of their
    // own.
    for (const QString& line : dumpOf(main->osOracle, QStringLiteral("STRU"), QStringLiteral("%EMP%")))
        if (line.startsWith(QStringLiteral("###")))
            headers << line;
    EXPECT_EQ(headers, (QStringList{"###INDEX#IX_EMP_NAME#", "###INDEX#PK_EMP#", "###SEQUENCE#SEQ_EMP#",
                                    "###TABLE#EMP#", "###TRIGGER#EMP_BI#", "###END##"}));
}

TEST_F(StructurePackageTest, ALineReadingNullKeepsATrailingBlank) {
    // The body has a line holding only NULL, with its semicolon on the next line.
    dbaExecute(QStringLiteral("CREATE OR REPLACE PROCEDURE STRU.IDLE IS\nBEGIN\nNULL\n;\nEND;"));
    const QStringList lines = dumpOf(main->osOracle, QStringLiteral("STRU"), QStringLiteral("IDLE"), QStringLiteral("PROCEDURE"));
    // That line comes back as "NULL " with a trailing blank; a bare "NULL" would be the end
    // marker, and a reader looping like the first test would stop there.
    EXPECT_EQ(lines, (QStringList{"###PROCEDURE#IDLE#", "PROCEDURE IDLE IS", "BEGIN", "NULL ", ";", "END;", "###END##"}));
}

TEST_F(StructurePackageTest, TwoSessionsReadTheirOwnDumpsAtOnce) {
    // The other session belongs to a different user, DIRERU, so each PackageCall works on its own
    // session.
    auto other = logon(QStringLiteral("DIRERU"), QStringLiteral("DIRERU"));
    dbaccess::PackageCall mine(main->osOracle, maintenance::StructureDump::packageName());
    dbaccess::PackageCall theirs(*other, maintenance::StructureDump::packageName());
    maintenance::StructureDump::prepare(mine, QStringLiteral("STRU"), QStringLiteral("DEPT"), QStringLiteral("TABLE"));
    maintenance::StructureDump::prepare(theirs, QStringLiteral("STRU"), QStringLiteral("%"), QStringLiteral("SEQUENCE"));
    // The reads are interleaved: each session keeps its own position and its own type and name
    // filter in the package.
    EXPECT_EQ(mine.callStringFunction(QStringLiteral("GETFROMTABLE")), QStringLiteral("###TABLE#DEPT#"));
    EXPECT_EQ(theirs.callStringFunction(QStringLiteral("GETFROMTABLE")), QStringLiteral("###SEQUENCE#SEQ_EMP#"));
    EXPECT_EQ(mine.callStringFunction(QStringLiteral("GETFROMTABLE")), QStringLiteral("ID NUMBER(10) NOT NULL"));
    // Reading the other session to its end leaves this session's position alone; it continues at
    // NAME.
    EXPECT_EQ(maintenance::StructureDump::readLines(theirs),
              (QStringList{"MINVALUE 1 MAXVALUE 99999 INCREMENT BY 1 NOCYCLE NOORDER NOCACHE", "###END##"}));
    EXPECT_EQ(mine.callStringFunction(QStringLiteral("GETFROMTABLE")), QStringLiteral("NAME VARCHAR2(30)"));
}

TEST_F(StructurePackageTest, RoundTripShowsWhatChangedEachWay) {
    // The lines are joined with CR LF, the same form a saved dump file has.
    const QString before = dumpOf(*dba, QStringLiteral("STRU")).join(QStringLiteral("\r\n"));
    dbaExecute(QStringLiteral("ALTER TABLE STRU.EMP DROP COLUMN SALARY"));
    dbaExecute(QStringLiteral("CREATE INDEX STRU.IX_EMP_DEPT ON STRU.EMP (DEPT_ID)"));
    dbaExecute(QStringLiteral("CREATE OR REPLACE PROCEDURE STRU.RAISE_ALL(pBy IN NUMBER) IS\nBEGIN\n  NULL;\nEND;"));
    const QString after = dumpOf(*dba, QStringLiteral("STRU")).join(QStringLiteral("\r\n"));

    // The first text is used when something is missing and the second when two things differ, as
    // the expected rows below show.
    maintenance::StructureComparer comparer({QStringLiteral("DOES NOT EXISTS"), QStringLiteral("NOT EQUAL")});
    const auto rows = [](const std::vector<maintenance::tipError>& differences) {
        QStringList lines;
        for (const auto& d : differences)
            lines << d.tip + u'|' + d.ime + u'|' + d.napaka.section(u' ', 0, 1);
        return lines;
    };
    // Lines only the current dump holds (the new index) are not reported.
    EXPECT_EQ(rows(comparer.compare(before, after).differences),
              (QStringList{"PROCEDURE|RAISE_ALL|NOT EQUAL", "TABLE|EMP|SALARY "}));
    EXPECT_EQ(comparer.compare(before, after).differences[1].napaka, QStringLiteral("SALARY  DOES NOT EXISTS"));
    // With the dumps swapped, the new index is now missing from the other side: it is reported as
    // a missing INDEX section and as a missing IDX entry of table EMP. SALARY, now only in the
    // current dump, goes unreported.
    EXPECT_EQ(rows(comparer.compare(after, before).differences),
              (QStringList{"INDEX|IX_EMP_DEPT|DOES NOT", "PROCEDURE|RAISE_ALL|NOT EQUAL", "TABLE|EMP|IDX:IX_EMP_DEPT "}));
}

TEST_F(StructurePackageTest, DumpLeavesNoTransactionOpen) {
    dumpOf(main->osOracle, QStringLiteral("STRU"));
    // The dump runs on the window's own session, and that session must report no open transaction
    // afterwards.
    EXPECT_FALSE(main->osOracle.inTransaction());
}

} // namespace

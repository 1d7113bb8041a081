// The version check's logic as tables: collecting tags from the dictionary, reading file lines, comparing, writing.
#include "DeploymentFixture.h"

#include "deployment/VersionCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using deployment::VersionCheck;
using deployment::VersionRecord;
using deployment::VersionRow;

// Fixture whose helper runs a new VersionCheck over PLOM's objects and flattens its records into a
// map keyed by type and name, so tests can look up one object's version by a single string.
class VersionCheckTest : public DeploymentFixture {
protected:
    // The versions collected for PLOM, by "TYPE NAME".
    QMap<QString, QString> collected(const QString& types = VersionCheck::defaultTypes()) {
        VersionCheck check(main->osOracle);
        check.collect(QStringLiteral("PLOM"), types);
        QMap<QString, QString> versions;
        // Type and name are joined by one space, so a two-word type gives keys like "PACKAGE BODY
        // VC_PKG"; QMap::insert replaces on a repeated key, so a duplicate record would keep the
        // last version seen.
        for (const VersionRecord& r : check.records())
            versions.insert(r.type + u' ' + r.name, r.version);
        return versions;
    }
};

// Each unit is one created object with the version the collector should find in its source, or six
// spaces where it should find none.
TEST_F(VersionCheckTest, CollectsTagsOfEveryKind) {
    struct Unit {
        const char* object;
        const char* sql;
        const char* version;
    };
    // The cases: one per object type, an object without a tag, one with two tag lines where the
    // later ORVI_VERSION line wins over ORVI_VERSION_OLD, and two triggers whose quoted version
    // sits on the line after the tag, near and far.
    const Unit units[] = {
        {"PACKAGE VC_PKG", "create or replace package plom.vc_pkg is\n  ORVI_VERSION constant varchar2(6) := 'V01.01';\nend;",
         "V01.01"},
        {"PACKAGE BODY VC_PKG",
         "create or replace package body plom.vc_pkg is\n  ORVI_VERSION_BODY constant varchar2(6) := 'V01.02';\nend;", "V01.02"},
        {"PROCEDURE VC_PROC",
         "create or replace procedure plom.vc_proc is\n  ORVI_VERSION constant varchar2(6) := 'V02.00';\nbegin null; end;",
         "V02.00"},
        {"FUNCTION VC_FUNC",
         "create or replace function plom.vc_func return varchar2 is\n  ORVI_VERSION constant varchar2(6) := 'V03.10';\n"
         "begin return ORVI_VERSION; end;",
         "V03.10"},
        {"PROCEDURE VC_NOTAG", "create or replace procedure plom.vc_notag is begin null; end;", "      "},
        {"PROCEDURE VC_TWO",
         "create or replace procedure plom.vc_two is\n  ORVI_VERSION_OLD constant varchar2(6) := 'V01.00';\n"
         "  ORVI_VERSION constant varchar2(6) := 'V01.07';\nbegin null; end;",
         "V01.07"},
        // A tag line without a quoted version keeps what the line before it gave.
        {"PROCEDURE VC_NOQUOTE",
         "create or replace procedure plom.vc_noquote is\n  ORVI_VERSION constant varchar2(6) := 'V04.00';\n"
         "  ORVI_VERSION_NOTE constant varchar2(6) := 'X1';\nbegin null; end;",
         "V04.00"},
        // In a trigger body the version may follow on the next line, within 50 characters.
        {"TRIGGER VC_TR_NEAR",
         "create or replace trigger plom.vc_tr_near before insert on plom.pr107par declare\n"
         "  ORVI_VERSION constant varchar2(6) :=\n    'V05.01';\nbegin null; end;",
         "V05.01"},
        {"TRIGGER VC_TR_FAR",
         "create or replace trigger plom.vc_tr_far before insert on plom.pr107par declare\n"
         "  ORVI_VERSION constant varchar2(6) := -- the version of this trigger, as released\n    'V05.02';\n"
         "begin null; end;",
         "      "},
    };
    // All units are created before a single collect, so one pass has to find every one of them
    // among PLOM's objects.
    for (const Unit& unit : units)
        dbaExecute(QString::fromLatin1(unit.sql));
    const QMap<QString, QString> versions = collected();
    for (const Unit& unit : units) {
        SCOPED_TRACE(unit.object);
        // "<missing>" as the fallback tells an object with no record apart from one whose record
        // holds the blank version of six spaces.
        EXPECT_EQ(versions.value(QString::fromLatin1(unit.object), QStringLiteral("<missing>")), QString::fromLatin1(unit.version));
    }
    // The seeded server code carries its versions too.
    EXPECT_EQ(versions.value(QStringLiteral("FUNCTION GETSEQUENCE")), QStringLiteral("V01.00"));

    // Only the listed types are collected.
    const QMap<QString, QString> procedures = collected(QStringLiteral("PROCEDURE"));
    // With the list narrowed to PROCEDURE, packages and triggers drop out even though they were
    // created and carry tags.
    EXPECT_TRUE(procedures.contains(QStringLiteral("PROCEDURE VC_PROC")));
    EXPECT_FALSE(procedures.contains(QStringLiteral("PACKAGE VC_PKG")));
    EXPECT_FALSE(procedures.contains(QStringLiteral("TRIGGER VC_TR_NEAR")));
}

// versionOnLine reads the quoted version after the tag, and typeInList matches whole entries of a
// comma-separated list.
TEST(VersionCheckLines, TagLinesAndTypeLists) {
    EXPECT_EQ(VersionCheck::versionOnLine(QStringLiteral("  ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.02';")),
              QStringLiteral("V01.02"));
    // The expected "V9.1'" keeps the closing quote: the version is read as the six characters
    // after the opening quote, not up to the closing one.
    EXPECT_EQ(VersionCheck::versionOnLine(QStringLiteral("-- ORVI_VERSION 'V9.1'")), QStringLiteral("V9.1'"));
    // With no quote on the line there is no version, so the result is empty.
    EXPECT_FALSE(VersionCheck::versionOnLine(QStringLiteral("ORVI_VERSION := v_current;")));
    EXPECT_TRUE(VersionCheck::typeInList(QStringLiteral("PACKAGE BODY"), VersionCheck::defaultTypes()));
    EXPECT_TRUE(VersionCheck::typeInList(QStringLiteral("TRIGGER"), VersionCheck::defaultTypes()));
    EXPECT_FALSE(VersionCheck::typeInList(QStringLiteral("VIEW"), VersionCheck::defaultTypes()));
    // A type must equal a whole list entry; "PACKAGE" is not found inside "PACKAGE BODY".
    EXPECT_FALSE(VersionCheck::typeInList(QStringLiteral("PACKAGE"), QStringLiteral("PACKAGE BODY")));
}

// A version file line is TYPE#NAME#VERSION#TIMESTAMP#, and each field is filled only when a '#'
// closes it: "PROCEDURE#P#V01.00" has no third '#', so its version stays empty, and a line with no
// '#' leaves even the type empty.
TEST(VersionCheckLines, FileLinesSplitAtEachSeparator) {
    struct Case {
        const char* line;
        const char* type;
        const char* name;
        const char* version;
        const char* timestamp;
    };
    const Case cases[] = {
        {"PACKAGE BODY#PCK#V01.00#2024-01-02:03:04:05#", "PACKAGE BODY", "PCK", "V01.00", "2024-01-02:03:04:05"},
        {"PROCEDURE#P#      #2024-01-02:03:04:05#", "PROCEDURE", "P", "      ", "2024-01-02:03:04:05"},
        {"PROCEDURE#P#V01.00", "PROCEDURE", "P", "", ""},
        {"PROCEDURE", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const deployment::VersionFileLine parsed = VersionCheck::parseLine(QString::fromLatin1(c.line));
        EXPECT_EQ(parsed.type, QString::fromLatin1(c.type));
        EXPECT_EQ(parsed.name, QString::fromLatin1(c.name));
        EXPECT_EQ(parsed.version, QString::fromLatin1(c.version));
        EXPECT_EQ(parsed.timestamp, QString::fromLatin1(c.timestamp));
    }
}

// The database side of every compare case.
std::vector<VersionRecord> database() {
    // Every record gets the same "O" and the same timestamp, so the timestamp cases depend only on
    // the date written in the file line.
    const auto record = [](const char* type, const char* name, const char* version) {
        return VersionRecord{QString::fromLatin1(type), QString::fromLatin1(name), QString::fromLatin1(version),
                             QStringLiteral("O"), QStringLiteral("2024-05-10:12:00:00")};
    };
    // P1 follows NOTAG, so in the listing below P1 is the second PROCEDURE row; NOTAG's six spaces
    // count as "no tag".
    return {record("FUNCTION", "F1", "V02.00"),      record("PACKAGE", "K1", "V01.00"),
            record("PACKAGE BODY", "K1", "V01.00"),  record("PROCEDURE", "NOTAG", "      "),
            record("PROCEDURE", "P1", "V01.00"),     record("TRIGGER", "T1", "V01.00")};
}

// Each row is type, name, the file's value, then the database's value; when timestamps are
// compared, the last two hold timestamps instead of versions.
TEST(VersionCheckCompare, Cases) {
    // The file written from the database itself, so comparing against it unchanged must report
    // nothing.
    const QStringList same = VersionCheck::fileLines(database());
    const QString all = VersionCheck::defaultTypes();
    struct Case {
        const char* what;
        QStringList file;
        QString types;
        bool timestamp;
        std::vector<VersionRow> rows;
    };
    // Drops every line starting with the prefix; "PACKAGE" also removes the "PACKAGE BODY" lines,
    // which is how one case loses two objects.
    const auto without = [&same](const QString& prefix) {
        QStringList lines = same;
        lines.removeIf([&prefix](const QString& line) { return line.startsWith(prefix); });
        return lines;
    };
    // Traced rules: a file-only object is reported with "not EXIST" unless its version is V00.00;
    // a database-only object gets the text passed in for the file side; NOTAG is never reported;
    // an earlier database timestamp is reported only when timestamps are compared; types outside
    // the list are skipped on both sides; blank lines are ignored.
    const Case cases[] = {
        {"equal", same, all, true, {}},
        {"a different version",
         without("PROCEDURE#P1#") << "PROCEDURE#P1#V01.01#2024-05-10:12:00:00#", all, false,
         {{"PROCEDURE", "P1", "V01.01", "V01.00"}}},
        {"missing in the database but not required", QStringList(same) << "FUNCTION#GONE#V00.00#2024-01-01:00:00:00#", all,
         false, {}},
        {"missing in the database", QStringList(same) << "FUNCTION#GONE#V05.00#2024-01-01:00:00:00#", all, false,
         {{"FUNCTION", "GONE", "V05.00", "not EXIST"}}},
        {"two database objects the file lacks", without("PACKAGE"), all, false,
         {{"PACKAGE", "K1", "MISSING", "V01.00"}, {"PACKAGE BODY", "K1", "MISSING", "V01.00"}}},
        {"no tag is never reported", without("PROCEDURE#NOTAG#") << "PROCEDURE#NOTAG#V09.99#2024-05-10:12:00:00#", all,
         false, {}},
        {"no tag missing from the file", without("PROCEDURE#NOTAG#"), all, false, {}},
        {"the database compiled earlier than the file says",
         without("FUNCTION#F1#") << "FUNCTION#F1#V02.00#2024-06-01:00:00:00#", all, true,
         {{"FUNCTION", "F1", "2024-06-01:00:00:00", "2024-05-10:12:00:00"}}},
        {"earlier, but timestamps not compared", without("FUNCTION#F1#") << "FUNCTION#F1#V02.00#2024-06-01:00:00:00#", all,
         false, {}},
        {"the database compiled later", without("FUNCTION#F1#") << "FUNCTION#F1#V02.00#2024-01-01:00:00:00#", all, true, {}},
        {"a type list without TRIGGER", without("TRIGGER") << "TRIGGER#T9#V01.00#2024-01-01:00:00:00#",
         QStringLiteral("PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY"), false, {}},
        {"a line with fewer than four separators", without("PROCEDURE#P1#") << "PROCEDURE#P1#V01.00", all, false,
         {{"PROCEDURE", "P1", "", "V01.00"}}},
        {"blank lines name nothing", QStringList(same) << "" << "   ", all, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own records, so no case shares the vector given to an earlier
        // compare.
        std::vector<VersionRecord> records = database();
        // "MISSING" is what fills the file column for objects the file lacks.
        EXPECT_EQ(VersionCheck::compare(records, c.file, c.types, c.timestamp, QStringLiteral("MISSING")), c.rows);
    }
}

// The listing prints a type only on the first row of its group, leaves the file column empty and
// shows the database version; TRIGGER is left out because it is not in the list.
TEST(VersionCheckCompare, ListingShowsEachTypeOnceAndTheDatabaseVersions) {
    const std::vector<VersionRow> expected{{"FUNCTION", "F1", "", "V02.00"},    {"PACKAGE", "K1", "", "V01.00"},
                                           {"PACKAGE BODY", "K1", "", "V01.00"}, {"PROCEDURE", "NOTAG", "", "      "},
                                           {"", "P1", "", "V01.00"}};
    // Expected P1 has an empty type because NOTAG already opened the PROCEDURE group.
    EXPECT_EQ(VersionCheck::versionListing(database(), QStringLiteral("PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY")), expected);
}

TEST_F(VersionCheckTest, WrittenFileComparesEqualAndEndsLinesWithCrLf) {
    dbaExecute(QStringLiteral("create or replace procedure plom.vc_proc is\n  ORVI_VERSION constant varchar2(6) := "
                              "'V02.00';\nbegin null; end;"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("PLOM.VER"));
    VersionCheck check(main->osOracle);
    check.collect(QStringLiteral("PLOM"), VersionCheck::defaultTypes());
    // The file is written from the collected records, and the reads below check its bytes
    // directly, not through readFile.
    ASSERT_TRUE(VersionCheck::writeFile(path, check.fileLines()));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("PROCEDURE#VC_PROC#V02.00#"));
    // One "\r\n" per record means one line per object, with a line end after the last line as
    // well.
    EXPECT_EQ(bytes.count("\r\n"), static_cast<qsizetype>(check.records().size()));
    // Every '\n' belongs to a "\r\n", so no bare line feed is written.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));

    const auto lines = VersionCheck::readFile(path);
    ASSERT_TRUE(lines);
    VersionCheck again(main->osOracle);
    again.collect(QStringLiteral("PLOM"), VersionCheck::defaultTypes());
    // A second, independent collect compared with timestamps on must find nothing, so the written
    // versions and timestamps read back exactly.
    EXPECT_TRUE(again.compare(*lines, VersionCheck::defaultTypes(), true, QStringLiteral("not EXIST")).empty());

    // A file that cannot be written leaves nothing behind.
    EXPECT_FALSE(VersionCheck::writeFile(folder.filePath(QStringLiteral("NO_FOLDER/PLOM.VER")), check.fileLines()));
    // readFile finding nothing at that path shows the failed write left no file.
    EXPECT_FALSE(VersionCheck::readFile(folder.filePath(QStringLiteral("NO_FOLDER/PLOM.VER"))));
}

} // namespace

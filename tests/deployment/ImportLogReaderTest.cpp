// Tests of the import-log reader: triggers collected from a log, wrapped lines joined, blocks counted, and the logs found without regard to case.
#include "deployment/ImportLogReader.h"
#include "platform/WindowsPath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using deployment::ImportLogReader;

namespace {

// A trigger's opening line without quotes, used as both the text and the opening line in several
// cases.
const QString kFirst = QStringLiteral("CREATE TRIGGER PLOM.BT1 BEFORE INSERT ON PLOM.T1 FOR EACH ROW");

// Each case gives log lines, the triggers expected complete as pairs of full text and opening
// line, and the opening line of any trigger left open.
TEST(ImportLogReader, CollectsTriggersByTheirBlocks) {
    struct Case {
        const char* what;
        QStringList log;
        std::vector<ImportLogReader::Trigger> complete;
        std::optional<QString> unfinished;
    };
    // A line as the import log shows it: a leading space, then the statement in double quotes.
    const QString quoted = QStringLiteral(R"( "CREATE TRIGGER "PLOM"."BT1" BEFORE INSERT ON "PLOM"."T1" FOR EACH ROW")");
    const QString first = QStringLiteral(R"( CREATE TRIGGER PLOM.BT1 BEFORE INSERT ON PLOM.T1 FOR EACH ROW)");
    // In the expected text, lines are joined with CR LF, and unquoted lines keep their leading
    // space.
    const std::vector<Case> cases{
        {"quotes dropped, other lines skipped",
         {QStringLiteral("IMP-00017: following statement failed"), quoted, QStringLiteral(R"( "BEGIN :new.a := 'x'; END;")"),
          QStringLiteral("IMP-00003: ORACLE error 4098")},
         {{first + QStringLiteral("\r\n BEGIN :new.a := 'x'; END;"), first}},
         std::nullopt},
        {"nested blocks end at the outermost END;",
         {kFirst, QStringLiteral("BEGIN"), QStringLiteral("  BEGIN NULL;"), QStringLiteral("  END;"), QStringLiteral("END;"),
          QStringLiteral("after")},
         {{kFirst + QStringLiteral("\r\nBEGIN\r\n  BEGIN NULL;\r\n  END;\r\nEND;"), kFirst}},
         std::nullopt},
        {"BEGIN on the first line counts",
         {kFirst + QStringLiteral(" BEGIN"), QStringLiteral("NULL;"), QStringLiteral("END;"), kFirst, QStringLiteral("BEGIN"),
          QStringLiteral("END;")},
         {{kFirst + QStringLiteral(" BEGIN\r\nNULL;\r\nEND;"), kFirst + QStringLiteral(" BEGIN")},
          {kFirst + QStringLiteral("\r\nBEGIN\r\nEND;"), kFirst}},
         std::nullopt},
        {"a trigger without BEGIN ends at its END; and does not swallow the next",
         {kFirst, QStringLiteral("CALL p END;"), kFirst, QStringLiteral("BEGIN NULL; END;")},
         {{kFirst + QStringLiteral("\r\nCALL p END;"), kFirst}, {kFirst + QStringLiteral("\r\nBEGIN NULL; END;"), kFirst}},
         std::nullopt},
        {"open at the end of the log",
         {QStringLiteral("x"), kFirst, QStringLiteral("BEGIN"), QStringLiteral("NULL;")},
         {},
         kFirst},
    };
    // read returns the complete triggers in log order; unfinished holds the opening line of a
    // trigger still open when the lines run out, and lines outside any trigger are dropped.
    for (const Case& c : cases) {
        const ImportLogReader::Triggers found = ImportLogReader::read(c.log);
        EXPECT_EQ(found.complete, c.complete) << c.what;
        EXPECT_EQ(found.unfinished, c.unfinished) << c.what;
    }
}

TEST(ImportLogReader, JoinsWrappedLines) {
    const QString wrapped = QStringLiteral(" \"BEGIN IF :new.kolicina > 0 THEN :new.znesek := :new.kolicina * :new.cena; EN");
    // Both lines are asserted to be at least 77 characters after unquoting, since the join below
    // depends on their length.
    ASSERT_GE(ImportLogReader::removeQuotes(wrapped).size(), 77);
    const QString longer = QStringLiteral(" \"  DIF; :new.opis := 'opis ki je dolg in se nadaljuje v naslednji vrstici zato ");
    ASSERT_GE(ImportLogReader::removeQuotes(longer).size(), 77);
    const ImportLogReader::Triggers found =
        ImportLogReader::read({kFirst, wrapped, longer, QStringLiteral(" \"      ker je predolg';\""), QStringLiteral(" \"END;\"")});
    ASSERT_EQ(found.complete.size(), 1u);
    // Each long line runs straight into the next, with no line break, and the next line's leading
    // spaces are dropped ("  DIF" becomes "DIF"); the short "END;" line starts a new CR LF line
    // and keeps its space.
    EXPECT_EQ(found.complete[0].text,
              kFirst + QStringLiteral("\r\n BEGIN IF :new.kolicina > 0 THEN :new.znesek := :new.kolicina * :new.cena; EN"
                                      "DIF; :new.opis := 'opis ki je dolg in se nadaljuje v naslednji vrstici zato "
                                      "ker je predolg';\r\n END;"));
}

TEST(ImportLogReader, ContinuationsAndNames) {
    // Leading spaces are stripped; 150 characters with no leading space are kept whole, while 150
    // after a space come back as 100.
    EXPECT_EQ(ImportLogReader::continuationText(QStringLiteral("  abc")), "abc");
    EXPECT_EQ(ImportLogReader::continuationText(QStringLiteral("x").repeated(150)), QStringLiteral("x").repeated(150));
    EXPECT_EQ(ImportLogReader::continuationText(QStringLiteral(" ") + QStringLiteral("y").repeated(150)),
              QStringLiteral("y").repeated(100));
    // Only double quotes are removed; single-quoted text stays as it is.
    EXPECT_EQ(ImportLogReader::removeQuotes(QStringLiteral(R"("A"."B" 'c')")), "A.B 'c'");
    EXPECT_EQ(ImportLogReader::plomLogName(QStringLiteral("IZAS1")), "IZAS1.log");
    // The first letter is replaced by "f": "IZAS1" gives "fZAS1.log", while plomLogName only
    // appends ".log".
    EXPECT_EQ(ImportLogReader::direruLogName(QStringLiteral("IZAS1")), "fZAS1.log");
}

// The log is written as FZAS2.LOG and looked up as fZAS2.log; the returned path keeps the case
// found on disk, and a name with no file gives an empty string.
TEST(ImportLogReader, FindsLogsWithoutRegardToCase) {
    QTemporaryDir drives;
    ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/importlog")));
    QFile log(drives.filePath(QStringLiteral("C/importlog/FZAS2.LOG")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    // Windows paths resolve under the temporary folder, with drive C: mapped to its "C" subfolder.
    const platform::WindowsPath paths(drives.path());
    EXPECT_EQ(QFileInfo(ImportLogReader::findLog(paths, QStringLiteral("c:\\importlog\\"), QStringLiteral("fZAS2.log"))).fileName(),
              "FZAS2.LOG");
    EXPECT_TRUE(ImportLogReader::findLog(paths, QStringLiteral("c:\\importlog\\"), QStringLiteral("IZAS2.log")).isEmpty());
}

} // namespace

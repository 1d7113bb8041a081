// The system check window driven through Start: the report and the SHRANI.HST copy, their flags, labels and failures.
#include "SysCheckFixture.h"

#include "engine/TestHooks.h"
#include "platform/Windows1250Codec.h"

#include <QPushButton>

#include <gtest/gtest.h>

using platform::DialogResult;

namespace {

// Seventy-four underscores: the rule line under every section title, in the report and in each
// expected section list.
const QString kRule = QString(74, u'_');

// The eight header lines that start both the report and the SHRANI.HST copy. After a check,
// main->meVhod holds exactly these lines.
const QStringList kHeader{"************************************************", "KALVENDO D.O.O.", "Dunajska cesta 1,1000 Ljubljana",
                          "01 234 56 78", "************************************************", "", "", ""};

// Builds the QString from UTF-8 bytes. It is used for every expected text that has š or č, so
// those characters compare as written.
QString title(const char* text) {
    return QString::fromUtf8(text);
}

class TfmSysCheckTest : public SysCheckFixture {
protected:
    // Writes the text in Windows-1250 to a path under the drives folder, then reopens the file to
    // set its modification time. The copy tests depend on that time, because the newest history
    // file is the one copied. A failed ASSERT here returns only from this helper.
    void writeHistory(const QString& relative, const QString& text, const QDateTime& modified) {
        const QString path = drives.filePath(relative);
        writeBytes(path, platform::Windows1250Codec::encode(text));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    // Both checks only look for a colour name in the style sheet. A label whose style sheet is
    // empty is neither red nor green.
    static bool red(QLabel* label) { return label->styleSheet().contains(QStringLiteral("red")); }
    static bool green(QLabel* label) { return label->styleSheet().contains(QStringLiteral("green")); }
};

// The registry Oracle home is set, so the archiving path line shows that path. The drive sizes,
// tablespaces and scripts below are the data every check in this fixture sees unless a test
// changes it.
TEST_F(TfmSysCheckTest, ReportHoldsEverySectionInOrder) {
    setRegistryHome(QStringLiteral("C:\\ORACLE\\ORA19"));
    auto& w = check();
    ASSERT_TRUE(w.reportWritten());
    const QByteArray bytes = readBytes(report());
    ASSERT_FALSE(bytes.isEmpty());
    // A line that already ended in CR and then got CR LF added would show up as a doubled CR.
    EXPECT_FALSE(bytes.contains("\r\r")) << "every line ends with CR LF once";
    const QStringList lines = linesOf(report());
    // Each section is its title, kRule, its entries and then three empty lines. Sizes use comma
    // thousands grouping, and tablespace rows are tab separated. The scripts come out as
    // DEMO_2024_2 before DEMO_2024_1.
    const QStringList expected = kHeader + QStringList{
        title("ORACLE - SPLOŠNO   "), kRule,
        "ORACLE UPORABLJA DISKE:   C",
        "ARHIVIRANJE : FALSE",
        "POT ZA ARHIVIRANJE : C:\\ORACLE\\ORA19",
        "ARHIVIRANJE ZASEDE : 0 Mb", "", "", "",
        "ZASEDENOST (DISKI) ", kRule,
        "DISK C :    VELIKOST: 100,000 Mb    PROSTO: 40,000 Mb",
        "DISK D :    VELIKOST: 20,000 Mb    PROSTO: 10,000 Mb",
        "DISK E :    VELIKOST: 2,048 Mb    PROSTO: 1,500 Mb", "", "", "",
        "ZASEDENOST (TABLESPACE) ) ", kRule,
        "PLOM_IDX    \t     500.00 velikost(M)\t     200.00 prosto(M)",
        "PLOM_PR    \t   3,000.00 velikost(M)\t   1,710.00 prosto(M)", "", "", "",
        "IZKLOPLJENI KOSTRAINTI ", kRule, "", "", "",
        "IZVEDENE SKRIPTE ", kRule, "DEMO_2024_2", "DEMO_2024_1", "", "", "",
        title("ŠTEVILO ZAPISOV V TABELAH"), kRule};
    // Only the prefix up to the counts title is compared, because the count rows after it depend
    // on every table in the schema.
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    // section returns the title, the rule and the entries. So value(2) is the first entry, which
    // is the greatest count.
    const QStringList counts = section(lines, title("ŠTEVILO ZAPISOV V TABELAH"));
    EXPECT_EQ(counts.value(2), QStringLiteral("PLOM.PR107PAR     \t\t\t15"));
    EXPECT_TRUE(counts.contains(QStringLiteral("DIRERU.RACUNI     \t\t\t1")));
    // The last section is also followed by its three empty lines.
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"", "", ""}));

    // Archiving being off makes only its own warning red. laKonec stays green, so that warning
    // does not count as a failure of the check.
    EXPECT_EQ(w.laKonec->text(), title("KONČANO"));
    EXPECT_TRUE(green(w.laKonec));
    EXPECT_EQ(w.laOracleOpoz->text(), QStringLiteral("ARHIVIRANJE NI VKLOPLJENO"));
    EXPECT_TRUE(red(w.laOracleOpoz));
    EXPECT_EQ(w.laZasedenostOpoz->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.laUkinjeniKonstraintiOpoz->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.laZapisiOpoz->text(), QStringLiteral("OK"));
    // A successful step leaves its label's style sheet empty. A step stopped by an error does the
    // same (see FailingCountStopsTheCheckWithoutAReport).
    for (QLabel* step : {w.laDatotekaShr, w.laOracle, w.laZasedenost, w.laUkinjeniKonstrainti, w.laZapisi})
        EXPECT_TRUE(step->styleSheet().isEmpty()) << step->objectName().toStdString();
    // The header the main window holds afterwards is the report's.
    EXPECT_EQ(main->meVhod, kHeader);
}

// With one foreign key disabled, the report is written only under the flagged name, report(true).
// The row holds the table, the constraint and the key it refers to, tab separated.
TEST_F(TfmSysCheckTest, DisabledReferenceFlagsTheReport) {
    dbaExecute(QStringLiteral("ALTER TABLE PLOM.ARTIKLI DISABLE CONSTRAINT FK_ARTIKLI_PARTNERJI"));
    auto& w = check();
    EXPECT_FALSE(QFile::exists(report()));
    EXPECT_EQ(section(linesOf(report(true)), QStringLiteral("IZKLOPLJENI KOSTRAINTI ")),
              (QStringList{"IZKLOPLJENI KOSTRAINTI ", kRule, "ARTIKLI    \tFK_ARTIKLI_PARTNERJI    \tPK_PARTNERJI"}));
    EXPECT_EQ(w.laUkinjeniKonstraintiOpoz->text(), QStringLiteral("NOK"));
    EXPECT_TRUE(red(w.laUkinjeniKonstraintiOpoz));
    EXPECT_TRUE(red(w.laKonec));
}

// Drive E is made small and nearly full, and a datafile on E is added to the file list the check
// reads. E then joins the drives in use, each letter preceded by two spaces, and the warning names
// it.
TEST_F(TfmSysCheckTest, LowDriveHoldingOracleFilesFlagsTheReport) {
    setDrive(u'E', 2048, 30);
    hooks().executeSqlite("INSERT INTO \"SYS.FILE$\" (\"FILE#\", \"TS#\", \"NAME\", \"BYTES\") "
                          "VALUES (99, 4, 'E:\\ORADATA\\PLOM_PR03.DBF', 1048576)");
    auto& w = check();
    const QStringList lines = linesOf(report(true));
    EXPECT_TRUE(lines.contains(QStringLiteral("ORACLE UPORABLJA DISKE:   C  E")));
    EXPECT_EQ(w.laZasedenostOpoz->text(), QStringLiteral("ZASEDENI DISKI   E"));
    EXPECT_TRUE(red(w.laZasedenostOpoz));
    EXPECT_TRUE(red(w.laKonec));
}

// The same low drive E, with no database file on it, raises no warning, and the report keeps its
// plain name.
TEST_F(TfmSysCheckTest, LowDriveWithoutOracleFilesIsNoWarning) {
    setDrive(u'E', 2048, 30);
    auto& w = check();
    EXPECT_TRUE(QFile::exists(report()));
    EXPECT_EQ(w.laZasedenostOpoz->text(), QStringLiteral("OK"));
    EXPECT_TRUE(green(w.laKonec));
}

// Drives are taken from the folders under the drives directory. Removing folder D drops D from the
// listing, while C and E keep their order.
TEST_F(TfmSysCheckTest, DriveWithoutAFolderIsNotListed) {
    ASSERT_TRUE(QDir(drives.filePath(QStringLiteral("D"))).removeRecursively());
    check();
    EXPECT_EQ(section(linesOf(report()), QStringLiteral("ZASEDENOST (DISKI) ")),
              (QStringList{"ZASEDENOST (DISKI) ", kRule, "DISK C :    VELIKOST: 100,000 Mb    PROSTO: 40,000 Mb",
                           "DISK E :    VELIKOST: 2,048 Mb    PROSTO: 1,500 Mb"}));
}

// Two history files: an older one on C under BACKUP and a newer one on D with a lowercase name.
// The newer one is copied after the header. The label shows its Windows path with the name as
// found, and the copy keeps its plain name.
TEST_F(TfmSysCheckTest, CopyHoldsTheNewestHistoryFile) {
    writeHistory(QStringLiteral("C/BACKUP/SHRANI.HST"), QStringLiteral("older\r\n"), QDateTime(QDate(2024, 1, 1), QTime(22, 0)));
    writeHistory(QStringLiteral("D/shrani.hst"), QStringLiteral("12.01.2024 USPEŠNO\r\n"),
                 QDateTime(QDate(2024, 1, 12), QTime(22, 0)));
    auto& w = check();
    EXPECT_EQ(linesOf(copy(false)), kHeader + QStringList{title("12.01.2024 USPEŠNO")});
    EXPECT_FALSE(QFile::exists(copy(true)));
    EXPECT_EQ(w.laDatotekaShrOpoz->text(), QStringLiteral("D:\\shrani.hst"));
    EXPECT_FALSE(red(w.laDatotekaShrOpoz));
}

// A history whose line reports a failed save flags the copy and the label. The report still gets
// its plain name, because the two flags are separate.
TEST_F(TfmSysCheckTest, HistoryReportingAFailureFlagsTheCopy) {
    writeHistory(QStringLiteral("C/BACKUP/SHRANI.HST"), QStringLiteral("12.01.2024 NEUSPEŠNO\r\n"),
                 QDateTime(QDate(2024, 1, 12), QTime(22, 0)));
    auto& w = check();
    EXPECT_EQ(linesOf(copy(true)), kHeader + QStringList{title("12.01.2024 NEUSPEŠNO")});
    EXPECT_EQ(w.laDatotekaShrOpoz->text(), QStringLiteral("C:\\BACKUP\\SHRANI.HST  NAPAKE pri shranjevanjih !"));
    EXPECT_TRUE(red(w.laDatotekaShrOpoz));
    EXPECT_TRUE(QFile::exists(report())) << "the copy's flag is not the report's";
}

// With no history file on C or D, the flagged copy holds one sentence after the header, and the
// label reads NI NASEL in red.
TEST_F(TfmSysCheckTest, NoHistoryFileIsSaidInTheFlaggedCopy) {
    auto& w = check();
    EXPECT_EQ(linesOf(copy(true)), kHeader + QStringList{"SHRANI.HST datoteke ni na C in D disku!"});
    EXPECT_EQ(w.laDatotekaShrOpoz->text(), QStringLiteral("NI NASEL"));
    EXPECT_TRUE(red(w.laDatotekaShrOpoz));
}

// Tables of 10, 500, 10 and 7 rows. The counts come greatest first, with the 10-row tie ordered
// ZZ_A then ZZ_C. The mixed-case table is counted under its exact name, so its name must be quoted
// when counted.
TEST_F(TfmSysCheckTest, CountsComeGreatestFirstAndMixedCaseTablesAreCounted) {
    dbaExecute(QStringLiteral("CREATE TABLE PLOM.ZZ_A AS SELECT LEVEL N FROM DUAL CONNECT BY LEVEL <= 10"));
    dbaExecute(QStringLiteral("CREATE TABLE PLOM.ZZ_B AS SELECT LEVEL N FROM DUAL CONNECT BY LEVEL <= 500"));
    dbaExecute(QStringLiteral("CREATE TABLE PLOM.ZZ_C AS SELECT LEVEL N FROM DUAL CONNECT BY LEVEL <= 10"));
    dbaExecute(QStringLiteral("CREATE TABLE PLOM.\"Zz_Mixed\" AS SELECT LEVEL N FROM DUAL CONNECT BY LEVEL <= 7"));
    check();
    QStringList ours;
    for (const QString& line : section(linesOf(report()), title("ŠTEVILO ZAPISOV V TABELAH")))
        if (line.startsWith(QStringLiteral("PLOM.Z")))
            ours << line;
    EXPECT_EQ(ours, (QStringList{"PLOM.ZZ_B     \t\t\t500", "PLOM.ZZ_A     \t\t\t10", "PLOM.ZZ_C     \t\t\t10",
                                 "PLOM.Zz_Mixed     \t\t\t7"}));
}

// Deleting PLOM_IDX's free-space rows leaves the tablespace listed, with a free size of .00 (no
// leading zero) right-aligned in the same column width as 200.00.
TEST_F(TfmSysCheckTest, FullTablespaceIsListed) {
    hooks().executeSqlite("DELETE FROM \"SYS.FREE$\" WHERE \"TS#\" = (SELECT \"TS#\" FROM \"SYS.TS$\" WHERE \"NAME\" = 'PLOM_IDX')");
    check();
    EXPECT_EQ(section(linesOf(report()), QStringLiteral("ZASEDENOST (TABLESPACE) ) ")),
              (QStringList{"ZASEDENOST (TABLESPACE) ) ", kRule, "PLOM_IDX    \t     500.00 velikost(M)\t        .00 prosto(M)",
                           "PLOM_PR    \t   3,000.00 velikost(M)\t   1,710.00 prosto(M)"}));
}

// The count of PR107PAR fails with ORA-01031, and the queued OK answers the message showing it.
// The check stops: no report under either name, laKonec stays empty and the Start button is
// enabled again. The copy already exists because it is written before the report.
TEST_F(TfmSysCheckTest, FailingCountStopsTheCheckWithoutAReport) {
    hooks().failExecution("\"PLOM\".\"PR107PAR\"", 1, 1031);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-01031"));
    auto& w = check();
    EXPECT_TRUE(w.failed());
    EXPECT_FALSE(w.reportWritten());
    EXPECT_FALSE(QFile::exists(report()));
    EXPECT_FALSE(QFile::exists(report(true)));
    EXPECT_TRUE(QFile::exists(copy(true))) << "the copy is written first";
    EXPECT_TRUE(w.laKonec->text().isEmpty());
    EXPECT_TRUE(w.laZapisi->styleSheet().isEmpty());
    EXPECT_TRUE(w.btSistem->isEnabled());
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// Case 1: the registry value wins over the environment and is uppercased, and its drive E joins C.
// Case 2: the environment is used, uppercased, and adds no drive. Case 3: with neither, the path
// is empty.
TEST_F(TfmSysCheckTest, OracleHomeFromTheRegistryTheEnvironmentOrNone) {
    struct Case {
        QString registry;
        QByteArray environment;
        QString path;
        QString drives;
    };
    const Case cases[] = {
        {QStringLiteral("e:\\oracle\\ora19"), "/opt/oracle", "E:\\ORACLE\\ORA19", "  C  E"},
        {{}, "/opt/oracle", "/OPT/ORACLE", "  C"},
        {{}, {}, "", "  C"},
    };
    for (const Case& c : cases) {
        // The registry folder is recreated empty so that one case's registry value cannot leak
        // into the next.
        registryDir.remove();
        ASSERT_TRUE(QDir().mkpath(registryDir.path()));
        if (!c.registry.isEmpty())
            setRegistryHome(c.registry);
        if (c.environment.isEmpty())
            qunsetenv("ORACLE_HOME");
        else
            qputenv("ORACLE_HOME", c.environment);
        check();
        const QStringList lines = linesOf(report());
        EXPECT_TRUE(lines.contains(QStringLiteral("POT ZA ARHIVIRANJE : ") + c.path)) << c.path.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("ORACLE UPORABLJA DISKE: ") + c.drives)) << c.path.toStdString();
        // Deletes this case's window so that the next check() works on a fresh one.
        delete window.data();
    }
}

// With language SLO the captions are the Slovenian ones. An empty edShrani makes Start show a
// message containing "Vpiši" instead of running, and the window stays idle. pendingAnswers being 0
// proves the message was shown.
TEST_F(TfmSysCheckTest, NamesAreNeededAndSlovenianCaptions) {
    main->currLanguage = QStringLiteral("SLO");
    auto& w = createWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ORACLE - pregled"));
    EXPECT_EQ(w.laNaslov->text(), QStringLiteral("PREGLED SISTEMA,ORACLE BAZE"));
    EXPECT_EQ(w.btSistem->text(), title("&Začni"));
    EXPECT_EQ(w.laZapisi->text(), title("Število zapisov v tabelah"));
    w.edShrani->clear();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Vpiši"));
    w.btSistemClick();
    EXPECT_TRUE(w.idle());
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// With pAuto set, showing the window starts the check by itself. After the report it goes idle but
// stays visible until the user closes it. Closing only hides it, so the QPointer stays set.
TEST_F(TfmSysCheckTest, AutomaticRunStartsByItselfAndWaitsForTheUser) {
    auto& w = createWindow();
    w.pAuto = true;
    w.show();
    ASSERT_TRUE(uitest::waitUntil([&w] { return w.reportWritten(); }));
    EXPECT_TRUE(uitest::waitUntil([&w] { return w.idle(); }));
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(window.isNull()) << "closing hides the window";
}

} // namespace

// Loading scripts into ORVI_UTIL.ORVI_EXS: rows and counters, the optional columns, conditions against the database, failures.
#include "DeploymentFixture.h"

#include "deployment/ScriptLoader.h"
#include "deployment/ScriptParser.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <QLineEdit>
#include <QPlainTextEdit>

using deployment::LoadOptions;
using deployment::ScriptLoader;

namespace {

class ScriptLoaderTest : public DeploymentFixture {
protected:
    // Loads the text as script `name` for owner plom, asking the database first whether the
    // optional columns exist.
    deployment::LoadResult load(const char* script, const QString& name = QStringLiteral("S1")) {
        ScriptLoader loader(main->osOracle);
        LoadOptions options;
        options.scriptName = name;
        options.owner = QStringLiteral("plom");
        options.scriptDateOwner = ScriptLoader::hasOptionalColumns(main->osOracle);
        // The text is split on '\n' only, so each list entry is one line of the script.
        return loader.load(QString::fromUtf8(script).split(u'\n'), options);
    }
};

TEST_F(ScriptLoaderTest, StoresNumberedRowsWithOwnerAndDate) {
    // Three pieces end in a "/" line, yet two rows are stored, the second holding "delete from b"
    // without its "-- x" line. The trailing "tail" has no "/" and still causes no failure.
    const auto result = load("delete from a\n/\nnull;\n/\n-- x\ndelete from b\n/\ntail");
    EXPECT_EQ(result.stored, 2);
    EXPECT_FALSE(result.failure);
    const auto rows = rowsOf(QStringLiteral("S1"));
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].counter, static_cast<qint64>(i + 1));
        EXPECT_EQ(rows[i].stat, QStringLiteral("N"));
        EXPECT_TRUE(rows[i].err.isEmpty());
        // The owner passed as "plom" is stored as "PLOM".
        EXPECT_EQ(rows[i].owner, QStringLiteral("PLOM"));
        EXPECT_TRUE(rows[i].dated);
    }
    EXPECT_EQ(rows[1].cont, QStringLiteral("delete from b"));
}

TEST_F(ScriptLoaderTest, StoresRowsWithoutTheOptionalColumns) {
    // Without the optional columns the check reports none, and a load still stores its rows in N.
    dropOptionalColumns();
    EXPECT_FALSE(ScriptLoader::hasOptionalColumns(main->osOracle));
    const auto result = load("delete from a\n/\ndelete from b\n/");
    EXPECT_EQ(result.stored, 2);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(statusesOf(QStringLiteral("S1")), (QStringList{QStringLiteral("N"), QStringLiteral("N")}));
}

TEST_F(ScriptLoaderTest, KeepsLongStatementsWhole) {
    // A statement of more than 5000 characters must come back whole, in one row.
    const QString longText = QStringLiteral("insert into t values ('") + QString(5000, u'x') + QStringLiteral("')");
    ScriptLoader loader(main->osOracle);
    LoadOptions options;
    options.scriptName = QStringLiteral("S1");
    loader.load({longText, QStringLiteral("/")}, options);
    const auto rows = rowsOf(QStringLiteral("S1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cont, longText);
}

struct VerdictCase {
    const char* name;
    const char* condition;
    bool verdict;
};

class ConditionVerdict : public DeploymentFixture, public ::testing::WithParamInterface<VerdictCase> {};

// Each case runs one condition against the database and compares the verdict; the case name labels
// a failure.
TEST_P(ConditionVerdict, FollowsTheRezultatRule) {
    ScriptLoader loader(main->osOracle);
    EXPECT_EQ(loader.conditionVerdict(QString::fromUtf8(GetParam().condition)), GetParam().verdict) << GetParam().name;
}

// A REZULTAT column, in either case, decides by its value, and no row at all is false. A query
// without that column, or a PL/SQL block, is true, and a failing query is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionVerdict,
    ::testing::Values(
        VerdictCase{"RezultatZeroIsFalse", "select count(*) rezultat from all_tables where table_name='NO_SUCH_TABLE'", false},
        VerdictCase{"RezultatFoundIsTrue", "select count(*) REZULTAT from all_tables where owner='ORVI_UTIL'", true},
        VerdictCase{"RezultatWithoutRowIsFalse", "select 1 rezultat from dual where 1=0", false},
        VerdictCase{"QueryWithoutRezultatIsTrue", "select 0 from dual", true},
        VerdictCase{"FailingConditionIsFalse", "select * from no_such_table", false},
        VerdictCase{"EmptyBlockIsTrue", "begin null; end;", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptLoaderTest, ConditionsDecideAgainstTheDatabase) {
    // Each #IF query ends at #ENDIF and guards the statement after it. ORVI_EXS exists, so the
    // first delete is stored; NOT_THERE does not, so the second is dropped, leaving one row.
    const auto result = load("#IF\nselect count(*) rezultat from all_tables where owner='ORVI_UTIL' and table_name='ORVI_EXS'\n"
                             "#ENDIF\ndelete from present\n/\n"
                             "#IF\nselect count(*) rezultat from all_tables where table_name='NOT_THERE'\n#ENDIF\ndelete from absent\n/");
    EXPECT_EQ(result.stored, 1);
    const auto rows = rowsOf(QStringLiteral("S1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cont, QStringLiteral("delete from present"));
}

// A load is all or nothing: a failing insert names its statement and leaves no row of the script.
TEST_F(ScriptLoaderTest, InsertFailureStoresNothingAndNamesTheStatement) {
    // The insert hook fails on the third statement with ORA-00001, as the checks show. The failure
    // carries the counter, the statement's own lines with their indent, and the error text.
    hooks().failExecution("insert into orvi_util.orvi_exs", 3, 1);
    const auto result = load("delete from a\n/\ndelete from b\n/\ndelete\n  from c\n/\ndelete from d\n/");
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->counter, 3);
    EXPECT_EQ(result.failure->sourceLines, (QStringList{QStringLiteral("delete"), QStringLiteral("  from c")}));
    EXPECT_TRUE(result.failure->error.contains(QStringLiteral("ORA-00001"))) << result.failure->error.toStdString();
    // Stored is 0 and no row is left, so the two inserts before the failing one are undone too.
    EXPECT_EQ(result.stored, 0);
    EXPECT_TRUE(rowsOf(QStringLiteral("S1")).empty());
}

TEST_F(ScriptLoaderTest, PlSqlFileLosesATrailingSemicolonWhenTheAuditIsOnTheServer) {
    // The semicolon is followed by 25 spaces, so the rewrite has to look past trailing blanks. The
    // #PL/SQL# line names the file by its Windows path, which localPath maps to the local file.
    const QString body = QStringLiteral("update t set a=1;") + QString(25, u' ');
    const QString path = writeScriptFile(QStringLiteral("C:\\SQL\\UPD.SQL"), body.toUtf8() + "\r\n");
    ScriptLoader loader(main->osOracle);
    LoadOptions options;
    options.scriptName = QStringLiteral("S1");
    options.rewritePlSqlFiles = true;
    options.localPath = [](const QString& p) { return platform::WindowsPath::fromEnvironment().toLocal(p); };
    loader.load({QStringLiteral("#PL/SQL# C:\\SQL\\UPD.SQL"), QStringLiteral("/")}, options);
    const auto content = platform::TextFile::read(path);
    ASSERT_TRUE(content);
    // After the load the file holds no semicolon at all, and the #PL/SQL# statement is still
    // stored as one row.
    EXPECT_FALSE(content->lines.join(u'\n').contains(u';'));
    EXPECT_EQ(rowsOf(QStringLiteral("S1")).size(), 1u);
}

// The window's load: the file by folder and name, the rows, the list and the last version.
TEST_F(ScriptLoaderTest, WindowLoadsTheFileNamedByFolderAndName) {
    // The folder edit and the name edit, given without an extension, find REL1.sql; opening it
    // enables Put.
    writeScriptFile(QStringLiteral("C:\\SQL\\REL1.sql"), "delete from a\r\n/\r\ndelete from b\r\n/\r\n");
    auto& w = createWindow();
    w.edDir->setText(QStringLiteral("C:\\SQL"));
    w.edSkripta->setText(QStringLiteral("REL1"));
    ASSERT_TRUE(w.openScriptFile());
    EXPECT_TRUE(w.btScriptPut->isEnabled());
    // With no active script the put takes its name from the name edit. The rows, the list, the
    // chosen script, the stored last version and its label all read REL1.
    main->currentScript.clear();
    w.btScriptPutClick();
    settle(w);
    EXPECT_EQ(rowsOf(QStringLiteral("REL1")).size(), 2u);
    EXPECT_EQ(w.rowCount(), 2);
    EXPECT_EQ(w.cbAllScripts->currentText(), QStringLiteral("REL1"));
    EXPECT_EQ(main->GetLastVer(main->connServer, main->connUser), QStringLiteral("REL1"));
    EXPECT_EQ(w.laVerzija->text(), QStringLiteral("REL1")) << "the window shows the new last version";
}

TEST_F(ScriptLoaderTest, WindowRefusesAScriptThatAlreadyHasRows) {
    storeRows(QStringLiteral("REL1"), {QStringLiteral("delete from a"), QStringLiteral("delete from b")});
    auto& w = createWindow();
    w.edSkripta->setText(QStringLiteral("REL1"));
    w.meVse->setText(QStringLiteral("delete from c\n/"));
    main->currentScript = QStringLiteral("REL1");
    // The refusal's message counts the rows already stored; the queued answer closes it and no row
    // is added.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT IS NOT EMPTY :2 RECORDS"));
    w.btScriptPutClick();
    settle(w);
    EXPECT_EQ(rowsOf(QStringLiteral("REL1")).size(), 2u);

    // In automatic mode no answer is queued, and the put is still refused.
    w.p_auto = true;   // silently in automatic mode
    w.btScriptPutClick();
    settle(w);
    EXPECT_EQ(rowsOf(QStringLiteral("REL1")).size(), 2u);
}

// Put into Table of the script the editor holds, after another script was chosen in the active
// script box: the rows are counted under the name they would be stored under.
TEST_F(ScriptLoaderTest, SecondPutOfTheSameScriptIsRefusedWhateverScriptIsActive) {
    writeScriptFile(QStringLiteral("C:\\SQL\\G2.sql"), "delete from a\r\n/\r\ndelete from b\r\n/\r\n");
    auto& w = createWindow();
    w.edDir->setText(QStringLiteral("C:\\SQL"));
    w.edSkripta->setText(QStringLiteral("G2"));
    ASSERT_TRUE(w.openScriptFile());
    main->currentScript.clear();
    ASSERT_TRUE(putIntoTable(w));
    settle(w);
    ASSERT_EQ(rowsOf(QStringLiteral("G2")).size(), 2u);

    // Choosing OTHER makes it the active script. The second put still counts the rows of G2, the
    // name in the edit, so it refuses and stores nothing.
    w.cbAllScripts->setEditText(QStringLiteral("OTHER"));
    w.cbAllScriptsClick();
    settle(w);
    ASSERT_EQ(main->currentScript, QStringLiteral("OTHER"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT IS NOT EMPTY :2 RECORDS"));
    EXPECT_FALSE(putIntoTable(w));
    settle(w);
    EXPECT_EQ(rowsOf(QStringLiteral("G2")).size(), 2u) << "no statement is stored twice";
}

TEST_F(ScriptLoaderTest, WindowCountsOnlyTheInstallationsOwnRowsInMultiInstallationMode) {
    storeRows(QStringLiteral("REL1"), {QStringLiteral("delete from a")});
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_owner='OTHER' where script_name='REL1'"));
    // With several installations, REL1's only row belongs to OTHER. PLOM's put counts none of its
    // own rows, starts again at counter 1 and writes plom.t as PLOM2.t, following currUserAsPlom.
    main->currMoreInstall = true;
    main->currUserAsPlom = QStringLiteral("PLOM2");
    main->currUserAsFaktur = QStringLiteral("DIRERU2");
    auto& w = createWindow();
    w.edSkripta->setText(QStringLiteral("REL1"));
    main->currentScript = QStringLiteral("REL1");
    w.meVse->setText(QStringLiteral("delete from plom.t\n/"));
    w.btScriptPutClick();
    settle(w);
    const auto rows = rowsOf(QStringLiteral("REL1"));
    ASSERT_EQ(rows.size(), 2u);
    const auto own = std::find_if(rows.begin(), rows.end(), [](const StoredRow& r) { return r.owner == QStringLiteral("PLOM"); });
    ASSERT_NE(own, rows.end());
    EXPECT_EQ(own->counter, 1);
    EXPECT_TRUE(own->cont.contains(QStringLiteral("PLOM2.t"), Qt::CaseInsensitive)) << own->cont.toStdString();
}

TEST_F(ScriptLoaderTest, WindowListsOnlyTheConnectedUsersScriptsWhenTheServerHasSeveralInstallations) {
    // The vecInstalacij file in the program folder marks the server as hosting several
    // installations. The window then sets p_owner and lists OWN1 but not OTHER's ELSE1.
    workInProgramFolder();
    writeProgramFile(QStringLiteral("vecInstalacij"), "DEMO=TRUE\r\n");
    storeRows(QStringLiteral("OWN1"), {QStringLiteral("delete from a")});
    storeRows(QStringLiteral("ELSE1"), {QStringLiteral("delete from a")});
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_owner='OTHER' where script_name='ELSE1'"));
    auto& w = createWindow();
    ASSERT_TRUE(w.p_owner);
    QStringList listed;
    for (int i = 0; i < w.cbAllScripts->count(); ++i)
        listed << w.cbAllScripts->itemText(i);
    EXPECT_TRUE(listed.contains(QStringLiteral("OWN1"))) << listed.join(u' ').toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("ELSE1"))) << listed.join(u' ').toStdString();
}

TEST_F(ScriptLoaderTest, WindowReportsTheFailingInsert) {
    // The second insert fails. The message names statement 2, its text and ORA-00001, no row of
    // REL2 stays, and no last version is kept.
    hooks().failExecution("insert into orvi_util.orvi_exs", 2, 1);
    auto& w = createWindow();
    w.edSkripta->setText(QStringLiteral("REL2"));
    main->currentScript = QStringLiteral("REL2");
    w.meVse->setText(QStringLiteral("delete from a\n/\ndelete from b\n/\ndelete from c\n/"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ERROR ON ADDING SCRIPT   Number:2\ndelete from b\nORA-00001"));
    EXPECT_FALSE(putIntoTable(w));
    settle(w);
    EXPECT_TRUE(rowsOf(QStringLiteral("REL2")).empty());
    EXPECT_TRUE(main->GetLastVer(main->connServer, main->connUser).isEmpty()) << "a failed load is no last version";
}

TEST_F(ScriptLoaderTest, WindowAsksForAnActiveScript) {
    auto& w = createWindow();
    main->currentScript.clear();
    // With no active script the put asks for one, and the queued answer closes that dialog.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ENTER ACTIVE SCRIPT"));
    w.btScriptPutClick();
    settle(w);
}

// A script whose last statement has no "/" line stores nothing and says where that statement
// begins; the last version stays that of the load before.
TEST_F(ScriptLoaderTest, StatementWithoutEndLineStoresNothingAndSaysWhere) {
    // The last version is set to BEFORE first, so each failing case can show that it stays.
    platform::IniFile ini(home.filePath(QStringLiteral("MONITOR.INI")));
    main->ShraniLastVer(main->connServer, main->connUser, QStringLiteral("BEFORE"), ini);
    struct Case {
        const char* what;
        const char* text;
        int line;
    } cases[] = {
        {"every statement ended by a semicolon", "delete from a;\n\ndelete from b;\n", 1},
        {"the last one without its line", "delete from a\n/\n-- the last one\n\n  delete from b\n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = createWindow();
        w.edSkripta->setText(QStringLiteral("NOEND"));
        main->currentScript = QStringLiteral("NOEND");
        w.meVse->setText(QString::fromLatin1(c.text));
        dialogs.answerMessage(platform::DialogResult::Ok,
                              QStringLiteral("STATEMENT WITHOUT \"/\" FROM LINE %1: NOTHING STORED").arg(c.line));
        EXPECT_FALSE(putIntoTable(w));
        settle(w);
        EXPECT_TRUE(rowsOf(QStringLiteral("NOEND")).empty());
        EXPECT_EQ(main->GetLastVer(main->connServer, main->connUser), QStringLiteral("BEFORE"));
        // The window is destroyed so that the next case's createWindow starts fresh.
        delete window.data();
    }
    // A short remainder (a lone "exit") is no statement, and blank or comment lines are none either.
    EXPECT_EQ(load("delete from a\n/\n\n-- done\nexit\n", QStringLiteral("ENDED")).stored, 1);
    // A comment after the last "/" leaves no unended statement.
    EXPECT_EQ(deployment::ScriptParser::unterminatedLine({QStringLiteral("x"), QStringLiteral("/"), QStringLiteral("   -- c")}),
              std::nullopt);
}

TEST_F(ScriptLoaderTest, StatementWithoutEndLineFailsTheAutomaticRunAndRunsNothing) {
    dbaExecute(QStringLiteral("create table plom.noend_t (a number)"));
    writeScriptFile(QStringLiteral("C:\\SQL\\NOEND.SQL"),
                    "insert into plom.noend_t values (1)\r\n/\r\ninsert into plom.noend_t values (2);\r\n");
    auto& w = autoWindow(QStringLiteral("NOEND"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("STATEMENT WITHOUT \"/\" FROM LINE 3: NOTHING STORED"));
    activate(w);
    EXPECT_TRUE(rowsOf(QStringLiteral("NOEND")).empty());
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.noend_t")), 0);
    EXPECT_TRUE(main->pExecuteScriptNapaka);
    EXPECT_FALSE(w.tiClose->isActive()) << "the window stays open with the failure";
    EXPECT_TRUE(main->GetLastVer(main->connServer, main->connUser).isEmpty());
}

// The settings file cannot be written: the load stands, and the user learns that the last
// version was not kept.
TEST_F(ScriptLoaderTest, UnwritableSettingsFileIsReportedAndTheRowsStay) {
    // A folder named MONITOR.INI stands where the settings file would go, so the file cannot be
    // written. The put still succeeds, and a message reports the lost last version.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("MONITOR.INI")));   // a folder where the file would be
    auto& w = createWindow();
    w.edSkripta->setText(QStringLiteral("REL3"));
    main->currentScript = QStringLiteral("REL3");
    w.meVse->setText(QStringLiteral("delete from a\n/"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("The last version could not be saved in "));
    EXPECT_TRUE(putIntoTable(w));
    settle(w);
    EXPECT_EQ(rowsOf(QStringLiteral("REL3")).size(), 1u);
}

// A DATE holds whole seconds: rows loaded within one second share one SCRIPT_DATE.
TEST_F(ScriptLoaderTest, ScriptDatesAreWholeSeconds) {
    // Two thousand statements are loaded. The count of distinct dates must equal the count of
    // distinct dates printed to the second, and no date may differ from its own whole-second
    // value.
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("delete from t%1").arg(i) << QStringLiteral("/");
    ScriptLoader loader(main->osOracle);
    LoadOptions options;
    options.scriptName = QStringLiteral("DATES");
    options.owner = QStringLiteral("PLOM");
    options.scriptDateOwner = true;
    ASSERT_EQ(loader.load(lines, options).stored, 2000);
    const qint64 dates = dbaCount(QStringLiteral("select count(distinct script_date) from orvi_util.orvi_exs where script_name='DATES'"));
    const qint64 seconds = dbaCount(QStringLiteral("select count(distinct to_char(script_date,'DD.MM.YYYY HH24:MI:SS')) "
                                                   "from orvi_util.orvi_exs where script_name='DATES'"));
    EXPECT_EQ(dates, seconds);
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from orvi_util.orvi_exs where script_name='DATES' and "
                                      "script_date <> to_date(to_char(script_date,'DD.MM.YYYY HH24:MI:SS'),'DD.MM.YYYY HH24:MI:SS')")),
              0);
}

TEST_F(ScriptLoaderTest, PutLoadsOnlyAScriptWithNoRowsOfItsOwner) {
    ScriptLoader loader(main->osOracle);
    LoadOptions options;
    options.scriptName = QStringLiteral("PUT");
    options.owner = QStringLiteral("PLOM");
    options.scriptDateOwner = true;
    const QStringList lines{QStringLiteral("delete from a"), QStringLiteral("/")};
    // The first put finds no PLOM rows and loads the one statement; alreadyStored reports the rows
    // found before loading.
    ScriptLoader::PutResult first = loader.put(QStringLiteral("PUT"), QStringLiteral("PLOM"), lines, options);
    EXPECT_EQ(first.alreadyStored, 0);
    EXPECT_EQ(first.load.stored, 1);
    // With an empty owner the one stored row is counted, and nothing is loaded again.
    ScriptLoader::PutResult again = loader.put(QStringLiteral("PUT"), QString(), lines, options);
    EXPECT_EQ(again.alreadyStored, 1);
    EXPECT_EQ(again.load.stored, 0) << "a script with rows is not loaded again";
    // Another installation's owner finds none of its own rows, and loads.
    options.owner = QStringLiteral("OTHER");
    // After OTHER's put the script has two rows, one for each owner.
    ScriptLoader::PutResult other = loader.put(QStringLiteral("PUT"), QStringLiteral("OTHER"), lines, options);
    EXPECT_EQ(other.alreadyStored, 0);
    EXPECT_EQ(other.load.stored, 1);
    EXPECT_EQ(rowsOf(QStringLiteral("PUT")).size(), 2u);
}

} // namespace

// The activity log viewer, the login log, the long-standing sessions and the server file viewer,
// against the seeded database and the log files under the drive map's C:\ORVILOG.
#include "MaintenanceFixture.h"

#include "maintenance/LoginLogRows.h"
#include "maintenance/ShowLogDriver.h"
#include "maintenance/TfmBeriFile.h"
#include "maintenance/TfmLongLogins.h"
#include "maintenance/TfmOrviLog.h"
#include "maintenance/TfmShowLog.h"
#include "platform/DateTimeFormat.h"
#include "platform/TextFile.h"
#include "ui/CodeEditor.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

using platform::DialogResult;

namespace {

// Collects the text of one grid column, using an empty string where a cell has no item.
QStringList column(const QTableWidget* grid, int c) {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r) cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return cells;
}

// Log files go under the drive map's C/ORVILOG folder. Windows come from the fixture's main
// object, and message and save dialogs are answered through the fixture's dialogs.
class LogViewersTest : public MaintenanceFixture {
protected:
    // A log file of the server, written as the application writes it (Windows-1250, CR LF).
    void writeLog(const QString& name, const QStringList& lines) {
        // An ASSERT inside a void helper ends only the helper, not the calling test; the test
        // still fails, though.
        ASSERT_TRUE(QDir(drives.path()).mkpath(QStringLiteral("C/ORVILOG")));
        ASSERT_TRUE(platform::TextFile::write(drives.filePath(QStringLiteral("C/ORVILOG/") + name), lines));
    }

    // The pieces ORVI_showLog returns until "END" or "NOK", that word included.
    QStringList pieces(const QString& year, const QString& month, const QString& kind, const QString& filter) {
        // The same call is executed again and again with the same binds, and each run returns the
        // next piece. The loop stops at "END" or "NOK", or after 1000 pieces so that a server that
        // never ends cannot hang the test.
        dbaccess::Query call(main->osOracle);
        call.setSqlText(QStringLiteral("begin :r := plom.pckOsnUtil.ORVI_showLog(:y, :m, :k, :f, 0); end;"));
        // The result variable is declared at 32767 characters; the first test checks that each
        // piece stays under 32000.
        call.declareVariable(QStringLiteral("r"), dbaccess::VariableType::String, 32767);
        for (const char* name : {"y", "m", "k", "f"}) call.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
        call.setVariable(QStringLiteral("y"), year);
        call.setVariable(QStringLiteral("m"), month);
        call.setVariable(QStringLiteral("k"), kind);
        call.setVariable(QStringLiteral("f"), filter);
        QStringList got;
        do {
            call.execute();
            got << call.getVariable(QStringLiteral("r")).toString();
        } while (got.last() != QLatin1String("END") && got.last() != QLatin1String("NOK") && got.size() < 1000);
        return got;
    }

    // The sample has a detail line before any entry, and an entry heading written "##dd
    // hh:mm:ss/user/action/". One detail block contains an empty line, and the final entry has no
    // slash, so it has no user or action.
    static const QStringList& sampleLog() {
        static const QStringList lines{QStringLiteral("orphan detail"),        QStringLiteral("##01 08:00:00/ADMIN/LOGIN/"),
                                       QStringLiteral("##01 09:15:00/JANEZ/RAČUN/extra"), QStringLiteral("Račun 17"),
                                       QStringLiteral(""),                     QStringLiteral("Znesek 10,00"),
                                       QStringLiteral("##02 noslash")};
        return lines;
    }
};

// 2500 entries with a detail line each make the file large enough to need several pieces. Days
// cycle 01 to 28, seconds 00 to 59 and users USER0 to USER6.
TEST_F(LogViewersTest, TheServerHandsTheLogOverInPiecesOfWholeLines) {
    QStringList lines;
    for (int i = 0; i < 2500; ++i)
        lines << QStringLiteral("##%1 10:00:%2/USER%3/ACTION/").arg(i % 28 + 1, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')).arg(i % 7)
              << QStringLiteral("detail of entry %1").arg(i);
    writeLog(QStringLiteral("LONG_202403.LOG"), lines);

    const QStringList all = pieces(QStringLiteral("2024"), QStringLiteral("3"), QStringLiteral("LONG"), QString());
    ASSERT_GT(all.size(), 2) << "more than one piece";
    EXPECT_EQ(all.last(), QStringLiteral("END"));
    for (const QString& piece : all.mid(0, all.size() - 1)) {
        EXPECT_LT(piece.size(), 32000);
        EXPECT_TRUE(piece.endsWith(u'\n')) << "whole lines only";
    }
    // Joined back together, the pieces equal the file text plus a final newline, so no line is
    // split or dropped at a piece boundary.
    EXPECT_EQ(all.mid(0, all.size() - 1).join(QString()), lines.join(u'\n') + u'\n');
    // Month "3" and "03" read the same file, and a call after END starts again from the beginning.
    EXPECT_EQ(pieces(QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("LONG"), QString()), all) << "a new read after END";

    const QStringList user3 = pieces(QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("LONG"), QStringLiteral("/USER3/"));
    const QStringList kept = user3.mid(0, user3.size() - 1).join(QString()).split(u'\n', Qt::SkipEmptyParts);
    // Entries with i % 7 == 3 are i = 3, 10, …, 2495, which is 357 of them. Each brings its detail
    // line, so 714 lines are kept.
    EXPECT_EQ(kept.size(), 2 * ((2500 + 3) / 7));
    EXPECT_TRUE(kept.first().contains(QStringLiteral("/USER3/")));
    EXPECT_EQ(kept.value(1), QStringLiteral("detail of entry 3")) << "an entry keeps its details";

    // A month with no file answers a single "NOK".
    EXPECT_EQ(pieces(QStringLiteral("2024"), QStringLiteral("04"), QStringLiteral("LONG"), QString()), QStringList{"NOK"});
}

TEST_F(LogViewersTest, TheViewerShowsTheNewestEntryFirstWithItsDetails) {
    writeLog(QStringLiteral("LONG_202403.LOG"), sampleLog());
    auto* window = new maintenance::TfmOrviLog(*main);
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Show SORVANE Log File     pot: C:\\ORVILOG"));
    window->edYear->setText(QStringLiteral("2024"));
    window->edMonth->setText(QStringLiteral("03"));
    window->btRefreshClick();
    ASSERT_TRUE(settle(*window));
    // Rows run newest first. "##02 noslash" shows its date with no time, user or action, and the
    // detail line before the first entry gets no row.
    EXPECT_EQ(column(window->sgPrikaz, 0), (QStringList{" 02.03.2024  ", " 01.03.2024  09:15:00", " 01.03.2024  08:00:00"}));
    EXPECT_EQ(column(window->sgPrikaz, 1), (QStringList{"  ", "  JANEZ", "  ADMIN"}));
    EXPECT_EQ(column(window->sgPrikaz, 2), (QStringList{"  ", "  RAČUN", "  LOGIN"}));
    EXPECT_EQ(window->meOpis->toPlainText(), QString()) << "the first row is selected; it has no details";
    window->sgPrikaz->setCurrentCell(1, 0);
    // The details keep their inner empty line and end with a newline.
    EXPECT_EQ(window->meOpis->toPlainText(), QStringLiteral("Račun 17\n\nZnesek 10,00\n"));

    // A month without a log: the message, and the grid keeps what it showed.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Check existence of file !"));
    window->edMonth->setText(QStringLiteral("04"));
    window->btRefreshClick();
    ASSERT_TRUE(settle(*window));
    // The grid still holds the three March rows, and zero pending answers shows the queued message
    // box was used.
    EXPECT_EQ(window->sgPrikaz->rowCount(), 3);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);

    // A log with no entry leaves one empty row.
    writeLog(QStringLiteral("LONG_202405.LOG"), {});
    window->edMonth->setText(QStringLiteral("05"));
    window->btRefreshClick();
    ASSERT_TRUE(settle(*window));
    // The single row left by an empty log has an empty first cell.
    EXPECT_EQ(column(window->sgPrikaz, 0), QStringList{QString()});
    EXPECT_EQ(window->meOpis->toPlainText(), QString());
    delete window;
}

TEST_F(LogViewersTest, TheSavedListBeginsWithTheTitlesOfTheLanguage) {
    writeLog(QStringLiteral("LONG_202403.LOG"), sampleLog());
    for (const QString& language : {QStringLiteral("ANG"), QStringLiteral("SLO")}) {
        // The language is set before the window is built, so both the saved titles and the window
        // title follow it.
        main->currLanguage = language;
        auto* window = new maintenance::TfmOrviLog(*main);
        ASSERT_TRUE(settle(*window));
        window->edYear->setText(QStringLiteral("2024"));
        window->edMonth->setText(QStringLiteral("03"));
        window->btRefreshClick();
        ASSERT_TRUE(settle(*window));
        const QString file = drives.filePath(QStringLiteral("saved-") + language + QStringLiteral(".txt"));
        dialogs.answerSaveFile(file);
        window->btSaveClick();
        const auto saved = platform::TextFile::read(file);
        ASSERT_TRUE(saved.has_value()) << language.toStdString();
        const QString titles = language == QLatin1String("SLO") ? QStringLiteral("Datum\tUporabnik\tAkcija")
                                                                : QStringLiteral("Date\tUser\tAction");
        // Saved rows join their cells with tabs, and each detail line follows its entry with a
        // leading tab. The empty detail line between "Račun 17" and "Znesek 10,00" is not written.
        EXPECT_EQ(saved->lines.mid(0, 5),
                  (QStringList{titles, QStringLiteral(" 02.03.2024  \t  \t  "), QStringLiteral(" 01.03.2024  09:15:00\t  JANEZ\t  RAČUN"),
                               QStringLiteral("\tRačun 17"), QStringLiteral("\tZnesek 10,00")}));
        if (language == QLatin1String("SLO")) EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Prikaži ORVILOG datoteko     pot: ")));
        delete window;
    }
}

TEST_F(LogViewersTest, ShowlogReadsAKindTheListDoesNotNameAndClosesWhereNobodyReadsIt) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // The file is named for the current month, so the driver finds it without being given a year
    // or month.
    writeLog(QStringLiteral("AUDIT_") + today + QStringLiteral(".LOG"), sampleLog());
    main->runReport().startReporting(true);
    maintenance::ShowLogDriver driver;
    workspace::DrivenCommand command{QStringLiteral("SHOWLOG"), QStringLiteral("AUDIT"), {}, {}, false, {}};
    // AUDIT has a log, so its window stays open (LeftOpen). The kind NONE has no file, and the
    // command answers KeepOpen instead.
    EXPECT_EQ(driver.run(*main, command), workspace::DrivenResult::LeftOpen);
    command.value1 = QStringLiteral("NONE");
    EXPECT_EQ(driver.run(*main, command), workspace::DrivenResult::KeepOpen) << "no log of that kind";
    main->runReport().stopReporting();
}

// The cursor rows of the login log as the grid shows them, single or summed.
TEST(LoginLogRowsTest, SumsConsecutiveRowsPerUserOrStationAndLeavesLoggedInRowsOut) {
    // Builds one cursor record. The OS user is the lower-cased application user. The first
    // statistic is the given value and the other four are fixed at 1 to 4.
    auto record = [](QString status, QString user, QString station, QString to, QString time, QString gets) {
        maintenance::LoginLogRecord r;
        r.terminate = status;
        r.iplUser = user;
        r.osUser = user.toLower();
        r.station = station;
        r.dateFrom = QStringLiteral("from");
        r.dateTo = to;
        r.time = time;
        r.module = QStringLiteral("FAK");
        r.version = QStringLiteral("1");
        r.statistics = {gets, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        return r;
    };
    // The second record (status P, no end date) is the logged-in one. The two ADMIN rows around it
    // are therefore consecutive once it is left out.
    const QList<maintenance::LoginLogRecord> records{
        record("O", "ADMIN", "PC1", "t1", "10", "100"), record("P", "ADMIN", "PC1", "", "0", ""),
        record("X", "ADMIN", "PC2", "t2", "5", "50"),  record("O", "JANEZ", "PC2", "t3", "1", "7"),
        record("K", "ADMIN", "PC1", "t4", "2", "20")};
    using maintenance::LoginLogRows;
    using maintenance::LoginLogSum;
    // Picks the given columns of each grid row and joins them with '|', so one string can be
    // compared per row.
    auto summary = [](const maintenance::LoginLogGrid& grid, std::initializer_list<int> columns) {
        QStringList rows;
        for (const QStringList& row : grid.rows) {
            QStringList cells;
            for (int c : columns) cells << row[c];
            rows << cells.join(u'|');
        }
        return rows;
    };
    // Unsummed, every record is a row with count 1, even the logged-in one. Column 7 joins module
    // and version as "FAK  1".
    const auto single = LoginLogRows::build(records, LoginLogSum::None);
    EXPECT_EQ(summary(single, {0, 1, 6, 7, 10}),
              (QStringList{"1|ADMIN|O|FAK  1|100", "1|ADMIN|P|FAK  1|", "1|ADMIN|X|FAK  1|50", "1|JANEZ|O|FAK  1|7", "1|ADMIN|K|FAK  1|20"}));
    // Records 0 and 2 add up: count 2, time 10+5 = 15, first statistic 100+50 = 150 and last
    // statistic 4+4 = 8. The end date is the later record's t2, and the station and status columns
    // are empty.
    const auto perUser = LoginLogRows::build(records, LoginLogSum::PerUser);
    EXPECT_EQ(summary(perUser, {0, 1, 3, 5, 6, 8, 10, 14}),
              (QStringList{"2|ADMIN||t2||15|150|8", "1|JANEZ||t3||1|7|4", "1|ADMIN||t4||2|20|4"}))
        << "only consecutive rows meet";
    const auto perStation = LoginLogRows::build(records, LoginLogSum::PerStation);
    // Station PC2 sums ADMIN's and JANEZ's rows: count 2, time 5+1 = 6. The user column stays
    // empty, and PC1 appears twice because its rows are not adjacent.
    EXPECT_EQ(summary(perStation, {0, 1, 3, 8}), (QStringList{"1||PC1|10", "2||PC2|6", "1||PC1|2"}));
    EXPECT_TRUE(perStation.failedRows.isEmpty());

    // With the first statistic of record 2 cleared, build reports failedRows {1}. The first summed
    // row then keeps record 0's values alone: count 1, time 10, statistic 100.
    auto broken = records;
    broken[2].statistics[0].clear();
    const auto failed = LoginLogRows::build(broken, LoginLogSum::PerUser);
    EXPECT_EQ(failed.failedRows, QList<int>{1});
    EXPECT_EQ(summary(failed, {0, 8, 10}).first(), QStringLiteral("1|10|100")) << "the row keeps its values";
    // No records still give one grid row, with empty cells.
    EXPECT_EQ(summary(LoginLogRows::build({}, LoginLogSum::PerUser), {0, 1}), QStringList{"|"});
}

class LoginLogWindowTest : public LogViewersTest {
protected:
    // Each test gets a fresh login-log window with its date set to 01.01.2024. TearDown deletes it
    // before the fixture tears down the main object the window was built on.
    void SetUp() override {
        LogViewersTest::SetUp();
        window = new maintenance::TfmShowLog(*main);
        window->edDatum->setText(QStringLiteral("01.01.2024"));
    }
    void TearDown() override {
        delete window;
        LogViewersTest::TearDown();
    }
    // Clicks Show, waits for the window to settle, and returns each row as "counter|status" from
    // columns 16 and 6.
    QStringList show() {
        window->btShowClick();
        EXPECT_TRUE(settle(*window));
        QStringList rows;
        for (int r = 0; r < window->sgTerminate->rowCount(); ++r)
            rows << window->sgTerminate->item(r, 16)->text() + u'|' + window->sgTerminate->item(r, 6)->text();
        return rows;
    }
    maintenance::TfmShowLog* window = nullptr;
};

TEST_F(LoginLogWindowTest, SelectsByStatusDateAndInactivity) {
    window->cbSort->setEditText(QStringLiteral("DATUMOD"));
    // The seeded rows are 1 (O), 2 (P) and 3 (P). The P radio keeps 2 and 3, and ticking cbEQ
    // turns that into "not P", which leaves only row 1.
    EXPECT_EQ(show(), (QStringList{"3|P", "1|O", "2|P"}));
    window->rbP->setChecked(true);
    EXPECT_EQ(show(), (QStringList{"3|P", "2|P"}));
    window->cbEQ->setChecked(true);
    EXPECT_EQ(show(), QStringList{"1|O"}) << "# inverts the status";
    window->edDatum->setText(QStringLiteral("15.01.2024"));
    window->cbEQ->setChecked(false);
    window->rbVsi->setChecked(true);
    // From 15.01.2024, row 3 drops out. Column 8 shows 240 minutes up to the logoff in column 9.
    EXPECT_EQ(show(), (QStringList{"1|O", "2|P"}));
    EXPECT_EQ(window->sgTerminate->item(0, 8)->text(), QStringLiteral("240")) << "minutes to the logoff";
    EXPECT_EQ(window->sgTerminate->item(0, 9)->text(), QStringLiteral("15.01.2024 08:00:00"));

    // Users whose last logon is older than the date: one summed row each, whatever the status.
    window->edDolgoClick();
    // Clicking the field fills in the date one year before today, formatted the way the
    // application formats dates.
    EXPECT_EQ(window->edDolgo->text(), platform::DateTimeFormat().formatDate(QDate::currentDate().addDays(-365)));
    window->edDolgo->setText(QStringLiteral("16.01.2024"));
    window->btShowClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(column(window->sgTerminate, 1), QStringList{"ADMIN"}) << "JANEZ's last row is logged in";
}

TEST_F(LoginLogWindowTest, SelectsByUserAndByStation) {
    window->cbSort->setEditText(QStringLiteral("DATUMOD"));
    // The seeded rows: 1 ADMIN at PC-ADMIN, 2 and 3 JANEZ at PC-JANEZ; station names are not user names.
    dbaExecute(QStringLiteral("insert into plom.log_login (log_counter, log_terminate, log_ipluser, log_osuser, log_station, "
                              "log_datefrom, log_module) values (20, 'O', 'JANEZ', 'janez', 'PC-ADMIN', "
                              "to_date('16.01.2024 07:00:00', 'DD.MM.YYYY HH24:MI:SS'), 'FAK')"));
    window->edIpl->setText(QStringLiteral("JAN"));
    // "JAN" matches by user name, including JANEZ's row at the PC-ADMIN station.
    EXPECT_EQ(show(), (QStringList{"3|P", "2|P", "20|O"}));
    window->edIpl->clear();
    window->edPostaja->setText(QStringLiteral("PC-ADM"));
    // The station filter alone finds ADMIN's row 1 and row 20; adding the user narrows the result
    // to row 20.
    EXPECT_EQ(show(), (QStringList{"1|O", "20|O"}));
    window->edIpl->setText(QStringLiteral("JANEZ"));
    EXPECT_EQ(show(), QStringList{"20|O"});
    EXPECT_EQ(window->sgTerminate->item(0, 1)->text(), QStringLiteral("JANEZ"));
    EXPECT_EQ(window->sgTerminate->item(0, 3)->text(), QStringLiteral("PC-ADMIN"));
}

TEST_F(LoginLogWindowTest, CheckMarksRowsWhoseSessionIsGoneAndLeavesLiveOnes) {
    // The main session's own row, as the application writes it at its logon: its OS user (the
    // fixtures' client "tester"), an application user and a database user all differ.
    dbaccess::Query own(main->osOracle);
    // Reads the test's own session id, database user and logon time, so that rows can be written
    // that match this live session.
    own.setSqlText(QStringLiteral("select sid, username, to_char(logon_time, 'DD.MM.YYYY HH24:MI:SS') from v$session "
                                  "where sid = userenv('SID')"));
    own.execute();
    const QString sid = own.field(0).asString();
    // The database user is not "tester", so only a match on the OS user can keep row 10 alive.
    ASSERT_NE(own.field(1).asString(), QStringLiteral("tester"));
    const QString logonTime = own.field(2).asString();
    own.close();
    const auto logRow = [&](int counter, const QString& osUser) {
        dbaExecute(QStringLiteral("insert into plom.log_login (log_counter, log_terminate, log_ipluser, log_osuser, log_station, "
                                  "log_datefrom, log_conn) values (%1, 'P', 'APPUSER', '%2', 'HERE', "
                                  "to_date('%3', 'DD.MM.YYYY HH24:MI:SS'), %4)")
                       .arg(counter)
                       .arg(osUser, logonTime, sid));
    };
    logRow(10, QStringLiteral("tester"));
    logRow(11, QStringLiteral("someone"));   // the right session and time, another user: gone
    // The three seeded rows plus the two new ones.
    EXPECT_EQ(show().size(), 5);
    window->btCheckClick();
    ASSERT_TRUE(settle(*window));
    QStringList checked;
    for (int r = 0; r < window->sgTerminate->rowCount(); ++r)
        checked << window->sgTerminate->item(r, 16)->text() + u'|' + window->sgTerminate->item(r, 6)->text();
    checked.sort();
    // Row 10 matches this session and stays P. Rows 2, 3 and 11 have no matching session and
    // become K, and the database holds the same statuses. Row 1 is absent from the list after the
    // check.
    EXPECT_EQ(checked, (QStringList{"10|P", "11|K", "2|K", "3|K"}));
    EXPECT_EQ(dbaRows(QStringLiteral("select log_counter || log_terminate from plom.log_login where log_terminate in ('K', 'P') order by 1")),
              (QStringList{"10P", "11K", "2K", "3K"}));

    // Clicking a live row says nothing; clicking a row whose session is gone says so.
    dbaExecute(QStringLiteral("update plom.log_login set log_terminate = 'P' where log_counter = 11"));
    window->rbP->setChecked(true);
    show();
    for (int r = 0; r < window->sgTerminate->rowCount(); ++r) {
        const QString counter = window->sgTerminate->item(r, 16)->text();
        if (counter != QLatin1String("10") && counter != QLatin1String("11")) continue;
        if (counter == QLatin1String("11")) dialogs.answerMessage(DialogResult::Ok, window->nNoConnection);
        window->sgTerminate->setCurrentCell(r, 1);
        window->sgTerminateClick();
        ASSERT_TRUE(settle(*window));
    }
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(LogViewersTest, LongSessionsBeforeADateAndAWrongDate) {
    auto* window = new maintenance::TfmLongLogins(*main);
    // With tomorrow's date every current session qualifies, the test's own one included.
    window->edDatum->setText(QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
    window->btRefreshClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_FALSE(window->dbLogini->isHidden());
    // All rows are fetched first, so recordCount covers the whole result and not only the rows
    // fetched so far.
    window->quLongLogins.fetchAll();
    // The main session (PLOM) is listed with the fixtures' client identity.
    QStringList listed;
    for (int row = 0; row < window->quLongLogins.recordCount(); ++row)
        listed << window->quLongLogins.field(row, window->quLongLogins.fieldIndex("USERNAME")).asString() + u'|' +
                      window->quLongLogins.field(row, window->quLongLogins.fieldIndex("OSUSER")).asString() + u'|' +
                      window->quLongLogins.field(row, window->quLongLogins.fieldIndex("PROGRAM")).asString();
    EXPECT_TRUE(listed.contains(QStringLiteral("PLOM|tester|kalvendo-test"))) << listed.join(u',').toStdString();
    window->edDatum->setText(QStringLiteral("01.01.2000"));
    window->btRefreshClick();
    ASSERT_TRUE(settle(*window));
    window->quLongLogins.fetchAll();
    EXPECT_EQ(window->quLongLogins.recordCount(), 0) << "nobody logged on before 2000";
    window->edDatum->setText(QStringLiteral("32.12.2024"));
    // The impossible date 32.12.2024 brings up the message queued here.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Incorrect date (DD.MM.YYYY  HH:MI)!"));
    window->btRefreshClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    delete window;
}

TEST_F(LogViewersTest, TheFileViewerShowsEachLineAfterALineBreakUpToTheLimit) {
    writeLog(QStringLiteral("ONE.TXT"), {QStringLiteral("only line")});
    writeLog(QStringLiteral("BIG.TXT"), QStringList(400, QString(99, u'x')));
    auto* window = new maintenance::TfmBeriFile(*main);
    ASSERT_TRUE(settle(*window));
    // The path field starts at ORVILOG, which is where writeLog puts the files.
    EXPECT_EQ(window->edPath->text(), QStringLiteral("ORVILOG"));
    struct Case {
        const char* file;
        QString text;
    } cases[] = {
        {"ONE.TXT", QStringLiteral("\r\nonly line")},
        {"MISSING.TXT", QStringLiteral("NE MOREM ODPRETI DATOTEKE ")},
    };
    for (const Case& c : cases) {
        window->edFileName->setText(QString::fromLatin1(c.file));
        window->btReadClick();
        ASSERT_TRUE(settle(*window));
        // Each line is shown after a CR LF. A file that cannot be opened shows the message text
        // instead.
        EXPECT_EQ(window->meTekst->text(), c.text) << c.file;
    }
    window->edFileName->setText(QStringLiteral("BIG.TXT"));
    window->btReadClick();
    ASSERT_TRUE(settle(*window));
    const QString big = window->meTekst->text();
    EXPECT_TRUE(big.endsWith(QStringLiteral("\r\n\r\nPREVELIKA DATOTEKA")));
    // Each 99-character line adds 101 characters with its CR LF. 31900/101 + 1 = 316 lines (31916
    // characters) are shown, since a 317th would pass 32000. The size notice then follows.
    EXPECT_EQ(big.count(QString(99, u'x')), 31900 / 101 + 1) << "lines while the text stays under 32000";
    delete window;
}

} // namespace

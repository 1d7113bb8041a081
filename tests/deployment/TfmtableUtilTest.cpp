// The table-count window: an owner's row counts above a minimum, with a prefix, failing counts, the last DDL times and the
// total of the application's schemas, run table by table while the window stays responsive; closing only hides it.
#include "DeploymentFixture.h"

#include "deployment/TableCounts.h"
#include "deployment/TableUtilQueries.h"
#include "deployment/TfmtableUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using deployment::TableCounts;
using deployment::TfmtableUtil;
using platform::DialogResult;

// Each test gets a fresh owner CNT with four tables. `util` is a QPointer, so TearDown can delete
// the window whether or not the test already deleted it.
class TfmtableUtilTest : public DeploymentFixture {
protected:
    void SetUp() override {
        DeploymentFixture::SetUp();
        // An owner of its own, with tables of 0, 1 and 12 rows.
        dbaExecute(QStringLiteral("create user cnt identified by cnt"));
        // EMPTY_T stays empty, ORBIT and LINES get one row each and ORDERS gets twelve. The "or"
        // prefix case below therefore keeps ORBIT and ORDERS and drops the other two.
        for (const char* table : {"ORDERS", "ORBIT", "EMPTY_T", "LINES"})
            dbaExecute(QStringLiteral("create table cnt.%1 (a number)").arg(QString::fromLatin1(table)));
        // The connect-by-level generator yields the values 1 to 12, one row each, so ORDERS counts
        // 12.
        dbaExecute(QStringLiteral("insert into cnt.orders select level from dual connect by level <= 12"));
        dbaExecute(QStringLiteral("insert into cnt.orbit values (1)"));
        dbaExecute(QStringLiteral("insert into cnt.lines values (1)"));
    }

    void TearDown() override {
        // A QPointer becomes null when its object is deleted elsewhere, so in tests that deleted
        // their window this delete does nothing.
        delete util.data();
        DeploymentFixture::TearDown();
    }

    // Each call builds a new window over the main form and sets the owner before any refresh. An
    // empty owner is left for FormCreate to fill, as the first test does.
    TfmtableUtil& open(const QString& owner = QStringLiteral("CNT")) {
        util = new TfmtableUtil(*main);
        util->edOwner->setText(owner);
        return *util;
    }

    // Pumps events until the window reports idle and returns what serveEventsWhile returns.
    // Callers assert that result to be true.
    static bool waitIdle(TfmtableUtil& w) { return serveEventsWhile([&w] { return !w.idle(); }); }

    // An ASSERT inside a void helper returns only from the helper, so a failed wait marks the test
    // failed while the caller goes on.
    static void refresh(TfmtableUtil& w) {
        w.btRefreshClick();
        ASSERT_TRUE(waitIdle(w));
    }

    // Splitting an empty text would give one empty element. Returning an empty list lets an empty
    // memo compare equal to an empty expectation.
    static QStringList lines(const QPlainTextEdit* memo) {
        const QString text = memo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }

    // Uses the same formatter as the window, so the expectations follow its padding.
    static QString line(const char* table, qint64 count) { return TableCounts::countLine(QString::fromLatin1(table), count); }

    QPointer<TfmtableUtil> util;
};

TEST_F(TfmtableUtilTest, CountsTheOwnersTablesAboveTheMinimum) {
    // The name comes first, then three tabs, then the count right-aligned to ten characters: eight
    // spaces and "12". An eleven-digit count is wider than the field and is written without
    // padding.
    EXPECT_EQ(line("ORDERS", 12), QStringLiteral("ORDERS\t\t\t        12"));
    EXPECT_EQ(TableCounts::countLine(QStringLiteral("T"), 12345678901LL), QStringLiteral("T\t\t\t12345678901"))
        << "a longer number is not padded";
    // With the owner field empty, FormCreate takes the owner from main->currOwner.
    main->currOwner = QStringLiteral("CNT");
    auto& w = open(QString());
    w.FormCreate();
    EXPECT_EQ(w.edOwner->text(), QStringLiteral("CNT")) << "the owner of the settings";
    // Minimum 0 lists all four tables in name order, the empty one included. Minimum 1 drops
    // EMPTY_T. " 2 " shows that spaces around the number are accepted, and only ORDERS reaches two
    // rows. The prefix "or" matches the upper-case names regardless of case.
    struct Case {
        const char* minimum;
        const char* prefix;
        QStringList expected;
    } cases[] = {
        {"0", "", {line("EMPTY_T", 0), line("LINES", 1), line("ORBIT", 1), line("ORDERS", 12)}},
        {"1", "", {line("LINES", 1), line("ORBIT", 1), line("ORDERS", 12)}},
        {" 2 ", "", {line("ORDERS", 12)}},
        {"0", "or", {line("ORBIT", 1), line("ORDERS", 12)}},
    };
    // Every case refreshes the same window and expects only its own lines, so a refresh must
    // replace the memo text rather than append to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + "|" + c.prefix);
        w.edRecc->setText(QString::fromLatin1(c.minimum));
        w.edTable->setText(QString::fromLatin1(c.prefix));
        refresh(w);
        EXPECT_EQ(lines(w.meReccounts), c.expected);
    }
}

// A minimum that does not parse stops before any run starts. The window is idle right after the
// click and the memo keeps its earlier text.
TEST_F(TfmtableUtilTest, NonNumericMinimumCountsNothing) {
    auto& w = open();
    w.meReccounts->setPlainText(QStringLiteral("earlier"));
    w.edRecc->setText(QStringLiteral("ten"));
    // Queues the user's answer to the box whose text contains this phrase.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Number is incorrect"));
    w.btRefreshClick();
    EXPECT_TRUE(w.idle());
    EXPECT_EQ(w.meReccounts->toPlainText(), QStringLiteral("earlier"));
}

TEST_F(TfmtableUtilTest, FailingCountGivesItsLineAndTheListingGoesOn) {
    // The first execution whose text contains the quoted ORBIT name fails with error 1578. That
    // table's line then carries the error text in place of a count.
    hooks().failExecution("\"CNT\".\"ORBIT\"", 1, 1578);
    auto& w = open();
    refresh(w);
    const QStringList shown = lines(w.meReccounts);
    // In name order the lines are EMPTY_T, LINES, ORBIT and ORDERS, so ORBIT is at index 2 and the
    // count of ORDERS after it shows that the listing went on.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("ORBIT\t\t\tORA-01578"))) << shown[2].toStdString();
    EXPECT_EQ(shown[3], line("ORDERS", 12));
    // countRows gives no query for a table name that contains a double quote.
    EXPECT_EQ(deployment::queries::countRows(QStringLiteral("CNT"), QStringLiteral("A\"B")), std::nullopt)
        << "a name that cannot be quoted is not counted";
}

TEST_F(TfmtableUtilTest, LastUpdatesNewestFirst) {
    // Objects created under a fixed clock get its time as their last DDL time. OLDER_T gets the
    // earlier fixed time and NEWER_T the later one, and the setup tables get the real clock.
    hooks().setFixedClock(2460000.5);
    dbaExecute(QStringLiteral("create table cnt.older_t (a number)"));
    hooks().setFixedClock(2460001.5);
    dbaExecute(QStringLiteral("create table cnt.newer_t (a number)"));
    hooks().clearFixedClock();
    auto& w = open();
    w.edTable->setText(QStringLiteral("O"));   // ORDERS, ORBIT and OLDER_T, all made now but the last
    // A refresh fills only the current page. Switching to the last-updates page is why meReccounts
    // stays empty below.
    w.pcTabUtil->setCurrentWidget(w.tabLastUpdates);
    refresh(w);
    const QStringList shown = lines(w.meLastUpdates);
    // The prefix "O" does not match NEWER_T. ORDERS and ORBIT, made now, sort before OLDER_T, so
    // OLDER_T comes last.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("OLDER_T\t\t\t2023-02-2"))) << shown.last().toStdString();
    EXPECT_TRUE(lines(w.meReccounts).isEmpty()) << "the counts page is not touched";
    // Only NEWER_T starts with "NEW".
    w.edTable->setText(QStringLiteral("NEW"));
    refresh(w);
    EXPECT_EQ(lines(w.meLastUpdates).size(), 1);
}

// The total is taken once as an administrator and once as a plain user. For the plain user the
// query fails with ORA-00942, which is shown in a box, and the memo keeps only its earlier text.
TEST_F(TfmtableUtilTest, TotalOfTheApplicationSchemasNeedsTheDictionaryRight) {
    for (const char* user : {"ADMIN", "JANEZ"}) {
        SCOPED_TRACE(user);
        // Logs the main session off and back on as this user, so the window runs with that user's
        // rights.
        main->osOracle.logoff();
        logonMain(QString::fromLatin1(user), QString::fromLatin1(user));
        auto& w = open(QStringLiteral("PLOM"));
        w.meReccounts->setPlainText(QStringLiteral("kept"));
        const bool allowed = QString::fromLatin1(user) == QStringLiteral("ADMIN");
        if (!allowed)
            dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00942"));
        // The total is appended below the existing memo text, unlike the per-table refresh, which
        // replaces it.
        w.btVsehClick();
        ASSERT_TRUE(waitIdle(w));
        const QStringList shown = lines(w.meReccounts);
        if (allowed) {
            ASSERT_EQ(shown.size(), 3);
            EXPECT_EQ(shown[0], QStringLiteral("kept")) << "the total is added below";
            // The seeded tables of PLOM and DIRERU and their rows.
            EXPECT_EQ(shown[1], QStringLiteral("Tabel   : 17"));
            EXPECT_EQ(shown[2], QStringLiteral("Zapisov : 32"));
        } else {
            EXPECT_EQ(shown, QStringList{QStringLiteral("kept")});
        }
        // Deleted in each pass so the next open() does not leave the previous window behind;
        // `util` then reads null.
        delete util.data();
    }
}

TEST_F(TfmtableUtilTest, ATableWhoseCountFailsAddsNothingToTheTotal) {
    // Each call opens a fresh window on PLOM, takes the total and deletes the window, so the
    // second call does not see the first call's lines.
    const auto total = [this] {
        auto& w = open(QStringLiteral("PLOM"));
        w.btVsehClick();
        EXPECT_TRUE(waitIdle(w));
        const QStringList shown = lines(w.meReccounts);
        delete util.data();
        return shown;
    };
    const QStringList whole = total();
    ASSERT_EQ(whole.size(), 2);
    const qint64 users = dbaCount(QStringLiteral("select count(*) from plom.isec_users"));
    ASSERT_GT(users, 0);
    // With the ISEC_USERS count failing, that table still counts toward the number of tables, but
    // its rows are left out of the row total.
    hooks().failExecution("\"PLOM\".\"ISEC_USERS\"", 1, 1578);
    const QStringList shown = total();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], whole[0]) << "the table still counts as one";
    // mid(10) skips the ten-character label before the number, so "Zapisov : 32" gives 32.
    EXPECT_EQ(shown[1].mid(10).toLongLong(), whole[1].mid(10).toLongLong() - users);
}

// The captions follow main->currLanguage as it stands when the window is built, so each language
// needs a new window.
TEST_F(TfmtableUtilTest, CaptionsInBothLanguages) {
    struct Case {
        const char* language;
        const char* caption;
        const char* pages[2];
        const char* owner;
        const char* table;
        const char* minimum;
        const char* exit;
        const char* error;
    } cases[] = {
        {"ANG", "Tables-Utilities", {"Reccounts", "Last Updates"}, "Owner: ", "Table:", "Records >= :", "Exit",
         "Number is incorrect"},
        {"SLO", "Tabele- pomožni programi", {"Št.Zapisov", "Zadnja ažuriranja"}, "Lastnik:", "Tabela:", "Zapisov >:", "Konec",
         "Številka je napačna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        main->currLanguage = QString::fromLatin1(c.language);
        auto& w = open();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.pcTabUtil->tabText(0), QString::fromUtf8(c.pages[0]));
        EXPECT_EQ(w.pcTabUtil->tabText(1), QString::fromUtf8(c.pages[1]));
        EXPECT_EQ(w.laOwner->text(), QString::fromUtf8(c.owner));
        EXPECT_EQ(w.laTable->text(), QString::fromUtf8(c.table));
        EXPECT_EQ(w.laRecc->text(), QString::fromUtf8(c.minimum));
        EXPECT_EQ(w.btExit->text(), QString::fromUtf8(c.exit));
        EXPECT_EQ(w.btVseh->text(), QStringLiteral("Vseh vrstic")) << "Slovenian in both languages";
        // errNumber holds the text of the box shown for a minimum that does not parse.
        EXPECT_EQ(w.errNumber, QString::fromUtf8(c.error));
        delete util.data();
    }
}

// Exit only hides the window. A close during a run waits: the run is stopped, runEnded is emitted,
// the window hides and the refresh button comes back. Nothing of the partial result is kept.
TEST_F(TfmtableUtilTest, ClosingHidesAndStopsARun) {
    auto& w = open();
    w.show();
    w.btExitClick();
    EXPECT_FALSE(w.isVisible());
    ASSERT_FALSE(util.isNull()) << "closing only hides";

    // Closed while its run is under way, it stops the run and goes once the run has stopped.
    w.show();
    bool ended = false;
    QObject::connect(&w, &TfmtableUtil::runEnded, &w, [&ended] { ended = true; });
    w.btRefreshClick();
    // The disabled button shows the run is still going after the click returns.
    EXPECT_FALSE(w.btRefresh->isEnabled());
    w.close();
    EXPECT_TRUE(w.isVisible()) << "not before the run has stopped";
    EXPECT_TRUE(waitIdle(w));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.btRefresh->isEnabled());
    EXPECT_TRUE(w.meReccounts->toPlainText().isEmpty()) << "nothing of the stopped run is shown";
}

} // namespace

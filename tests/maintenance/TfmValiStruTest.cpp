// The structure validation window driven headless: INVALID_ROWS, analysing one table or all, Cancel, findings.
#include "IntegrityFixture.h"

#include "maintenance/TfmValiStru.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace {

using maintenance::TfmValiStru;
using platform::DialogResult;

class TfmValiStruTest : public IntegrityFixture {
protected:
    // Deletes the window before the fixture's own teardown. If an automatic run has already
    // deleted it, the QPointer is null and delete does nothing.
    void TearDown() override {
        delete window.data();
        IntegrityFixture::TearDown();
    }

    // Opens a window on the main form for the given owner and table filter, and waits until its
    // session work is idle. EXPECT is used rather than ASSERT, so the window is returned even
    // after a timeout.
    TfmValiStru& open(const QString& owner = QStringLiteral("PLOM"), const QString& filter = QString()) {
        window = new TfmValiStru(*main);
        window->edUser->setText(owner);
        window->edTabFilter->setText(filter);
        EXPECT_TRUE(waitFor([this] { return window->sessionWorkIdle(); }));
        return *window;
    }

    // Refresh, and the wait for the list it reads: whether the list was shown.
    bool list(TfmValiStru& w) {
        // Left empty until listed fires, so "no signal yet" can be told apart from "listed but not
        // shown". *shown is read only when the click started a refresh and the wait saw the
        // signal.
        std::optional<bool> shown;
        const QMetaObject::Connection heard = QObject::connect(&w, &TfmValiStru::listed, [&shown](bool s) { shown = s; });
        const bool started = w.btRefreshClick() && waitFor([&shown] { return shown.has_value(); });
        QObject::disconnect(heard);
        return started && *shown;
    }

    // Starts an analysis and waits for its end, its result shown.
    bool analyse(void (TfmValiStru::*start)()) {
        // The end is heard through analysisEnded. start is called on the window itself, such as
        // btAnalClick for one table or btAnalAllClick for all.
        bool ended = false;
        QObject::connect(window, &TfmValiStru::analysisEnded, window, [&ended] { ended = true; });
        (window.data()->*start)();
        return waitFor([&ended] { return ended; });
    }

    // Returns the count as text or, when the table does not exist, the ORA error text.
    QString invalidRowsCount() { return valueOf(QStringLiteral("select count(*) from plom.invalid_rows")); }

    // Becomes null when the window is deleted, including deletion through deleteLater in an
    // automatic run.
    QPointer<TfmValiStru> window;
};

// Before the first window, plom.invalid_rows does not exist (ORA-00942). Opening creates it empty,
// and a later open empties the rows already in it.
TEST_F(TfmValiStruTest, CreatesInvalidRowsWhenMissingAndEmptiesThemWhenPresent) {
    EXPECT_EQ(invalidRowsCount(), QStringLiteral("ORA-00942"));
    open();
    EXPECT_TRUE(window->isVisible()) << "the window shows itself";
    EXPECT_EQ(invalidRowsCount(), QStringLiteral("0"));
    delete window.data();
    dbaExecute(QStringLiteral("insert into plom.invalid_rows (owner_name, table_name) values ('PLOM', 'X')"));
    open();
    EXPECT_EQ(invalidRowsCount(), QStringLiteral("0"));
}

// One matching table, V1, is listed. Analysing all with nothing found ends with the "END OF
// ANALYZING TABLES" message answered here, and the memo stays empty.
TEST_F(TfmValiStruTest, NothingFoundEndsWithTheMessageOrClosesTheAutomaticRun) {
    createTable(QStringLiteral("V1"), 5);
    auto& w = open(QStringLiteral("PLOM"), QStringLiteral("V"));
    ASSERT_TRUE(list(w));
    EXPECT_TRUE(w.paValid->isVisible());
    EXPECT_EQ(w.quTables.recordCount(), 1);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("END OF ANALYZING TABLES"));
    ASSERT_TRUE(analyse(&TfmValiStru::btAnalAllClick));
    EXPECT_FALSE(w.foundSomething());
    EXPECT_TRUE(w.meNapake->toPlainText().isEmpty());

    // In an automatic run with nothing found, the window deletes itself. Posted deferred deletes
    // are sent so that the deletion happens before the check.
    w.pAuto = true;
    ASSERT_TRUE(analyse(&TfmValiStru::btAnalClick));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the automatic run closes the window when nothing was found";
}

// V2 is damaged at row 3, so its analysis fails. That failure is recorded as an "owner.table:
// error" line in the memo, and the button panel stays visible.
TEST_F(TfmValiStruTest, AFailedAnalysisIsAFindingThatStaysOnScreen) {
    createTable(QStringLiteral("V1"), 5);
    createTable(QStringLiteral("V2"), 5);
    damage(QStringLiteral("V2"), 3);
    auto& w = open(QStringLiteral("PLOM"), QStringLiteral("V"));
    w.cbCascade->setChecked(true);
    ASSERT_TRUE(list(w));
    // Interactively the memo stays, and the end is still told.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("END OF ANALYZING TABLES"));
    ASSERT_TRUE(analyse(&TfmValiStru::btAnalAllClick));
    EXPECT_TRUE(w.foundSomething());
    EXPECT_EQ(w.meNapake->toPlainText(), QStringLiteral("PLOM.V2: ORA-01498: block check failure - see trace file"));
    EXPECT_TRUE(w.paGumbi->isVisible());

    // Two runs' findings do not pile up; the automatic run keeps the window open with them.
    w.pAuto = true;
    ASSERT_TRUE(analyse(&TfmValiStru::btAnalAllClick));
    EXPECT_EQ(w.meNapake->toPlainText().count(u'\n'), 0);
    EXPECT_FALSE(window.isNull());
    EXPECT_TRUE(w.isVisible());
}

// Three tables, with V2 and V3 damaged. btAnalAllClick returns while the analysis runs, with V1
// shown as the current table. Cancel lets V1 finish and skips the rest, so nothing is found.
TEST_F(TfmValiStruTest, CancelStopsAfterTheCurrentTable) {
    createTable(QStringLiteral("V1"), 5);
    createTable(QStringLiteral("V2"), 5);
    createTable(QStringLiteral("V3"), 5);
    damage(QStringLiteral("V2"), 1);
    damage(QStringLiteral("V3"), 1);
    auto& w = open(QStringLiteral("PLOM"), QStringLiteral("V"));
    ASSERT_TRUE(list(w));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("END OF ANALYZING TABLES"));
    bool ended = false;
    QObject::connect(window, &TfmValiStru::analysisEnded, window, [&ended] { ended = true; });
    w.btAnalAllClick();
    EXPECT_FALSE(w.idle());
    EXPECT_EQ(w.laAnalTable->text(), QStringLiteral("V1"));
    w.btCancelClick();
    ASSERT_TRUE(waitFor([&ended] { return ended; }));
    EXPECT_FALSE(w.foundSomething()) << "V2 and V3 were not analysed";
}

// A row in invalid_rows for the analysed table switches the grid to quNapake and hides the button
// panel in its place.
TEST_F(TfmValiStruTest, InvalidRowsShowInTheGridInPlaceOfTheButtons) {
    createTable(QStringLiteral("V1"), 5);
    auto& w = open(QStringLiteral("PLOM"), QStringLiteral("V"));
    ASSERT_TRUE(list(w));
    dbaExecute(QStringLiteral("insert into plom.invalid_rows (owner_name, table_name) values ('PLOM', 'V1')"));
    ASSERT_TRUE(analyse(&TfmValiStru::btAnalClick));
    EXPECT_EQ(w.invalidRowCount(), 1);
    EXPECT_EQ(w.dbgTables->dataSet(), &w.quNapake);
    EXPECT_FALSE(w.paGumbi->isVisible());
}

// An empty owner and an owner containing a quote are each refused with their own message, and
// btRefreshClick returns false. No list panel is shown.
TEST_F(TfmValiStruTest, AnEmptyOwnerOrOneWithAQuoteGivesNoList) {
    auto& w = open(QString());
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Owner is empty!"));
    EXPECT_FALSE(w.btRefreshClick());
    EXPECT_FALSE(w.paValid->isVisible());
    w.edUser->setText(QStringLiteral("PL'OM"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Owner: a name is a letter"));
    EXPECT_FALSE(w.btRefreshClick());
}

} // namespace

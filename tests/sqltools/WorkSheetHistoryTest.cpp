// Tests of the stored command history: Save, the load into a new worksheet, the pointer's repair, the History page with Update and Delete.
#include "WorkSheetFixture.h"

#include "ui/TThemedDBGrid.h"

#include <QLineEdit>
#include <QToolButton>

using platform::DialogResult;

namespace {

class WorkSheetHistory : public WorkSheetFixture {
protected:
    // The user's 101 rows: the pointer and the commands of slots 1 to 100 ("" for an empty slot).
    void storeRing(const QString& user, const QString& pointer, const QStringList& commands) {
        dbaExecute(QStringLiteral("delete from orvi_util.orvi_hist where hist_user = '%1'").arg(quoted(user)));
        dbaccess::Query insert(*dba);
        insert.setSqlText(QStringLiteral("insert into orvi_util.orvi_hist (hist_zpst, hist_ukaz, hist_user) values (:z, :u, :h)"));
        insert.declareVariable(QStringLiteral("z"), dbaccess::VariableType::Integer);
        insert.declareVariable(QStringLiteral("u"), dbaccess::VariableType::String);
        insert.declareVariable(QStringLiteral("h"), dbaccess::VariableType::String);
        for (int slot = 0; slot <= 100; ++slot) {
            insert.setVariable(QStringLiteral("z"), slot);
            insert.setVariable(QStringLiteral("u"), slot == 0 ? pointer : commands.value(slot - 1));
            insert.setVariable(QStringLiteral("h"), user);
            insert.execute();
        }
        dba->commit();
    }

    static QStringList commandsNamed(int count) {
        QStringList commands;
        for (int i = 1; i <= count; ++i)
            commands << QStringLiteral("select %1 from dual").arg(i);
        return commands;
    }

    static QString quoted(QString text) { return text.replace(u'\'', QStringLiteral("''")); }

    QString stored(int slot, const QString& user = QStringLiteral("PLOM")) {
        return dbaRows(QStringLiteral("select hist_ukaz from orvi_util.orvi_hist where hist_user = '%1' and hist_zpst = %2")
                           .arg(quoted(user))
                           .arg(slot))
            .value(0);
    }

    // Chooses the row of `slot` on the History page, as a click would.
    void choose(sqltools::TfmWorkSheet& w, int slot) {
        dbaccess::DataSet& page = w.statements().quHistory;
        for (page.first(); !page.eof(); page.next())
            if (page.field(QStringLiteral("HIST_ZPST")).asInteger() == slot)
                return;
        ADD_FAILURE() << "slot " << slot << " is not listed";
    }
};

TEST_F(WorkSheetHistory, TheFirstSaveMakesTheUsersRowsAndANewWorksheetLoadsThem) {
    auto& w = sheet();
    w.meWork->setText(QStringLiteral("select 'saved' from dual"));
    w.spSaveHistClick();
    settle(w);
    EXPECT_EQ(dbaRows(QStringLiteral("select count(*) from orvi_util.orvi_hist where hist_user = 'PLOM'")), QStringList{"101"});
    EXPECT_EQ(stored(0), "1");
    EXPECT_EQ(stored(1), "select 'saved' from dual");
    EXPECT_EQ(stored(2), "");
    auto& next = openSheet();
    EXPECT_EQ(next.ring.slot(100), "select 'saved' from dual");
}

TEST_F(WorkSheetHistory, SaveIsRefusedWhileTheSessionHoldsATransaction) {
    dbaExecute(QStringLiteral("create table plom.ws_h (a number)"));
    auto& w = sheet();
    run(w, QStringLiteral("insert into ws_h values (1)"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("FIRST CLOSE CURRENT TRANSACTION!"));
    w.spSaveHistClick();
    settle(w);
    EXPECT_EQ(dbaRows(QStringLiteral("select count(*) from orvi_util.orvi_hist where hist_user = 'PLOM'")), QStringList{"0"});
    w.btRollback->click();
    settle(w);
}

TEST_F(WorkSheetHistory, AWrappedStoreLoadsThePointersCommandAsTheNewest) {
    storeRing(QStringLiteral("PLOM"), QStringLiteral("3"), commandsNamed(100));
    auto& w = sheet();
    EXPECT_EQ(w.ring.slot(100), "select 3 from dual");
    EXPECT_EQ(w.ring.slot(1), "select 4 from dual");
    EXPECT_EQ(w.ring.iSQLUkazi, 0) << "the load moves neither index";
}

TEST_F(WorkSheetHistory, ABrokenPointerIsRepairedFromTheCommands) {
    storeRing(QStringLiteral("PLOM"), QStringLiteral("x"), commandsNamed(5));
    auto& w = sheet();
    EXPECT_EQ(stored(0), "5") << "the last command before the first empty slot";
    EXPECT_EQ(w.ring.slot(100), "select 5 from dual");

    storeRing(QStringLiteral("PLOM"), QStringLiteral("?"), commandsNamed(100));
    auto& full = openSheet();
    EXPECT_EQ(stored(0), "100") << "no empty slot";
    EXPECT_EQ(full.ring.slot(100), "select 100 from dual");
}

TEST_F(WorkSheetHistory, ABrokenPointerOfAnotherUserIsMendedInMemoryOnly) {
    storeRing(QStringLiteral("O'HARA"), QStringLiteral("bad"), commandsNamed(4));
    main->connUser = QStringLiteral("O'HARA");   // the owner field starts as the connected user
    auto& w = sheet();
    EXPECT_EQ(w.ring.slot(100), "select 4 from dual") << "an owner with a quote is read through a variable";
    EXPECT_EQ(stored(0, QStringLiteral("O'HARA")), "bad");
}

TEST_F(WorkSheetHistory, ThePageListsCommandsLongerThanFiveCharactersAndChoosingOneFillsTheEditor) {
    QStringList commands = {QStringLiteral("short"), QStringLiteral("select a\r\nfrom b\r\n"), QStringLiteral("select c from d")};
    storeRing(QStringLiteral("PLOM"), QStringLiteral("3"), commands);
    auto& w = sheet();
    w.mmHistoryClick();
    settle(w);
    EXPECT_EQ(w.pcResp->currentWidget(), w.tabHist);
    dbaccess::DataSet& page = w.statements().quHistory;
    page.fetchAll();
    ASSERT_EQ(page.recordCount(), 2);
    page.first();
    EXPECT_EQ(page.field(QStringLiteral("SQL")).asString(), "select a\r  ...");
    EXPECT_EQ(w.meWork->text(), "select a\r\nfrom b\r\n");
    EXPECT_TRUE(w.spUpdateHist->isEnabled());

    w.edOwner->setText(QStringLiteral("SOMEONE"));
    w.spRefreshHistClick();
    settle(w);
    EXPECT_FALSE(w.spUpdateHist->isEnabled()) << "another user's commands are not changed from here";
    EXPECT_FALSE(w.spDeleteHist->isEnabled());
}

TEST_F(WorkSheetHistory, UpdateChangesTheChosenSlotUntilCommit) {
    storeRing(QStringLiteral("PLOM"), QStringLiteral("2"), commandsNamed(2));
    auto& w = sheet();
    w.mmHistoryClick();
    settle(w);
    choose(w, 1);
    w.meWork->setText(QStringLiteral("select 'new' from dual"));
    w.spUpdateHistClick();
    settle(w);
    EXPECT_TRUE(w.btCommit->isEnabled()) << "the change waits for Commit";
    w.btCommit->click();
    settle(w);
    EXPECT_EQ(stored(1), "select 'new' from dual");
}

struct DeleteCase {
    const char* name;
    int pointer;
    int commands;      // slots 1..commands hold "select n from dual"
    int deleted;
    int newPointer;
    QStringList expected;   // slots 1..5 and 100 afterwards
};

TEST_F(WorkSheetHistory, DeleteClosesTheGapInRingOrder) {
    const auto s = [](int n) { return QStringLiteral("select %1 from dual").arg(n); };
    const DeleteCase cases[] = {
        {"at the pointer", 3, 3, 3, 2, {s(1), s(2), "", "", "", ""}},
        {"below the pointer", 3, 3, 1, 2, {s(2), s(3), "", "", "", ""}},
        {"above the pointer, wrapped", 3, 100, 98, 2, {s(2), s(3), "", s(4), s(5), s(1)}},
        {"at pointer 1, wrapped", 1, 100, 1, 100, {"", s(2), s(3), s(4), s(5), s(100)}},
    };
    for (const DeleteCase& c : cases) {
        storeRing(QStringLiteral("PLOM"), QString::number(c.pointer), commandsNamed(c.commands));
        QPointer<sqltools::TfmWorkSheet> w = &openSheet();
        w->mmHistoryClick();
        settle(*w);
        choose(*w, c.deleted);
        w->spDeleteHistClick();
        settle(*w);
        EXPECT_TRUE(w->btCommit->isEnabled()) << c.name;
        w->btCommit->click();
        settle(*w);
        EXPECT_EQ(stored(0), QString::number(c.newPointer)) << c.name;
        const QStringList after = {stored(1), stored(2), stored(3), stored(4), stored(5), stored(100)};
        EXPECT_EQ(after, c.expected) << c.name;
        w->close();
    }
}

} // namespace

// The table repair window driven headless: Retry, the search for the first unreadable row, the COPY method and DBMS_REPAIR.
#include "IntegrityFixture.h"

#include "maintenance/TfmRepairTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using maintenance::TfmRepairTable;
using platform::DialogResult;

class TfmRepairTableTest : public IntegrityFixture {
protected:
    void TearDown() override {
        window.reset();
        IntegrityFixture::TearDown();
    }

    TfmRepairTable& open(const QString& table, const QString& owner = QStringLiteral("PLOM")) {
        window = std::make_unique<TfmRepairTable>(*main);
        window->edUser->setText(owner);
        window->edTabela->setText(table);
        return *window;
    }

    // Clicks and waits until the work the click started has ended.
    void click(void (TfmRepairTable::*handler)()) {
        (window.get()->*handler)();
        ASSERT_TRUE(waitFor([this] { return window->idle(); }));
    }

    bool methodTabsShown() const {
        return window->pcRepair->isTabVisible(window->pcRepair->indexOf(window->tabDBMS)) &&
               window->pcRepair->isTabVisible(window->pcRepair->indexOf(window->tabRocno));
    }

    QString indexCount(const QString& table) {
        return valueOf(QStringLiteral("select /*+INDEX(%1,PK_%1)*/ count(*) from plom.%1").arg(table));
    }

    std::unique_ptr<TfmRepairTable> window;
};

TEST_F(TfmRepairTableTest, RetryFindsTheTableItsKeyAndItsRows) {
    createTable(QStringLiteral("T100"), 100);
    auto& w = open(QStringLiteral("NO_SUCH_TABLE"));
    EXPECT_FALSE(methodTabsShown());
    click(&TfmRepairTable::btOsveziClick);
    EXPECT_EQ(w.laStatus->text(), QStringLiteral("Table does not exists"));
    EXPECT_TRUE(w.p_trenTabela.isEmpty());
    EXPECT_FALSE(methodTabsShown());

    w.edTabela->setText(QStringLiteral("T100"));
    click(&TfmRepairTable::btOsveziClick);
    EXPECT_TRUE(methodTabsShown());
    EXPECT_EQ(w.p_trenTabela, QStringLiteral("PLOM.T100"));
    EXPECT_EQ(w.laPK->text(), QStringLiteral("PK_T100"));
    EXPECT_EQ(w.laPKKljuc->text(), QStringLiteral(" A"));
    EXPECT_EQ(w.edIndexFields->text(), QStringLiteral("A"));
    EXPECT_EQ(w.laZapisi->text(), QStringLiteral("100"));
    EXPECT_TRUE(w.laStatus->text().isEmpty());
    EXPECT_TRUE(w.p_tabelaOK && w.p_pkOK);

    damage(QStringLiteral("T100"), 37);
    click(&TfmRepairTable::btOsveziClick);
    EXPECT_EQ(w.laStatus->text(), QStringLiteral("POKVARJENA TABELA"));
    EXPECT_EQ(w.laZapisi->text(), QStringLiteral("100")) << "counted through the key index";
    EXPECT_FALSE(w.p_tabelaOK);
    EXPECT_TRUE(w.p_pkOK);
}

// A table typed as a quoted name with blanks, a quote, SQL words and mixed case is probed and
// counted as itself, and its key index is found.
TEST_F(TfmRepairTableTest, AQuotedTableNameReachesExactlyThatTable) {
    createTable(QStringLiteral("T100"), 100);
    dbaExecute(QStringLiteral(R"(create table plom."Zz O'x; T100" (a number constraint "PK_Zz" primary key))"));
    dbaExecute(QStringLiteral(R"(insert into plom."Zz O'x; T100" select level from dual connect by level <= 7)"));
    auto& w = open(QStringLiteral(R"("Zz O'x; T100")"), QStringLiteral("plom"));
    click(&TfmRepairTable::btOsveziClick);
    EXPECT_TRUE(methodTabsShown());
    EXPECT_EQ(w.laPK->text(), QStringLiteral("PK_Zz"));
    EXPECT_EQ(w.laZapisi->text(), QStringLiteral("7"));
    EXPECT_TRUE(w.laStatus->text().isEmpty());
}

TEST_F(TfmRepairTableTest, AKeyIndexThatCannotCountLeavesTheRowsUnknown) {
    // The index is named as a key index is, but its only column may be NULL: it holds not every row.
    dbaExecute(QStringLiteral("create table plom.tx (a number, b varchar2(20))"));
    dbaExecute(QStringLiteral("insert into plom.tx select level, 'B' || level from dual connect by level <= 10"));
    dbaExecute(QStringLiteral("create index plom.tx_pk on plom.tx (a)"));
    damage(QStringLiteral("TX"), 4);
    auto& w = open(QStringLiteral("TX"));
    click(&TfmRepairTable::btOsveziClick);
    EXPECT_EQ(w.laStatus->text(), QStringLiteral("POKVARJEN PRIMARY KEY: TX_PK"));
    EXPECT_FALSE(w.p_pkOK);
    EXPECT_EQ(w.p_zapisov, -1);
    EXPECT_TRUE(w.laZapisi->text().isEmpty());

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("No parameters"));
    click(&TfmRepairTable::btFindErrorClick);
    EXPECT_FALSE(w.btCreateNew->isEnabled());
}

TEST_F(TfmRepairTableTest, TheSearchFindsTheFirstUnreadableRowOrSaysAllRead) {
    createTable(QStringLiteral("T100"), 100);
    auto& w = open(QStringLiteral("T100"));
    click(&TfmRepairTable::btOsveziClick);
    click(&TfmRepairTable::btFindErrorClick);
    EXPECT_EQ(w.laNapaka->text(), QStringLiteral("All rows are readable"));
    EXPECT_FALSE(w.btCreateNew->isEnabled());

    damage(QStringLiteral("T100"), 37);
    click(&TfmRepairTable::btOsveziClick);
    click(&TfmRepairTable::btFindErrorClick);
    EXPECT_EQ(w.laNapaka->text(), QStringLiteral("Napaka se začne pri zapisu : 37"));
    EXPECT_EQ(w.p_napaka, 37);
    EXPECT_EQ(w.edRownum->text(), QStringLiteral("37"));
    EXPECT_TRUE(w.btCreateNew->isEnabled());
}

TEST_F(TfmRepairTableTest, CopiesTheReadableRowsAwayAndLeavesTheDamagedOne) {
    createTable(QStringLiteral("T100"), 100);
    damage(QStringLiteral("T100"), 37);
    auto& w = open(QStringLiteral("T100"));
    click(&TfmRepairTable::btOsveziClick);
    click(&TfmRepairTable::btFindErrorClick);
    w.edNewTable->setText(QStringLiteral("T2"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("End of creating table"));
    click(&TfmRepairTable::btCreateNewClick);
    EXPECT_EQ(valueOf(QStringLiteral("select count(*) from plom.t2")), QStringLiteral("36"));
    EXPECT_EQ(indexCount(QStringLiteral("T100")), QStringLiteral("64"));
    EXPECT_TRUE(w.laStatus->text().isEmpty());

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("End of copying records"));
    click(&TfmRepairTable::btAddRecClick);
    EXPECT_EQ(valueOf(QStringLiteral("select count(*) from plom.t2")), QStringLiteral("99"));
    EXPECT_EQ(valueOf(QStringLiteral("select count(*) from plom.t2 where a = 37")), QStringLiteral("0"));
    EXPECT_EQ(indexCount(QStringLiteral("T100")), QStringLiteral("1"));
    EXPECT_EQ(valueOf(QStringLiteral("select b from plom.t100 where a = 37")), QStringLiteral("ORA-01578"));
}

TEST_F(TfmRepairTableTest, CreatingANewTableChecksBeforeItDeletes) {
    createTable(QStringLiteral("T100"), 100);
    damage(QStringLiteral("T100"), 37);
    auto& w = open(QStringLiteral("T100"));
    click(&TfmRepairTable::btOsveziClick);
    click(&TfmRepairTable::btFindErrorClick);

    w.edNewTable->setText(QStringLiteral("T'2"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("New table: a name is a letter"));
    click(&TfmRepairTable::btCreateNewClick);

    w.edNewTable->setText(QStringLiteral("T3"));
    for (const char* row : {"0", "x", "-5"}) {
        w.edRownum->setText(QString::fromLatin1(row));
        dialogs.answerMessage(DialogResult::Ok, QStringLiteral("whole number"));
        click(&TfmRepairTable::btCreateNewClick);
    }

    // Past the damage the copy cannot read its rows: it fails, and nothing is deleted.
    w.edRownum->setText(QStringLiteral("50"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-01578"));
    click(&TfmRepairTable::btCreateNewClick);
    EXPECT_EQ(indexCount(QStringLiteral("T100")), QStringLiteral("100"));
    EXPECT_EQ(valueOf(QStringLiteral("select count(*) from all_tables where owner = 'PLOM' and table_name = 'T3'")),
              QStringLiteral("0"));
}

TEST_F(TfmRepairTableTest, TheDbmsPageFindsMarksAndSkipsTheDamagedBlock) {
    createTable(QStringLiteral("T100"), 100);
    damage(QStringLiteral("T100"), 37);
    {
        auto& w = open(QStringLiteral("T100"));
        EXPECT_FALSE(w.btFIndErrorRepair->isEnabled()) << "only SYS has the repair table";
    }
    main->osOracle.logoff();
    logonMain(QStringLiteral("SYS"), QStringLiteral("CHANGE_ON_INSTALL"));
    auto& w = open(QStringLiteral("T100"));
    EXPECT_EQ(valueOf(QStringLiteral("select count(*) from all_tables where owner = 'SYS' and "
                                     "table_name in ('REPAIR_TABLE', 'ORPHAN_KEY_TABLE')")),
              QStringLiteral("2"));
    EXPECT_TRUE(w.btFIndErrorRepair->isEnabled());
    click(&TfmRepairTable::btOsveziClick);
    click(&TfmRepairTable::btFIndErrorRepairClick);
    EXPECT_EQ(w.laNapaka->text(), QStringLiteral("1"));
    click(&TfmRepairTable::btFixClick);
    EXPECT_EQ(w.laPoprZap->text(), QStringLiteral("1"));
    EXPECT_TRUE(w.laPoprIndex->text().isEmpty());
    EXPECT_EQ(valueOf(QStringLiteral("select count(*) from plom.t100")), QStringLiteral("99"));
    EXPECT_EQ(valueOf(QStringLiteral("select skip_corrupt from all_tables where owner = 'PLOM' and table_name = 'T100'")),
              QStringLiteral("ENABLED"));
}

} // namespace

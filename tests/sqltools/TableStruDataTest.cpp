// The browser's D A T A page, saved selections and foreign-key scripts, driven through the handlers on the embedded database.
#include "TableStruFixture.h"
#include "../ui/UiTestSupport.h"

#include "platform/IniFile.h"
#include "ui/DataMemo.h"
#include "ui/DataSetNavigator.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class TableStruData : public TableStruFixture {
protected:
    // Fetches every row first, then walks them with setRecNo, which counts from 1, hence row + 1.
    QStringList dataColumn(sqltools::TfmTableStru& w, const QString& field) {
        QStringList values;
        w.quData.fetchAll();
        for (int row = 0; row < w.quData.recordCount(); ++row) {
            w.quData.setRecNo(row + 1);
            values << w.quData.field(field).asString();
        }
        return values;
    }

    // Clicks column 0 of each row whose second column holds the name, as a user ticking it would.
    void tick(sqltools::TfmTableStru& w, const QString& column) {
        for (int row = 0; row < w.sgColumns->rowCount(); ++row)
            if (w.sgColumns->item(row, 1)->text() == column)
                w.sgColumnsClick(row, 0);
    }

    // Finds the grid model column by its header text, or gives -1 when no header matches.
    int fieldColumn(sqltools::TfmTableStru& w, const QString& field) {
        auto* model = w.dbgData->dataModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == field)
                return c;
        return -1;
    }

    // Foreign keys referencing PK_PARTNERJI as "owner.name status delete_rule", ordered so that
    // two snapshots compare as lists.
    QStringList constraintStates() {
        return dbaRows("select owner||'.'||constraint_name||' '||status||' '||delete_rule from all_constraints "
                       "where constraint_type='R' and r_constraint_name='PK_PARTNERJI' order by 1");
    }
};

TEST_F(TableStruData, QueryOfTheTickedColumnsFilteredAndOrderedOnTheServer) {
    auto& w = open();
    search(w, "PLOM", "ARTIKLI");
    show(w, w.TabColumns);
    show(w, w.tabData);
    // With no column ticked the query reads XX.* and ROWID.
    EXPECT_EQ(w.quData.sqlText(), R"(SELECT XX.*,ROWID FROM "PLOM"."ARTIKLI" XX)");
    EXPECT_EQ(dataColumn(w, "SIFRA_ARTIKLA").size(), 3);

    show(w, w.TabColumns);
    tick(w, "NAZIV");
    tick(w, "CENA");
    show(w, w.tabData);
    // Ticked columns are listed in tick order, each quoted, still with ROWID.
    EXPECT_EQ(w.quData.sqlText(), R"(SELECT XX."NAZIV" ,XX."CENA" ,ROWID FROM "PLOM"."ARTIKLI" XX)");

    w.edFilter->setText("where naziv='Vijak M6'");
    w.btWhereClick();
    ASSERT_TRUE(waitIdle(w));
    // Applying the filter upper-cases its text.
    EXPECT_EQ(w.edFilter->text(), "WHERE NAZIV='Vijak M6'");
    EXPECT_EQ(dataColumn(w, "CENA"), QStringList{".12"});

    // A title click writes the ordering; the server orders.
    w.edFilter->setText("ORDER BY ");
    w.dbgDataTitleClick(fieldColumn(w, "NAZIV"));
    // The title click appends " NAZIV" to the existing "ORDER BY ", which gives two spaces.
    EXPECT_EQ(w.edFilter->text(), "ORDER BY  NAZIV");
    w.btWhereClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(dataColumn(w, "NAZIV"), (QStringList{"Darilni bon", "Hrastova deska", "Vijak M6"}));

    // A column already named shows in the cell memo.
    w.dbgDataTitleClick(fieldColumn(w, "NAZIV"));
    EXPECT_FALSE(w.dbCelMemo->isHidden());
    EXPECT_EQ(w.dbCelMemo->fieldName(), "NAZIV");
    // A second click on the same title hides the memo again.
    w.dbgDataTitleClick(fieldColumn(w, "NAZIV"));
    EXPECT_TRUE(w.dbCelMemo->isHidden());
}

// DOCS has a CLOB column, TXT.
TEST_F(TableStruData, AFailedQueryShowsItsTextAndRetriesOnceWithoutLargeObjects) {
    dbaExecute("create table PLOM.DOCS (ID number primary key, TXT clob, NAME varchar2(20))");
    auto& w = open();
    search(w, "PLOM", "DOCS");
    show(w, w.TabColumns);
    show(w, w.tabData);
    w.edFilter->setText("WHERE NOSUCH=1");
    // The answers are queued for the first message, holding the failing statement and ORA-00904,
    // and then for the retry's statement, which leaves out TXT.
    dialogs.answerMessage(platform::DialogResult::Ok, "SQL :\nSELECT XX.*,ROWID FROM \"PLOM\".\"DOCS\" XX\nWHERE NOSUCH=1\n\nORA-00904");
    dialogs.answerMessage(platform::DialogResult::Ok, "SQL :\nSELECT XX.\"ID\" ,XX.\"NAME\" ,ROWID FROM \"PLOM\".\"DOCS\" XX");
    w.btWhereClick();
    ASSERT_TRUE(waitIdle(w));
    // After the retry only the non-CLOB columns are ticked.
    EXPECT_EQ(w.tickedColumns(), (QStringList{"ID", "NAME"}));
    EXPECT_TRUE(dialogs.calls().back().message.text.contains("Line : "));
}

TEST_F(TableStruData, EditsAreCommittedAtOnceAndDeleteAsks) {
    auto& w = open();
    search(w, "PLOM", "ARTIKLI");
    show(w, w.tabData);
    auto* model = w.dbgData->dataModel();
    const int naziv = fieldColumn(w, "NAZIV");
    ASSERT_TRUE(model->setData(model->index(0, naziv), "Vijak M8", Qt::EditRole));
    w.OracleNavigator1->click(ui::DataSetNavigator::Button::Post);
    EXPECT_TRUE(uitest::written(*w.OracleNavigator1->model()));
    // The dba session is a separate one, so it reads the new name only once the post has been
    // committed.
    EXPECT_EQ(dbaRows("select naziv from PLOM.ARTIKLI where sifra_artikla=100"), QStringList{"Vijak M8"});

    w.OracleNavigator1->click(ui::DataSetNavigator::Button::Insert);
    // The inserted row is current, and recNo counts from 1, so its model row is recNo() - 1.
    ASSERT_TRUE(model->setData(model->index(w.quData.recNo() - 1, fieldColumn(w, "SIFRA_ARTIKLA")), "500", Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(w.quData.recNo() - 1, naziv), "Nov", Qt::EditRole));
    w.OracleNavigator1->click(ui::DataSetNavigator::Button::Post);
    EXPECT_TRUE(uitest::written(*w.OracleNavigator1->model()));
    // After posting, the new row has a ROWID read back.
    EXPECT_FALSE(w.quData.field("ROWID").asString().isEmpty());
    EXPECT_EQ(dbaRows("select naziv from PLOM.ARTIKLI where sifra_artikla=500"), QStringList{"Nov"});

    // Answering No to the delete prompt leaves the row in place; Yes then removes it.
    dialogs.answerMessage(platform::DialogResult::No, "Delete");
    w.OracleNavigator1->click(ui::DataSetNavigator::Button::Delete);
    EXPECT_TRUE(uitest::written(*w.OracleNavigator1->model()));
    EXPECT_EQ(dbaRows("select count(*) from PLOM.ARTIKLI where sifra_artikla=500"), QStringList{"1"});
    dialogs.answerMessage(platform::DialogResult::Yes, "Delete");
    w.OracleNavigator1->click(ui::DataSetNavigator::Button::Delete);
    EXPECT_TRUE(uitest::written(*w.OracleNavigator1->model()));
    EXPECT_EQ(dbaRows("select count(*) from PLOM.ARTIKLI where sifra_artikla=500"), QStringList{"0"});
}

TEST_F(TableStruData, SelectionsAreSavedInTreeOrderAndReloaded) {
    auto& w = open();
    search(w, "PLOM", "ARTIKLI");
    // Adds the current table, written as ARTIKLI.PLOM, ahead of the two added by hand.
    w.spInsertClick();
    w.addSelection("RACUNI.DIRERU", "WHERE ZNESEK>100", "STEVILKA");
    w.addSelection("T3.PLOM", "", "");
    // A selection whose children were deleted is saved with empty texts.
    delete w.tvSelected->topLevelItem(2)->child(1);
    delete w.tvSelected->topLevelItem(2)->child(0);
    w.btSaveSelectedClick();
    platform::IniFile ini(home.filePath("MONITOR.INI"));
    // MONITOR.INI keeps the count in S_STEVILO and, for each selection n in tree order, S_TABn as
    // table.owner and S_COLn as its columns.
    EXPECT_EQ(ini.readString("SELECTED", "S_STEVILO"), "3");
    EXPECT_EQ(ini.readString("SELECTED", "S_TAB1"), "ARTIKLI.PLOM");
    EXPECT_EQ(ini.readString("SELECTED", "S_COL2"), "STEVILKA");
    EXPECT_EQ(ini.readString("SELECTED", "S_TAB3"), "T3.PLOM");

    // A new window reads the saved selections back from the file.
    auto& again = open();
    ASSERT_EQ(again.tvSelected->topLevelItemCount(), 3);
    EXPECT_EQ(again.tvSelected->topLevelItem(2)->childCount(), 2);

    // A click makes the selection's table current with its owner, filter and ticks.
    again.tvSelected->setCurrentItem(again.tvSelected->topLevelItem(1));
    again.tvSelectedClick(again.tvSelected->topLevelItem(1));
    ASSERT_TRUE(waitIdle(again));
    // "RACUNI.DIRERU" is split into table and owner.
    EXPECT_EQ(again.currTableName, "RACUNI");
    EXPECT_EQ(again.currOwner, "DIRERU");
    EXPECT_EQ(again.edFilter->text(), "WHERE ZNESEK>100");
    EXPECT_EQ(again.tickedColumns(), QStringList{"STEVILKA"});
}

TEST_F(TableStruData, DisableThenEnableRestoresTheKeysInBothModes) {
    // The prepared script is written into this folder.
    main->currCommentsFile = home.path() + "/";
    // The demo's disabled key keeps an orphan row and could not be enabled again: not this test's.
    dbaExecute("alter table PLOM.DOBAVNICE drop constraint FK_DOBAVNICE_PARTNERJI");
    // One key starts disabled and NAROCILA adds an on delete cascade key, so restoring must bring
    // back both the status and the delete rule.
    dbaExecute("alter table PLOM.ARTIKLI disable constraint FK_ARTIKLI_PARTNERJI");
    dbaExecute("create table PLOM.NAROCILA (ID number, P1 number, constraint FK_NAROCILA_P foreign key (P1) "
               "references PLOM.PARTNERJI (SIFRA_PARTNERJA) on delete cascade)");
    const QStringList before = constraintStates();
    ASSERT_EQ(before.size(), 4);
    // Each mode uses a fresh window and must end with every key as it was before.
    for (bool dropMode : {false, true}) {
        auto& w = open();
        search(w, "PLOM", "PARTNERJI");
        w.cbDrop->setChecked(dropMode);
        w.cbDropClick();
        dialogs.answerMessage(platform::DialogResult::Ok, "Script is saved into " + home.path() + "/PARTNERJI.SQL!");
        // Preparing writes PARTNERJI.SQL and enables Disable. The script in meBrisi also lists the
        // key from the DIRERU schema.
        w.btPrepareClick();
        ASSERT_TRUE(waitIdle(w));
        EXPECT_TRUE(w.btDisable->isEnabled());
        EXPECT_TRUE(QFile::exists(home.filePath("PARTNERJI.SQL")));
        EXPECT_TRUE(w.meBrisi->toPlainText().contains(R"("DIRERU"."RACUNI")"));

        dialogs.answerMessage(platform::DialogResult::Ok, "SUCCESFULL");
        // After the keys are disabled or dropped, only Enable is available and the constraint
        // states differ.
        w.btDisableClick();
        ASSERT_TRUE(waitIdle(w));
        EXPECT_TRUE(w.btEnable->isEnabled());
        EXPECT_FALSE(w.btPrepare->isEnabled());
        EXPECT_NE(constraintStates(), before);

        dialogs.answerMessage(platform::DialogResult::Ok, "SUCCESFULL");
        w.btEnableClick();
        ASSERT_TRUE(waitIdle(w));
        EXPECT_EQ(constraintStates(), before) << (dropMode ? "drop mode" : "disable mode");
        EXPECT_TRUE(w.btPrepare->isEnabled());
        EXPECT_FALSE(w.btEnable->isEnabled());
    }
}

// Drop the references, an orphan row, Create References fails for one key: that key's definition
// must not be lost. Prepare Script stays off, Create References stays on with the failed key, and
// once the orphan is gone the retry restores it.
TEST_F(TableStruData, AKeyThatCannotBeRecreatedIsKeptAndCanBeRetried) {
    main->currCommentsFile = home.path() + "/";
    // The demo's disabled key keeps an orphan row and could not be enabled again: not this test's.
    dbaExecute("alter table PLOM.DOBAVNICE drop constraint FK_DOBAVNICE_PARTNERJI");
    const QStringList before = constraintStates();
    auto& w = open();
    search(w, "PLOM", "PARTNERJI");
    w.cbDrop->setChecked(true);
    w.cbDropClick();
    dialogs.answerMessage(platform::DialogResult::Ok, "PARTNERJI.SQL!");
    w.btPrepareClick();
    ASSERT_TRUE(waitIdle(w));
    // The restore file is kept as written, to check later that a failed recreate did not rewrite
    // it.
    QFile restore(home.filePath("PARTNERJI.SQL"));
    ASSERT_TRUE(restore.open(QIODevice::ReadOnly));
    const QByteArray restoreScript = restore.readAll();
    restore.close();
    ASSERT_TRUE(restoreScript.contains("FK_ARTIKLI_PARTNERJI"));
    dialogs.answerMessage(platform::DialogResult::Ok, "SUCCESFULL");
    w.btDisableClick();
    ASSERT_TRUE(waitIdle(w));

    // A partner code 1000 above the highest has no parent row, so recreating FK_ARTIKLI_PARTNERJI
    // fails with ORA-02298.
    const QString orphan = dbaRows("select max(SIFRA_PARTNERJA) + 1000 from PLOM.PARTNERJI").value(0);
    dbaExecute("insert into PLOM.ARTIKLI (SIFRA_ARTIKLA, NAZIV, SIFRA_PARTNERJA) values (999999, 'Sirota', " + orphan + ")");
    // Answers are queued for the error message first and then for the UNSUCCESFULL result.
    dialogs.answerMessage(platform::DialogResult::Ok, "ORA-02298").answerMessage(platform::DialogResult::Ok, "UNSUCCESFULL");
    w.btEnableClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_FALSE(w.btPrepare->isEnabled()) << "Prepare Script would write the file without the failed key";
    EXPECT_TRUE(w.btEnable->isEnabled()) << "Create References can be retried";
    EXPECT_TRUE(w.meNazaj->toPlainText().contains("FK_ARTIKLI_PARTNERJI"));
    ASSERT_TRUE(restore.open(QIODevice::ReadOnly));
    EXPECT_EQ(restore.readAll(), restoreScript) << "the restore file keeps every key";
    restore.close();

    // With the orphan gone, the retry recreates the kept key and the states match the starting
    // list.
    dbaExecute("delete from PLOM.ARTIKLI where SIFRA_ARTIKLA = 999999");
    dialogs.answerMessage(platform::DialogResult::Ok, "SUCCESFULL");
    w.btEnableClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(constraintStates(), before);
    EXPECT_TRUE(w.btPrepare->isEnabled());
}

TEST_F(TableStruData, AFailingStatementMakesTheRunUnsuccessful) {
    auto& w = open();
    // Three statements split by '/' lines, where the middle one names a table that does not exist.
    w.meBrisi->setPlainText("alter table PLOM.ARTIKLI disable constraint CK_ARTIKLI_CENA\n/\n"
                            "alter table PLOM.NOSUCH disable constraint X\n/\n"
                            "alter table PLOM.ARTIKLI enable constraint CK_ARTIKLI_CENA\n/");
    QString result;
    dialogs.answerMessage(platform::DialogResult::Ok, "alter table PLOM.NOSUCH disable constraint X\r\nORA-00942");
    QStringList failed;
    // The callback receives the overall result and the statements that failed.
    w.runScriptMemo(w.meBrisi, [&](const QString& r, const QStringList& lines) {
        result = r;
        failed = lines;
    });
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(result, "UNSUCCESFULL");
    EXPECT_EQ(failed, QStringList{"alter table PLOM.NOSUCH disable constraint X"});
    // ENABLED shows that the third statement still ran after the failure; had the run stopped, the
    // first statement would have left the key disabled.
    EXPECT_EQ(dbaRows("select status from all_constraints where constraint_name='CK_ARTIKLI_CENA'"),
              QStringList{"ENABLED"});
}

TEST_F(TableStruData, AnUnwritableFolderLeavesDisableOff) {
    // A plain file takes the name the script folder would use, so writing the script under it
    // fails.
    QFile blocker(home.filePath("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    main->currCommentsFile = home.filePath("notafolder") + "/";
    auto& w = open();
    search(w, "PLOM", "PARTNERJI");
    dialogs.answerMessage(platform::DialogResult::Ok, "Cannot write");
    w.btPrepareClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_FALSE(w.btDisable->isEnabled());
}

} // namespace

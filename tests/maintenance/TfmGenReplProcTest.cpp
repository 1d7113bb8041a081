// The replace-procedure generator against the embedded database: the key and its columns, the hand-made lists in their edit file, and the blocks it writes, run as written.
#include "ReplaceProcFixture.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Each test builds the key tables first and then drives the window's handlers directly. The tests
// check the grid rows, the .rpl edit file and the generated .sql block, which runBlockFile then
// executes.
class TfmGenReplProcTest : public ReplaceProcFixture {
protected:
    void SetUp() override {
        ReplaceProcFixture::SetUp();
        createKeyTables();
    }

    // Selects the grid row that shows `entry` ("OWNER TABLE COLUMN").
    static void selectRow(maintenance::TfmGenReplProc& w, const QString& entry) {
        // gridRows gives one "OWNER TABLE COLUMN" string per row; indexOf gives -1 for a missing
        // entry, which the assertion reports.
        const int row = static_cast<int>(gridRows(w).indexOf(entry));
        ASSERT_GE(row, 0) << entry.toStdString();
        w.sgTab->setCurrentCell(row, 0);
    }

    static void typeRow(maintenance::TfmGenReplProc& w, const QStringList& cells) {
        // spInsertClick appends the row at the end. Its first three cells take owner, table and
        // column, so cells must hold at least three strings.
        w.spInsertClick();
        const int row = w.sgTab->rowCount() - 1;
        for (int column = 0; column < 3; ++column)
            w.sgTab->item(row, column)->setText(cells[column]);
    }

    // The values the tables hold for the old and the new key.
    QString movedTo(const QString& table, const QString& column) {
        // Yields the row count and the moved rows: one row now holding BBBBB gives "1/1", and one
        // still holding AAAAA gives "1/0". rtrim lets a blank-padded CHAR(10) value match. An
        // empty table gives "0/", since its sum is null.
        return dbaValue(QStringLiteral("select count(*)||'/'||sum(case when rtrim(") + column
                        + QStringLiteral(")='BBBBB' then 1 else 0 end) from ") + table);
    }

    void insertKeyRows(bool withNewKey) {
        dbaExecute(QStringLiteral("insert into plom.kljuci values ('AAAAA', 'old')"));
        // Without the new key, an update of a column that has a foreign key to KLJUCI fails.
        if (withNewKey)
            dbaExecute(QStringLiteral("insert into plom.kljuci values ('BBBBB', 'new')"));
        // The old key goes into every candidate table, including IMENA_12 and LOM.LT, which are
        // never listed.
        for (const char* table : {"plom.imena_c", "plom.imena_12", "direru.dr_kod", "lom.lt"})
            dbaExecute(QStringLiteral("insert into %1 values ('AAAAA')").arg(QString::fromLatin1(table)));
        dbaExecute(QStringLiteral("insert into plom.ref_v values (1, 'AAAAA')"));
    }

    // Runs a block file as the user would once the generator has written it.
    std::optional<QString> runBlockFile(const QString& name) {
        dbaccess::Query block(main->osOracle);
        // The file is read as Latin-1 and sent as one statement, so a failure anywhere in it fails
        // the whole block.
        block.setSqlText(QString::fromLatin1(fileBytes(name)));
        try {
            block.execute();
            // Success commits. An Oracle error is rolled back and its message returned, so nullopt
            // means the block ran.
            main->osOracle.commit();
        } catch (const dbaccess::OracleError& error) {
            main->osOracle.rollback();
            return error.message();
        }
        return std::nullopt;
    }
};

TEST_F(TfmGenReplProcTest, TheKeyFindsTheColumnsThatHoldIt) {
    // Owners are typed as a user would, with or without a blank after the comma. PLOM, the key's
    // owner, is searched in every case, and the rows are compared in the order shown.
    struct Case {
        const char* owners;
        QStringList listed;
    } cases[] = {
        {"", {QStringLiteral("PLOM IMENA_C KOD"), QStringLiteral("PLOM REF_V KOD_KLJUCA")}},
        {"PLOM, DIRERU", {QStringLiteral("DIRERU DR_KOD KOD"), QStringLiteral("PLOM IMENA_C KOD"), QStringLiteral("PLOM REF_V KOD_KLJUCA")}},
        {"DIRERU,LOM", {QStringLiteral("DIRERU DR_KOD KOD"), QStringLiteral("LOM LT KOD"), QStringLiteral("PLOM IMENA_C KOD"),
                        QStringLiteral("PLOM REF_V KOD_KLJUCA")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owners);
        auto& w = windowOn(QStringLiteral("KLJUCI"), QString::fromLatin1(c.owners));
        // The key of KLJUCI is column KOD of type VARCHAR2(10), under PK_KLJUCI.
        EXPECT_EQ(w.edPolje->text(), QStringLiteral("KOD"));
        EXPECT_EQ(w.edPK->text(), QStringLiteral("PK_KLJUCI"));
        EXPECT_EQ(w.edType->text(), QStringLiteral("VARCHAR2"));
        EXPECT_EQ(w.edLength->text(), QStringLiteral("10"));
        w.btRefreshClick();
        EXPECT_EQ(gridRows(w), c.listed) << "CHAR(10) and VARCHAR2(10), not VARCHAR2(12), NUMBER, the key's own "
                                            "table or an owner nobody listed";
        // Destroys the window so that the next case opens a new one.
        delete window.data();
    }
}

TEST_F(TfmGenReplProcTest, ATableWithoutAKeyIsTakenAsANumber) {
    auto& w = windowOn(QStringLiteral("IMENA_C"));
    // A table without a primary key gets asterisk placeholders and is taken as NUMBER(6).
    EXPECT_EQ(w.edPK->text(), QStringLiteral("******"));
    EXPECT_EQ(w.edPolje->text(), QStringLiteral("*****"));
    EXPECT_EQ(w.edType->text(), QStringLiteral("NUMBER"));
    EXPECT_EQ(w.edLength->text(), QStringLiteral("6"));
}

TEST_F(TfmGenReplProcTest, AColumnDeletedAndSavedStaysOut) {
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    w.btRefreshClick();
    selectRow(w, QStringLiteral("PLOM IMENA_C KOD"));
    w.spDeleteClick();
    EXPECT_EQ(gridRows(w), QStringList{QStringLiteral("PLOM REF_V KOD_KLJUCA")});
    w.spSaveClick();
    // The edit file is named owner_table.rpl. A row deleted from the found list is saved as a line
    // starting with a minus sign, ended by CR LF.
    EXPECT_EQ(fileBytes(QStringLiteral("PLOM_KLJUCI.rpl")), QByteArray("-PLOM IMENA_C KOD\r\n"));

    w.edTabela->setText(QStringLiteral("IMENA_12"));
    w.edTabelaExit();
    EXPECT_TRUE(gridRows(w).isEmpty());
    w.edTabela->setText(QStringLiteral("KLJUCI"));
    w.edTabelaExit();
    w.btRefreshClick();
    // On return, the saved minus line keeps IMENA_C out of the refreshed list.
    EXPECT_EQ(gridRows(w), QStringList{QStringLiteral("PLOM REF_V KOD_KLJUCA")});
}

TEST_F(TfmGenReplProcTest, TheEditFileIsFoundWhateverTheCaseOfItsName) {
    QFile file(QStringLiteral("plom_kljuci.RPL"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file name is in lower case with an upper-case extension. It adds DR_KOD, removes REF_V
    // and holds one line that has only an owner and a table.
    file.write("+DIRERU DR_KOD KOD\r\n-PLOM REF_V KOD_KLJUCA\r\n+PLOM KLJUCI\r\n");
    file.close();
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    w.btRefreshClick();
    // IMENA_C is found, DR_KOD comes from the plus line and REF_V is dropped; the two-word line
    // adds no row.
    EXPECT_EQ(gridRows(w), (QStringList{QStringLiteral("PLOM IMENA_C KOD"), QStringLiteral("DIRERU DR_KOD KOD")}));
    w.spSaveClick();
    // Saving rewrites the same file, with minus lines before plus lines, and drops the two-word
    // line. No file appears under the upper-case name.
    EXPECT_EQ(fileBytes(QStringLiteral("plom_kljuci.RPL")), QByteArray("-PLOM REF_V KOD_KLJUCA\r\n+DIRERU DR_KOD KOD\r\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("PLOM_KLJUCI.rpl")));
}

TEST_F(TfmGenReplProcTest, ARowAddedByHandAndDeletedLeavesNoLine) {
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    w.btRefreshClick();
    typeRow(w, {QStringLiteral("direru"), QStringLiteral("dr_kod"), QStringLiteral("kod")});
    // While a typed row is open, insert and delete are disabled.
    EXPECT_FALSE(w.spInsert->isEnabled());
    EXPECT_FALSE(w.spDelete->isEnabled());
    w.spSaveInsertClick();
    EXPECT_TRUE(w.spInsert->isEnabled());
    EXPECT_FALSE(w.spSaveInsert->isEnabled());
    EXPECT_EQ(gridRows(w).last(), QStringLiteral("DIRERU DR_KOD KOD")) << "typed names in upper case";
    w.spSaveClick();
    EXPECT_EQ(fileBytes(QStringLiteral("PLOM_KLJUCI.rpl")), QByteArray("+DIRERU DR_KOD KOD\r\n"));

    selectRow(w, QStringLiteral("DIRERU DR_KOD KOD"));
    w.spDeleteClick();
    w.spSaveClick();
    // Deleting a hand-added row turns its plus line into a minus line.
    EXPECT_EQ(fileBytes(QStringLiteral("PLOM_KLJUCI.rpl")), QByteArray("-DIRERU DR_KOD KOD\r\n"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("IS CREATED"));
    w.btPripraviProcClick();
    // The generated block has no update of DR_KOD.
    EXPECT_FALSE(fileBytes(QStringLiteral("PLOM_KLJUCI.sql")).contains("DR_KOD"));
}

TEST_F(TfmGenReplProcTest, SaveInsertTakesOnlyWholeNames) {
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    w.spInsertClick();
    // Saving an untouched new row removes it and ends the edit.
    w.spSaveInsertClick();
    EXPECT_EQ(w.sgTab->rowCount(), 0) << "a row left empty goes away";
    EXPECT_FALSE(w.inserting());
    // Each row has one table name that is empty or holds a blank, a quoted blank, a quote or ;--.
    // Each is refused with the message, the edit stays open and no plus entry is kept.
    for (const QStringList& cells : {QStringList{QStringLiteral("PLOM"), QString(), QStringLiteral("KOD")},
                                     QStringList{QStringLiteral("PLOM"), QStringLiteral("IME NA"), QStringLiteral("KOD")},
                                     QStringList{QStringLiteral("PLOM"), QStringLiteral("\"I N\""), QStringLiteral("KOD")},
                                     QStringList{QStringLiteral("PLOM"), QStringLiteral("T'X"), QStringLiteral("KOD")},
                                     QStringList{QStringLiteral("PLOM"), QStringLiteral("T;--"), QStringLiteral("KOD")}}) {
        SCOPED_TRACE(cells.join(u'|').toStdString());
        typeRow(w, cells);
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Every cell needs a name"));
        w.spSaveInsertClick();
        EXPECT_TRUE(w.inserting()) << "still in edit";
        EXPECT_TRUE(w.lists.aIzbPlus.empty());
        // The refused row is removed by hand and the list read again, so the next case starts
        // clean.
        w.sgTab->removeRow(w.sgTab->rowCount() - 1);
        w.btRefreshClick();
    }
}

// A column of a table named with blanks, a quote, SQL words and mixed case is moved in exactly
// that table; a quoted name typed by hand keeps its case.
TEST_F(TfmGenReplProcTest, ColumnsOfTablesWithCraftedNamesAreMovedThere) {
    // The table name holds a blank, a quote, a semicolon and the name IMENA_12, and its column
    // references KLJUCI.
    dbaExecute(QStringLiteral(R"(create table plom."Zz O'x; IMENA_12" ("Kod x" varchar2(10) constraint fk_zz references plom.kljuci))"));
    dbaExecute(QStringLiteral(R"(create table plom."Mixed" ("Kod" varchar2(10)))"));
    insertKeyRows(true);
    dbaExecute(QStringLiteral(R"(insert into plom."Zz O'x; IMENA_12" values ('AAAAA'))"));
    dbaExecute(QStringLiteral(R"(insert into plom."Mixed" values ('AAAAA'))"));
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    w.btRefreshClick();
    EXPECT_TRUE(gridRows(w).contains(QStringLiteral("PLOM Zz O'x; IMENA_12 Kod x")));
    // Typed in quotes, Mixed and Kod keep their case, and the grid shows them without quotes.
    typeRow(w, {QStringLiteral("plom"), QStringLiteral("\"Mixed\""), QStringLiteral("\"Kod\"")});
    w.spSaveInsertClick();
    EXPECT_EQ(gridRows(w).last(), QStringLiteral("PLOM Mixed Kod"));
    w.edOldNiz->setText(QStringLiteral("'AAAAA'"));
    w.edNewNiz->setText(QStringLiteral("'BBBBB'"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("IS CREATED"));
    w.btPripraviProcClick();
    // The block runs as written.
    EXPECT_EQ(runBlockFile(QStringLiteral("PLOM_KLJUCI.sql")), std::nullopt);
    EXPECT_EQ(movedTo(QStringLiteral(R"(plom."Zz O'x; IMENA_12")"), QStringLiteral(R"("Kod x")")), QStringLiteral("1/1"));
    EXPECT_EQ(movedTo(QStringLiteral(R"(plom."Mixed")"), QStringLiteral(R"("Kod")")), QStringLiteral("1/1"));
    // The crafted name did not reach the real IMENA_12, whose row still holds AAAAA.
    EXPECT_EQ(movedTo(QStringLiteral("plom.imena_12"), QStringLiteral("kod")), QStringLiteral("1/0")) << "not listed";
}

TEST_F(TfmGenReplProcTest, SimilarColumnsAreTransferredOnce) {
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    w.btRefreshClick();
    // btDodat offers further columns that match the filter and are not in the grid yet.
    w.edFilter->setText(QStringLiteral("%KOD%"));
    w.btDodatClick();
    ASSERT_EQ(w.cbDodatno->count(), 1);
    EXPECT_EQ(w.cbDodatno->item(0)->text(), QStringLiteral("PLOM DRUGI SIF_KOD"));
    EXPECT_FALSE(w.spPrenos->isHidden());
    w.btDodatClick();
    EXPECT_EQ(w.cbDodatno->count(), 1) << "an item already shown is not added again";

    w.cbDodatno->item(0)->setCheckState(Qt::Checked);
    // Transferring moves the checked items to the grid, resets the filter to % and hides the offer
    // list and its button.
    w.spPrenosClick();
    EXPECT_EQ(gridRows(w).last(), QStringLiteral("PLOM DRUGI SIF_KOD"));
    EXPECT_EQ(w.edFilter->text(), QStringLiteral("%"));
    EXPECT_TRUE(w.cbDodatno->isHidden());
    EXPECT_TRUE(w.spPrenos->isHidden());
    w.edFilter->setText(QStringLiteral("%KOD%"));
    w.btDodatClick();
    // The column is now in the grid, so it is not offered again.
    EXPECT_TRUE(w.cbDodatno->isHidden()) << "nothing left to offer";
}

TEST_F(TfmGenReplProcTest, AnotherTableStartsWithAnEmptyList) {
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    w.btRefreshClick();
    ASSERT_FALSE(gridRows(w).isEmpty());
    w.edTabela->setText(QStringLiteral("IMENA_12"));
    // Changing the table's text alone empties the lists, without a call to edTabelaExit.
    EXPECT_TRUE(w.lists.listed().empty());
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("PROCEDURE PLOM_IMENA_12.sql  IS CREATED !"));
    w.btPripraviProcClick();
    // With no column listed, the block holds no update.
    EXPECT_FALSE(fileBytes(QStringLiteral("PLOM_IMENA_12.sql")).contains("update"));
}

TEST_F(TfmGenReplProcTest, TheBlockMovesEveryListedColumnOrNone) {
    // The only extra owner is DIRERU; LOM is not searched, so LOM.LT stays out.
    auto& w = windowOn(QStringLiteral("KLJUCI"), QStringLiteral("DIRERU"));
    w.btRefreshClick();
    w.edOldNiz->setText(QStringLiteral("'AAAAA'"));
    w.edNewNiz->setText(QStringLiteral("'BBBBB'"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("PROCEDURE PLOM_KLJUCI.sql  IS CREATED !"));
    w.btPripraviProcClick();
    // The block declares both keys with the key's type, and its updates are in owner and table
    // order. IMENA_C is CHAR(10), so it is compared with rpad(stariNiz,10), which is 'AAAAA'
    // padded with five blanks to the stored width.
    EXPECT_EQ(fileBytes(QStringLiteral("PLOM_KLJUCI.sql")),
              QByteArray("DECLARE\r\n"
                         "  stariNiz VARCHAR2(10):='AAAAA';\r\n"
                         "  noviNiz  VARCHAR2(10):='BBBBB';\r\n"
                         "BEGIN\r\n"
                         "    update \"DIRERU\".\"DR_KOD\" set \"KOD\"=NoviNiz where \"KOD\"=stariNiz;\r\n"
                         "    update \"PLOM\".\"IMENA_C\" set \"KOD\"=NoviNiz where \"KOD\"=rpad(stariNiz,10);\r\n"
                         "    update \"PLOM\".\"REF_V\" set \"KOD_KLJUCA\"=NoviNiz where \"KOD_KLJUCA\"=stariNiz;\r\n"
                         "END;\r\n"));

    insertKeyRows(false);
    const std::optional<QString> refused = runBlockFile(QStringLiteral("PLOM_KLJUCI.sql"));
    // REF_V references KLJUCI, so setting BBBBB while that key is missing fails with ORA-02291,
    // parent key not found.
    ASSERT_TRUE(refused.has_value()) << "the new key is missing";
    EXPECT_TRUE(refused->startsWith(QStringLiteral("ORA-02291"))) << refused->toStdString();
    // The earlier updates of the block are undone along with it.
    EXPECT_EQ(movedTo(QStringLiteral("direru.dr_kod"), QStringLiteral("kod")), QStringLiteral("1/0")) << "the whole block is undone";
    EXPECT_EQ(movedTo(QStringLiteral("plom.imena_c"), QStringLiteral("kod")), QStringLiteral("1/0"));

    dbaExecute(QStringLiteral("insert into plom.kljuci values ('BBBBB', 'new')"));
    // With BBBBB present, the same file runs and moves every listed column.
    EXPECT_EQ(runBlockFile(QStringLiteral("PLOM_KLJUCI.sql")), std::nullopt);
    EXPECT_EQ(movedTo(QStringLiteral("direru.dr_kod"), QStringLiteral("kod")), QStringLiteral("1/1"));
    EXPECT_EQ(movedTo(QStringLiteral("plom.imena_c"), QStringLiteral("kod")), QStringLiteral("1/1")) << "the CHAR column too";
    EXPECT_EQ(movedTo(QStringLiteral("plom.ref_v"), QStringLiteral("kod_kljuca")), QStringLiteral("1/1"));
    EXPECT_EQ(movedTo(QStringLiteral("plom.imena_12"), QStringLiteral("kod")), QStringLiteral("1/0")) << "not listed";
    EXPECT_EQ(movedTo(QStringLiteral("lom.lt"), QStringLiteral("kod")), QStringLiteral("1/0"));
}

TEST_F(TfmGenReplProcTest, ACharKeyMovesItsVarchar2Columns) {
    for (const char* sql : {"create table plom.kljuci_c (kod char(10) constraint pk_kljuci_c primary key)",
                            "create table plom.ref_cc (kodc char(10) constraint fk_ref_cc references plom.kljuci_c)",
                            "create table plom.imena_v (kod varchar2(10))",
                            "insert into plom.kljuci_c values ('AAAAA')", "insert into plom.kljuci_c values ('BBBBB')",
                            "insert into plom.ref_cc values ('AAAAA')", "insert into plom.imena_v values ('AAAAA')"})
        dbaExecute(QString::fromLatin1(sql));
    // SLO switches the grid headers and the messages to Slovenian.
    main->currLanguage = QStringLiteral("SLO");
    auto& w = windowOn(QStringLiteral("KLJUCI_C"));
    EXPECT_EQ(w.sgTab->horizontalHeaderItem(0)->text(), QStringLiteral("Lastnik"));
    w.btRefreshClick();
    w.edOldNiz->setText(QStringLiteral("'AAAAA'"));
    w.edNewNiz->setText(QStringLiteral("'BBBBB'"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("PROCEDURA PLOM_KLJUCI_C.sql  JE KREIRANA !"));
    w.btPripraviProcClick();
    // A CHAR(10) key declares CHAR(10) variables, which hold the values blank-padded. CHAR columns
    // are compared with them directly, while VARCHAR2 columns, KLJUCI's own KOD among them, go
    // through rtrim. IMENA_V therefore gets 'BBBBB' without trailing blanks.
    EXPECT_EQ(fileBytes(QStringLiteral("PLOM_KLJUCI_C.sql")),
              QByteArray("DECLARE\r\n"
                         "  stariNiz CHAR(10):='AAAAA';\r\n"
                         "  noviNiz  CHAR(10):='BBBBB';\r\n"
                         "BEGIN\r\n"
                         "    update \"PLOM\".\"IMENA_C\" set \"KOD\"=NoviNiz where \"KOD\"=stariNiz;\r\n"
                         "    update \"PLOM\".\"IMENA_V\" set \"KOD\"=rtrim(NoviNiz) where \"KOD\"=rtrim(stariNiz);\r\n"
                         "    update \"PLOM\".\"KLJUCI\" set \"KOD\"=rtrim(NoviNiz) where \"KOD\"=rtrim(stariNiz);\r\n"
                         "    update \"PLOM\".\"REF_CC\" set \"KODC\"=NoviNiz where \"KODC\"=stariNiz;\r\n"
                         "END;\r\n"));
    EXPECT_EQ(runBlockFile(QStringLiteral("PLOM_KLJUCI_C.sql")), std::nullopt);
    // The bar right after the value shows that no blanks were stored.
    EXPECT_EQ(dbaValue(QStringLiteral("select kod||'|' from plom.imena_v")), QStringLiteral("BBBBB|"));
    EXPECT_EQ(movedTo(QStringLiteral("plom.ref_cc"), QStringLiteral("kodc")), QStringLiteral("1/1"));
}

TEST_F(TfmGenReplProcTest, AFileThatCannotBeWrittenIsNamed) {
    auto& w = windowOn(QStringLiteral("KLJUCI"));
    // A directory under the file's name makes the write fail, and the message names the file.
    QDir().mkdir(QStringLiteral("PLOM_KLJUCI.sql"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("THE FILE CANNOT BE WRITTEN: PLOM_KLJUCI.sql"));
    w.btPripraviProcClick();
    // The same holds for the edit file on save.
    QDir().mkdir(QStringLiteral("PLOM_KLJUCI.rpl"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("THE FILE CANNOT BE WRITTEN: PLOM_KLJUCI.rpl"));
    w.spSaveClick();
}

} // namespace

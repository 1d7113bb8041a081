// The disabled references window driven headless: the demo's key and its orphan, a key across schemas, enabling, several columns.
#include "IntegrityFixture.h"

#include "maintenance/TfmDisRef.h"
#include "ui/DataSetModel.h"
#include "ui/TThemedDBGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

using maintenance::TfmDisRef;

// Each test opens the window on the fixture's main object and lets its session queue drain before
// checking anything. The helpers read the key list through the grid's data model and the orphan
// query through quNapake.
class TfmDisRefTest : public IntegrityFixture {
protected:
    void TearDown() override {
        // The window was constructed from *main, so it is released before the fixture's own
        // teardown runs.
        window.reset();
        IntegrityFixture::TearDown();
    }

    TfmDisRef& open() {
        // Each call builds a fresh window; assigning destroys any window an earlier open made.
        window = std::make_unique<TfmDisRef>(*main);
        settle();
        return *window;
    }

    // The window's statements end on its session queue; the test goes on with what they showed.
    void settle() { EXPECT_TRUE(waitFor([this] { return window->idle(); })); }

    // Makes `key` the current row of the key list.
    void select(const QString& key) {
        for (int row = 0; row < window->quConsNap.recordCount(); ++row) {
            if (window->dbgDisabled->dataModel()->field(row, QStringLiteral("CONSTRAINT_NAME")).asString() == key) {
                // Record numbers of the data set count from 1 while model rows count from 0, so
                // grid row 0 is record 1.
                window->quConsNap.setRecNo(row + 1);
                // Moving the record is not enough here. prepareKey fills laTabela, laKolone and
                // the text of quNapake for the new key, and its work ends on the queue, hence
                // settle.
                window->prepareKey();
                settle();
                return;
            }
        }
        // Fails the test without stopping it, so the checks after the call still report what the
        // window shows.
        ADD_FAILURE() << "no key " << key.toStdString();
    }

    // Names come in grid order, so comparing with a QStringList also checks the order.
    QStringList listedKeys() const {
        QStringList keys;
        for (int row = 0; row < window->quConsNap.recordCount(); ++row)
            keys << window->dbgDisabled->dataModel()->field(row, QStringLiteral("CONSTRAINT_NAME")).asString();
        return keys;
    }

    void readErrors() {
        // Runs quNapake, the orphan query built by prepareKey; the wait is for its rows.
        window->btNapakeClick();
        ASSERT_TRUE(waitFor([this] { return window->idle(); }));
    }

    // Empty until open(); TearDown resets it.
    std::unique_ptr<TfmDisRef> window;
};

TEST_F(TfmDisRefTest, ListsEveryOwnersKeysAndTheOrphanOfOneInAnotherSchema) {
    // The invoices of DIRERU reference PLOM's partners: an invoice of a missing partner.
    dbaExecute(QStringLiteral("alter table direru.racuni disable constraint fk_racuni_partnerji"));
    // The key is disabled first so that this invoice of partner 9 is not refused.
    dbaExecute(QStringLiteral("insert into direru.racuni (stevilka, sifra_partnerja, znesek) values (2, 9, 80)"));
    auto& w = open();
    EXPECT_TRUE(w.edUser->text().isEmpty()) << "no current owner: every owner's keys";
    // The disabled key of PLOM's dobavnice and that of DIRERU's racuni, in this order.
    ASSERT_EQ(listedKeys(), (QStringList{QStringLiteral("FK_DOBAVNICE_PARTNERJI"), QStringLiteral("FK_RACUNI_PARTNERJI")}));
    select(QStringLiteral("FK_RACUNI_PARTNERJI"));
    EXPECT_EQ(w.laTabela->text(), QStringLiteral("DIRERU.RACUNI"));
    // The key's columns are joined by blanks, with a blank at each end.
    EXPECT_EQ(w.laKolone->text(), QStringLiteral(" SIFRA_PARTNERJA "));
    // The query takes the child rows, aliased tbl, whose key column is not null and for which no
    // parent row has the same value. Owner, table and column names are all quoted.
    EXPECT_EQ(w.quNapake.sqlText(),
              QStringLiteral(R"(select * from "DIRERU"."RACUNI" tbl  where "SIFRA_PARTNERJA"  is not null and not exists   )"
                             R"((select * from "PLOM"."PARTNERJI" where "SIFRA_PARTNERJA"=tbl."SIFRA_PARTNERJA"))"));
    // The error grid stays hidden until the query is run.
    EXPECT_TRUE(w.dbgNapake->isHidden());

    readErrors();
    EXPECT_FALSE(w.dbgNapake->isHidden());
    // Only invoice 2, inserted above, fails the check.
    ASSERT_EQ(w.quNapake.recordCount(), 1);
    EXPECT_EQ(w.quNapake.field(QStringLiteral("STEVILKA")).asString(), QStringLiteral("2"));
    EXPECT_TRUE(w.laStat->text().isEmpty());

    // Copies the text of the error query to the clipboard unchanged.
    w.spCaptureClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w.quNapake.sqlText());
}

TEST_F(TfmDisRefTest, EnablingFailsOnTheOrphanAndSucceedsWithoutIt) {
    // With a current owner the window starts on the connected user's keys.
    main->currOwner = QStringLiteral("PLOM");
    auto& w = open();
    // edUser shows the current owner, and the list holds only that owner's keys, so DIRERU's key
    // is absent.
    EXPECT_EQ(w.edUser->text(), QStringLiteral("PLOM"));
    ASSERT_EQ(listedKeys(), QStringList{QStringLiteral("FK_DOBAVNICE_PARTNERJI")});
    // The enable fails on the demo's orphan delivery. Oracle reports ORA-02298, parent keys not
    // found, and that message is answered with Ok.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-02298"));
    w.btEnableClick();
    settle();
    // After the failure the key is still disabled and still listed.
    EXPECT_EQ(listedKeys(), QStringList{QStringLiteral("FK_DOBAVNICE_PARTNERJI")});

    // Removing delivery 2, the orphan, lets validation pass.
    dbaExecute(QStringLiteral("delete plom.dobavnice where stevilka = 2"));
    w.btEnableClick();
    settle();
    // A successful enable reads the list again, and no disabled key of PLOM is left.
    EXPECT_TRUE(listedKeys().isEmpty());
    // Checked in the dictionary, not only in the window.
    EXPECT_EQ(valueOf(QStringLiteral("select status from all_constraints where constraint_name = 'FK_DOBAVNICE_PARTNERJI'")),
              QStringLiteral("ENABLED"));

    // Without a key there is no query, and "&Errors" runs nothing.
    EXPECT_TRUE(w.quNapake.sqlText().isEmpty());
    // With no key, quNapake has no text, so the click starts nothing: the window is idle at once
    // and the grid stays hidden.
    w.btNapakeClick();
    EXPECT_TRUE(w.idle());
    EXPECT_TRUE(w.dbgNapake->isHidden());
}

TEST_F(TfmDisRefTest, KeysOfSeveralColumnsTestEveryColumn) {
    // A five-column primary key on the parent. The child's rows are (1,1,1,1,1), which has a
    // parent, (1,1,1,1,2), which has none, and (1,null,1,1,2).
    dbaExecute(QStringLiteral("create table plom.parent (x number, y number, z number, v number, w number, "
                           "constraint pk_parent primary key (x, y, z, v, w))"));
    dbaExecute(QStringLiteral("create table plom.child (a number, b number, c number, d number, e number)"));
    dbaExecute(QStringLiteral("insert into plom.parent values (1, 1, 1, 1, 1)"));
    dbaExecute(QStringLiteral("insert into plom.child values (1, 1, 1, 1, 1)"));
    dbaExecute(QStringLiteral("insert into plom.child values (1, 1, 1, 1, 2)"));
    dbaExecute(QStringLiteral("insert into plom.child values (1, null, 1, 1, 2)"));
    // The key is created disabled, so the rows already in CHILD are not validated.
    dbaExecute(QStringLiteral("alter table plom.child add constraint fk_child foreign key (a, b, c, d, e) "
                           "references plom.parent (x, y, z, v, w) disable"));
    main->currOwner = QStringLiteral("PLOM");
    auto& w = open();
    EXPECT_EQ(w.edUser->text(), QStringLiteral("PLOM"));
    select(QStringLiteral("FK_CHILD"));
    EXPECT_EQ(w.laKolone->text(), QStringLiteral(" A B C D E "));
    // Child and parent columns are paired by position in one subquery: A with X, B with Y, up to E
    // with W.
    EXPECT_TRUE(w.quNapake.sqlText().contains(
        QStringLiteral(R"("X"=tbl."A" and "Y"=tbl."B" and "Z"=tbl."C" and "V"=tbl."D" and "W"=tbl."E")")));
    readErrors();
    // Oracle checks no row with a NULL in the key: only the row with E = 2 and a value everywhere.
    ASSERT_EQ(w.quNapake.recordCount(), 1);
    // B = 1 tells the orphan (1,1,1,1,2) apart from the row whose B is null.
    EXPECT_EQ(w.quNapake.field(QStringLiteral("B")).asString(), QStringLiteral("1"));
}

// A key between tables named with blanks, a quote, SQL words and mixed case: its orphans are
// found in exactly that table, and enabling acts on exactly that key.
TEST_F(TfmDisRefTest, TablesWithCraftedNamesAreReadAndEnabledAsThemselves) {
    // Quoted names keep their blanks, quote, case and comment marker as part of the name.
    dbaExecute(QStringLiteral(R"(create table plom."Zz mixed" ("Id x" number, constraint "Pk zz" primary key ("Id x")))"));
    dbaExecute(QStringLiteral(R"(create table plom."PARTNERJI DELETE --" ("O'ref" number))"));
    dbaExecute(QStringLiteral(R"(insert into plom."Zz mixed" values (1))"));
    dbaExecute(QStringLiteral(R"(insert into plom."PARTNERJI DELETE --" values (1))"));
    dbaExecute(QStringLiteral(R"(insert into plom."PARTNERJI DELETE --" values (7))"));
    dbaExecute(QStringLiteral(R"(alter table plom."PARTNERJI DELETE --" add constraint "Fk o'x" foreign key ("O'ref") )"
                              R"(references plom."Zz mixed" ("Id x") disable)"));
    main->currOwner = QStringLiteral("PLOM");
    auto& w = open();
    // The key is looked up by its name as stored, in mixed case and with its quote.
    select(QStringLiteral("Fk o'x"));
    readErrors();
    ASSERT_EQ(w.quNapake.recordCount(), 1);
    // Only row 7 has no parent; the field is read under the column's own name.
    EXPECT_EQ(w.quNapake.field(QStringLiteral("O'ref")).asString(), QStringLiteral("7"));

    dbaExecute(QStringLiteral(R"(delete plom."PARTNERJI DELETE --" where "O'ref" = 7)"));
    w.btEnableClick();
    settle();
    // The quote is doubled inside this SQL literal.
    EXPECT_EQ(valueOf(QStringLiteral("select status from all_constraints where constraint_name = 'Fk o''x'")),
              QStringLiteral("ENABLED"));
    // Enabling touched only the selected key, so the demo's other disabled key stays disabled.
    EXPECT_EQ(valueOf(QStringLiteral("select status from all_constraints where constraint_name = 'FK_DOBAVNICE_PARTNERJI'")),
              QStringLiteral("DISABLED"));
}

TEST_F(TfmDisRefTest, RefusesAnOwnerWithAQuote) {
    auto& w = open();
    // A snapshot of the list before the refused refresh.
    const QStringList before = listedKeys();
    ASSERT_FALSE(before.isEmpty());
    w.edUser->setText(QStringLiteral("PL'OM"));
    // The owner is checked before any query, and its refusal message is answered Ok.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("User: a name is a letter"));
    w.btRefrNapClick();
    settle();
    EXPECT_EQ(listedKeys(), before) << "the list stays as it was";
}

} // namespace

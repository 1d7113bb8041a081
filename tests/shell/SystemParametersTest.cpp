// Tests of the system parameters editor: the value checks, the post on the input page, new definitions and the copy to a partner.
#include "TfmMainFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/Query.h"
#include "shell/SystemParameters.h"
#include "shell/TfmSistemskiParametri.h"
#include "ui/DataComboBox.h"
#include "ui/DataMemo.h"
#include "ui/DataSetLineEdit.h"
#include "ui/TThemedDBGrid.h"

#include <QLineEdit>

using platform::DialogResult;
using shell::SystemParameters;
using shell::TfmSistemskiParametri;
using Button = ui::DataSetNavigator::Button;

namespace {

// valueRefusals returns every message a value earns, type check first and then the check against
// the comma-separated allowed list, so "12a" as N with "1,2" gets both messages. An empty value
// gets none, even with a list or as a date. A date must be a real day written day.month.year, so
// 31.02.2011 and year-first text are refused.
TEST(SystemParametersRules, ValueChecks) {
    const QString notType = QStringLiteral("Vrednost:  '12a'   ni tipa N!");
    const QString notInSet = QStringLiteral("  ni v definiranih vrednostih!");
    struct Case {
        const char* value;
        const char* type;
        const char* allowed;
        QStringList refusals;
    };
    const std::vector<Case> cases{
        {"12", "N", "", {}},
        {"12a", "N", "", {notType}},
        {"12a", "N", "1,2", {notType, QStringLiteral("Vrednost:  '12a'") + notInSet}},
        {"b", "C", "a,b,c", {}},
        {"ab", "C", "a,b,c", {QStringLiteral("Vrednost:  'ab'") + notInSet}},
        {"", "N", "a,b,c", {}},
        {"", "D", "", {}},
        {"1.1.2011", "D", "", {}},
        {"31.02.2011", "D", "", {QStringLiteral("Vrednost:  '31.02.2011'   ni tipa D!")}},
        {"2011-01-01", "D", "", {QStringLiteral("Vrednost:  '2011-01-01'   ni tipa D!")}},
        {"whatever 12", "C", "", {}},
    };
    // EXPECT_EQ does not stop the loop, so every case is checked, and the streamed text names the
    // value, type and list of each case that fails.
    for (const Case& c : cases)
        EXPECT_EQ(SystemParameters::valueRefusals(QString::fromUtf8(c.value), QString::fromLatin1(c.type),
                                                  QString::fromLatin1(c.allowed)),
                  c.refusals)
            << c.value << " as " << c.type << " in " << c.allowed;

    // Dates follow the program's short date pattern.
    const platform::DateTimeFormat isoDates(QStringLiteral("yyyy-mm-dd"), QStringLiteral("hh:nn:ss"));
    // Given a format whose short date is year-month-day, the year-first text refused above is
    // accepted, so the date check follows the pattern it is handed rather than one fixed shape.
    EXPECT_TRUE(SystemParameters::valueRefusals(QStringLiteral("2011-01-01"), QStringLiteral("D"), {}, isoDates).isEmpty());
}

// Entry text "1M" sets the first and fourth flags, and a plain number sets the first three. That
// is the pattern the editor shows for the one date definition: first value box and memo shown,
// second and third hidden. An empty text gives a default ValueFields, and typeLetter reduces the
// type combo's text to its leading letter.
TEST(SystemParametersRules, ValueFieldsAndTypeLetters) {
    EXPECT_EQ(SystemParameters::valueFields(QStringLiteral("1M")), (SystemParameters::ValueFields{true, false, false, true}));
    EXPECT_EQ(SystemParameters::valueFields(QStringLiteral("123")), (SystemParameters::ValueFields{true, true, true, false}));
    EXPECT_EQ(SystemParameters::valueFields(QString()), SystemParameters::ValueFields{});
    EXPECT_EQ(SystemParameters::typeLetter(QStringLiteral("N - numerično")), "N");
}

// Each test starts on a seeded database with the main window logged on as PLOM; the editor is made
// only by open().
class SystemParametersTest : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        // The database is created and seeded here, before the main window logs on to it.
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    }

    void TearDown() override {
        // The editor is built on the main window, so it must go before the fixture's TearDown
        // resets main and the database.
        window.reset();
        TfmMainFixture::TearDown();
    }

    // The settle after construction waits for the window's first reads, so the caller sees the
    // rows as soon as open returns.
    TfmSistemskiParametri& open() {
        window = std::make_unique<TfmSistemskiParametri>(*main);
        settle();
        return *window;
    }

    // The window's reads and copies end on its session queue; the test goes on with what they showed.
    void settle() { EXPECT_TRUE(uitest::waitUntil([this] { return window->sessionWorkIdle(); }, 60000)); }

    // Runs on the main window's own session and does not commit, so the work stays pending in that
    // session's transaction.
    void execute(const QString& statement) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(statement);
        query.execute();
    }

    // PARAM_IME -> "TIP|NABOR|VNOS|VRED1" of a partner's rows, read on a session of its own, so
    // only what was committed shows.
    std::map<QString, QString> committedRows(const QString& partner) {
        // A session of its own sees only committed rows, not work still pending on the main
        // session.
        auto session = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dbaccess::Query query(*session);
        query.setSqlText(QStringLiteral("select * from orvi_util.sistemski_parametri where param_partner='") + partner
                         + QStringLiteral("'"));
        query.execute();
        std::map<QString, QString> rows;
        for (; !query.eof(); query.next()) {
            QStringList values;
            // The column order gives each map value its shape, e.g. "N||1|2": type N, empty set,
            // entry 1, first value 2.
            for (const char* column : {"PARAM_TIP", "PARAM_NABOR", "PARAM_VNOS_VREDNOSTI", "PARAM_VRED1"})
                values << query.field(QString::fromLatin1(column)).asString();
            rows[query.field(QStringLiteral("PARAM_IME")).asString()] = values.join(u'|');
        }
        return rows;
    }

    // Selects the input page's row of `name`.
    void selectRow(TfmSistemskiParametri& editor, const QString& name) {
        // Rows are matched by PARAM_IME through the input grid's model. ASSERT_TRUE and FAIL end
        // only this helper; the test goes on with the failure recorded.
        for (int row = 0; row < editor.quSisPar.recordCount(); ++row) {
            if (editor.DBGrid2->dataModel()->field(row, QStringLiteral("PARAM_IME")).asString() == name) {
                ASSERT_TRUE(editor.DBGrid2->dataModel()->setCurrentRow(row));
                return;
            }
        }
        FAIL() << "no row " << name.toStdString();
    }

    // Stays null until open(); settle reads it, so settle is only meaningful after open.
    std::unique_ptr<TfmSistemskiParametri> window;
};

// Both grids show quSisPar, which holds three definitions on opening. Filtering by name leaves the
// one date row, whose entry text shows the first value box and the memo. Refreshing for a partner
// shows that partner's two rows, and the memo is hidden for them.
TEST_F(SystemParametersTest, OpensOnTheDefinitionsAndShowsTheValueFieldsTheRowUses) {
    TfmSistemskiParametri& editor = open();
    EXPECT_EQ(editor.windowTitle(), "fmSistemskiParametri");
    EXPECT_EQ(editor.pcSisPar->currentWidget(), editor.tabVnos);
    EXPECT_EQ(editor.quSisPar.recordCount(), 3);
    EXPECT_EQ(editor.DBGrid1->dataModel()->rowCount(), 3) << "both pages show the one data set";

    // btOsveziClick rereads with the name filter, and settle waits for that read to finish.
    editor.edParam->setText(QStringLiteral("ZAC"));
    editor.btOsveziClick();
    settle();
    ASSERT_EQ(editor.quSisPar.recordCount(), 1);
    EXPECT_EQ(editor.dbeParTip->currentText(), "D - datumsko");
    EXPECT_EQ(editor.DBComboBox1->currentText(), "D - datumsko");
    EXPECT_FALSE(editor.dbeParVred1->isHidden());
    EXPECT_TRUE(editor.dbeParVred2->isHidden());
    EXPECT_TRUE(editor.dbeParVred3->isHidden());
    EXPECT_FALSE(editor.DBEParMemo->isHidden());

    editor.edPartner->setText(QStringLiteral("KALV"));
    editor.btVnosOsveziClick();
    settle();
    EXPECT_EQ(editor.quSisPar.recordCount(), 2);
    EXPECT_EQ(editor.DBGrid1->dataModel()->rowCount(), 2);
    EXPECT_TRUE(editor.DBEParMemo->isHidden());
}

// A refused post keeps the record in Edit with the typed text and commits nothing. The transaction
// opened by the earlier insert survives the refusal. The corrected value then posts, the set
// returns to Browse and the new value is committed.
TEST_F(SystemParametersTest, RefusedValueStopsOnlyThatPost) {
    // This insert opens a transaction on the main session before the editor does anything, so the
    // refusal can be checked against it.
    execute(QStringLiteral("insert into orvi_util.sorvanesys (syssprem, sysvred) values ('DRUGO', 'x')"));
    ASSERT_TRUE(main->osOracle.inTransaction());
    TfmSistemskiParametri& editor = open();
    editor.edPartner->setText(QStringLiteral("KALV"));
    editor.btVnosOsveziClick();
    settle();
    selectRow(editor, QStringLiteral("STEVILO_DECIMALK"));

    // The value goes into both the record and its edit box, as typing would leave them.
    ASSERT_TRUE(editor.DBGrid2->dataModel()->setFieldText(QStringLiteral("PARAM_VRED1"), QStringLiteral("3x")));
    editor.dbeParVred1->setText(QStringLiteral("3x"));
    // The refusal must come as a message box answered Ok; any message not scripted here fails the
    // test through the fixture's dialogs.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("'3x'   ni tipa N!"));
    editor.DBNVnos->click(Button::Post);
    EXPECT_EQ(editor.quSisPar.state(), dbaccess::DataSetState::Edit) << "the typed value stays";
    EXPECT_EQ(editor.quSisPar.field(QStringLiteral("PARAM_VRED1")).asString(), "3x");
    // The committed row still holds 2.
    EXPECT_EQ(committedRows(QStringLiteral("KALV"))[QStringLiteral("STEVILO_DECIMALK")], "N||1|2");
    EXPECT_TRUE(main->osOracle.inTransaction()) << "the session's other work is not rolled back";

    editor.dbeParVred1->setText(QStringLiteral("4"));
    ASSERT_TRUE(editor.DBGrid2->dataModel()->setFieldText(QStringLiteral("PARAM_VRED1"), QStringLiteral("4")));
    editor.DBNVnos->click(Button::Post);
    ASSERT_TRUE(uitest::written(*editor.DBGrid2->dataModel()));
    EXPECT_EQ(editor.quSisPar.state(), dbaccess::DataSetState::Browse);
    EXPECT_EQ(committedRows(QStringLiteral("KALV"))[QStringLiteral("STEVILO_DECIMALK")], "N||1|4");
}

// Leaving the field shows the refusal and uses the one scripted answer. The post right after
// refuses without a second message, since none is scripted. A later post shows the message again.
TEST_F(SystemParametersTest, ARefusalShownOnLeavingTheFieldIsNotRepeatedByThePost) {
    TfmSistemskiParametri& editor = open();
    editor.edPartner->setText(QStringLiteral("KALV"));
    editor.btVnosOsveziClick();
    settle();
    selectRow(editor, QStringLiteral("STEVILO_DECIMALK"));
    ASSERT_TRUE(editor.DBGrid2->dataModel()->setFieldText(QStringLiteral("PARAM_VRED1"), QStringLiteral("3x")));
    editor.dbeParVred1->setText(QStringLiteral("3x"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("'3x'   ni tipa N!"));
    emit editor.dbeParVred1->editingFinished();   // the field is left for the navigator's Post
    editor.DBNVnos->click(Button::Post);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(editor.quSisPar.state(), dbaccess::DataSetState::Edit) << "the post is still refused";

    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("'3x'   ni tipa N!"));
    editor.DBNVnos->click(Button::Post);
    EXPECT_EQ(dialogs.pendingAnswers(), 0) << "a second try says it again";
}

// Insert on the definitions page presets partner SETUP, user SOR and 1.1.2011 as date. Choosing
// the combo's second entry stores type N, and posting commits the row under SETUP.
TEST_F(SystemParametersTest, NewDefinitionGetsItsDefaults) {
    TfmSistemskiParametri& editor = open();
    editor.pcSisPar->setCurrentWidget(editor.tabDefinicija);
    editor.dbnSisPar->click(Button::Insert);
    ASSERT_EQ(editor.quSisPar.state(), dbaccess::DataSetState::Insert);
    EXPECT_EQ(editor.quSisPar.field(QStringLiteral("PARAM_PARTNER")).asString(), "SETUP");
    EXPECT_EQ(editor.quSisPar.field(QStringLiteral("USER_IPL")).asString(), "SOR");
    EXPECT_EQ(editor.quSisPar.field(QStringLiteral("DATUMIPL")).value().toDateTime().date(), QDate(2011, 1, 1));

    editor.DBGrid1->dataModel()->setFieldText(QStringLiteral("PARAM_IME"), QStringLiteral("NOV"));
    editor.dbeParTip->choose(1);
    editor.DBGrid1->dataModel()->setFieldText(QStringLiteral("PARAM_VNOS_VREDNOSTI"), QStringLiteral("12"));
    editor.dbnSisPar->click(Button::Post);
    ASSERT_TRUE(uitest::written(*editor.DBGrid1->dataModel()));
    EXPECT_EQ(committedRows(QStringLiteral("SETUP"))[QStringLiteral("NOV")], "N||12|") << "the type is stored as its letter";
}

// Before the copy, KALV's STEVILO_DECIMALK gets a C type with set x, and KALV gets an extra row
// STARI. The commit lets the editor's copy and committedRows' own session see these rows.
TEST_F(SystemParametersTest, CopyBringsThePartnerInLineWithTheDefinitions) {
    execute(QStringLiteral("update orvi_util.sistemski_parametri set param_tip='C', param_nabor='x' "
                           "where param_partner='KALV' and param_ime='STEVILO_DECIMALK'"));
    execute(QStringLiteral("insert into orvi_util.sistemski_parametri (param_partner, param_ime, param_tip, param_vred1) "
                           "values ('KALV', 'STARI', 'C', 'ostane')"));
    main->osOracle.commit();
    TfmSistemskiParametri& editor = open();
    editor.edPartner->setText(QStringLiteral("KALV"));
    editor.btNovPartnerClick();
    settle();

    const std::map<QString, QString> expected{
        {QStringLiteral("KONTROLA_ZALOGE"), QStringLiteral("C|DA,NE|1|DA")},   // identical: untouched
        {QStringLiteral("STEVILO_DECIMALK"), QStringLiteral("N||1|2")},        // definition taken, value kept
        {QStringLiteral("ZACETEK_LETA"), QStringLiteral("D||1M|")},            // missing: inserted
        {QStringLiteral("STARI"), QStringLiteral("C|||ostane")},               // no definition: left alone
    };
    EXPECT_EQ(committedRows(QStringLiteral("KALV")), expected);
    // The copy ends its own transaction.
    EXPECT_FALSE(main->osOracle.inTransaction());
    EXPECT_EQ(editor.quSisPar.recordCount(), 4) << "the input page shows the partner's rows";

    // A new partner gets every definition.
    editor.edPartner->setText(QStringLiteral("NOVI"));
    editor.btNovPartnerClick();
    settle();
    // NOVI had no rows, so it gets one per definition: the three seen on opening.
    EXPECT_EQ(committedRows(QStringLiteral("NOVI")).size(), 3u);
}

// With the partner text empty, the copy shows a message and leaves no transaction open. A partner
// code too long for its column raises a database error shown as a message containing "ORA-", and
// again nothing stays pending.
TEST_F(SystemParametersTest, CopyRefusesAnEmptyPartnerAndReportsAFailure) {
    TfmSistemskiParametri& editor = open();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Vpišite partnerja!"));
    editor.btNovPartnerClick();
    settle();
    EXPECT_FALSE(main->osOracle.inTransaction());

    // A partner code longer than the column fails at its first row; nothing stays pending.
    editor.edPartner->setText(QStringLiteral("PARTNER_Z_PREDOLGO_KODO"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-"));
    editor.btNovPartnerClick();
    settle();
    EXPECT_FALSE(main->osOracle.inTransaction());
}

} // namespace

// The errors window driven headless: listings, compiling with "Cancel", dropping, searching and the errors page.
#include "InvalidObjectsFixture.h"
#include "../ui/UiTestSupport.h"

#include "deployment/SourceForEditor.h"
#include "deployment/TfmErrors.h"
#include "platform/TextFile.h"
#include "ui/DataSetModel.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/PlSqlEditorHandOff.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using deployment::TfmErrors;

// Does what a user watching the window does when "Cancel" appears.
class OnShow : public QObject {
public:
    // Runs act each time the watched widget gets a Show event and counts the calls.
    explicit OnShow(std::function<void()> act) : act_(std::move(act)) {}
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shown;
            act_();
        }
        // Returning false lets the Show event go on to the widget.
        return false;
    }

private:
    std::function<void()> act_;
};

class TfmErrorsTest : public InvalidObjectsFixture {
protected:
    void TearDown() override {
        if (errors)
            delete errors.data();
        InvalidObjectsFixture::TearDown();
    }

    // currOwner is set before construction because the window lists that owner's objects when
    // shown. settle waits for that first listing.
    TfmErrors& open() {
        main->currOwner = QStringLiteral("PLOM");
        errors = new TfmErrors(*main);
        errors->show();
        settle(*errors);
        return *errors;
    }

    // The window's reads end on the session queue; the test goes on with what they showed.
    static void settle(TfmErrors& w) {
        // Both waits are needed: the window can be idle while its reads are still queued on the
        // session.
        EXPECT_TRUE(uitest::waitUntil([&w] { return w.idle() && w.sessionWorkIdle(); }));
    }

    // Same condition as settle, but returns the result so a test can ASSERT on the end of a
    // compile pass.
    static bool waitForPass(TfmErrors& w) {
        return uitest::waitUntil([&w] { return w.idle() && w.sessionWorkIdle(); });
    }

    static QStringList listedNames(TfmErrors& w) {
        QStringList names;
        // Fetches every row first, so the loop reads the whole listing.
        w.quInvalid.fetchAll();
        for (int row = 0; row < w.quInvalid.recordCount(); ++row)
            names << w.quInvalid.field(row, w.quInvalid.fieldIndex(QStringLiteral("OBJECT_NAME"))).asString();
        return names;
    }

    // type tells apart the two KV_PKG rows, the package and its body. Setting the grid's current
    // row is what makes an object the target of a command.
    static void selectRow(TfmErrors& w, const QString& name, const QString& type = {}) {
        w.quInvalid.fetchAll();
        for (int row = 0; row < w.quInvalid.recordCount(); ++row) {
            const deployment::ObjectRef object = deployment::InvalidObjects::objectAt(w.quInvalid, row);
            if (object.name == name && (type.isEmpty() || object.type == type)) {
                w.DBGrid1->dataModel()->setCurrentRow(row);
                return;
            }
        }
        // A non-fatal failure, so the test goes on with the previous current row.
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }

    QPointer<TfmErrors> errors;
};

TEST_F(TfmErrorsTest, OpensOnTheInvalidObjectsOfTheCurrentOwner) {
    createInvalidSchema();
    TfmErrors& w = open();
    EXPECT_EQ(w.edOwner->text(), QStringLiteral("PLOM"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("INVALID OBJECTS"));
    EXPECT_EQ(w.currAction, QStringLiteral("INVALID"));
    EXPECT_TRUE(w.tbCompile->isEnabled());
    EXPECT_EQ(w.PCMain->currentWidget(), w.tabInvalid);
    EXPECT_TRUE(w.gbOrder->isHidden());
    EXPECT_TRUE(w.btDropObject->isHidden());
    EXPECT_FALSE(w.btRefresh->isHidden());
    // KV_PKG appears twice, once for the package and once for its body.
    EXPECT_EQ(listedNames(w), (QStringList{"GETSEQUENCE", "KV_PKG", "KV_PKG", "KV_F", "KV_P", "KV_TR", "KV_V"}));
    EXPECT_TRUE(w.cbPrekini->isHidden());
}

TEST_F(TfmErrorsTest, RecompileAllMakesEveryObjectValidAndListsAgain) {
    createInvalidSchema();
    TfmErrors& w = open();
    int passes = 0;
    // passEnded is counted to show that a click ends exactly one pass.
    QObject::connect(&w, &TfmErrors::passEnded, [&passes] { ++passes; });
    w.tbCompileAllClick();
    // Right after the click the pass is still running and the listing commands are disabled.
    EXPECT_FALSE(w.idle());
    EXPECT_FALSE(w.tbInvalid->isEnabled()) << "the commands wait for the pass";
    ASSERT_TRUE(waitForPass(w));
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(listedNames(w).isEmpty());
    EXPECT_TRUE(w.tbInvalid->isEnabled());
    EXPECT_EQ(status(QStringLiteral("KV_PKG"), QStringLiteral("PACKAGE BODY")), QStringLiteral("VALID"));
    EXPECT_EQ(status(QStringLiteral("KV_V"), QStringLiteral("VIEW")), QStringLiteral("VALID"));

    // With nothing listed, a pass only lists again.
    w.tbCompileAllClick();
    ASSERT_TRUE(waitForPass(w));
    EXPECT_EQ(passes, 2);
}

TEST_F(TfmErrorsTest, BodyThatStaysInvalidShowsCancelAndACheckStopsThePassBeforeTheNextObject) {
    // createInvalidSchema(true) leaves the package body invalid after compiling. The box is
    // checked before the pass to show that the pass clears it first.
    createInvalidSchema(true);
    TfmErrors& w = open();
    w.cbPrekini->setChecked(true);   // a check left from before does not count
    // The box is checked only when it appears. Traced: GETSEQUENCE and the package compile; the
    // body stays invalid and shows the box; the check stops the pass before KV_F, so the listing
    // keeps the body and everything after it.
    OnShow user([&w] { w.cbPrekini->setChecked(true); });
    w.cbPrekini->installEventFilter(&user);
    w.tbCompileAllClick();
    ASSERT_TRUE(waitForPass(w));
    EXPECT_EQ(user.shown, 1);
    EXPECT_TRUE(w.lNapaka);
    EXPECT_EQ(status(QStringLiteral("GETSEQUENCE"), QStringLiteral("FUNCTION")), QStringLiteral("VALID"));
    EXPECT_EQ(status(QStringLiteral("KV_F"), QStringLiteral("FUNCTION")), QStringLiteral("INVALID"));
    // After the pass the box is hidden and unchecked again, ready for the next pass.
    EXPECT_TRUE(w.cbPrekini->isHidden());
    EXPECT_FALSE(w.cbPrekini->isChecked());
    EXPECT_EQ(listedNames(w), (QStringList{"KV_PKG", "KV_F", "KV_P", "KV_TR", "KV_V"}));
}

TEST_F(TfmErrorsTest, CancelUncheckedOnceGoesOnPastFurtherInvalidObjects) {
    createInvalidSchema(true);
    // KV_P is rewritten so it cannot compile either, giving two objects that stay invalid.
    dbaExecute(QStringLiteral("create or replace procedure plom.kv_p is begin select nosuch into x from plom.kv_t; end;"));
    TfmErrors& w = open();
    OnShow user([] {});
    w.cbPrekini->installEventFilter(&user);
    w.tbCompileAllClick();
    ASSERT_TRUE(waitForPass(w));
    // The box appears only once, at the body, even though KV_P also stays invalid later. With it
    // unchecked the pass runs to KV_V.
    EXPECT_EQ(user.shown, 1);
    EXPECT_EQ(status(QStringLiteral("KV_V"), QStringLiteral("VIEW")), QStringLiteral("VALID"));
    EXPECT_EQ(listedNames(w), (QStringList{"KV_PKG", "KV_P"}));
}

TEST_F(TfmErrorsTest, SameNamedInvalidObjectOfAnotherOwnerShowsNoCancel) {
    createInvalidSchema();
    // DIRERU gets an invalid KV_F of the same name. PLOM's KV_F still compiles without showing the
    // box, so the check looks at this owner's object only.
    dbaExecute(QStringLiteral("create or replace function direru.kv_f return number is begin return nosuch; end;"));
    TfmErrors& w = open();
    OnShow user([] {});
    w.cbPrekini->installEventFilter(&user);
    w.tbCompileAllClick();
    ASSERT_TRUE(waitForPass(w));
    EXPECT_EQ(user.shown, 0);
    EXPECT_FALSE(w.lNapaka);
    EXPECT_TRUE(listedNames(w).isEmpty());
}

TEST_F(TfmErrorsTest, CompileCompilesTheCurrentObjectOnly) {
    createInvalidSchema();
    TfmErrors& w = open();
    selectRow(w, QStringLiteral("KV_P"));
    w.tbCompileClick();
    ASSERT_TRUE(waitForPass(w));
    EXPECT_FALSE(w.lNapaka);
    EXPECT_EQ(status(QStringLiteral("KV_P"), QStringLiteral("PROCEDURE")), QStringLiteral("VALID"));
    EXPECT_EQ(status(QStringLiteral("KV_F"), QStringLiteral("FUNCTION")), QStringLiteral("INVALID"));
    EXPECT_TRUE(w.tbCompile->isEnabled());

    // Breaking the body and listing again makes the body selectable. Compiling it alone sets
    // lNapaka, but the box stays hidden.
    breakPackageBody();
    w.tbInvalidClick();
    settle(w);
    selectRow(w, QStringLiteral("KV_PKG"), QStringLiteral("PACKAGE BODY"));
    w.tbCompileClick();
    ASSERT_TRUE(waitForPass(w));
    EXPECT_TRUE(w.lNapaka);
    EXPECT_TRUE(w.cbPrekini->isHidden()) << "Cancel belongs to Recompile All";
}

TEST_F(TfmErrorsTest, EditSourceOpensTheObjectsTextInAPlSqlEditor) {
    createInvalidSchema();
    QStringList opened;
    // The editor hook records each path it is given and opens nothing. compile must be false so
    // that the text is only opened.
    main->openPlSqlEditor = [&opened](const QString& path, bool compile) -> workspace::OpenedEditor* {
        EXPECT_FALSE(compile) << "the user compiles when the text is right";
        opened << path;
        return nullptr;
    };
    TfmErrors& w = open();
    selectRow(w, QStringLiteral("KV_P"));
    w.tbSourceClick();
    ASSERT_TRUE(uitest::waitUntil([&opened] { return !opened.isEmpty(); }));
    const auto text = platform::TextFile::readText(opened.first());
    ASSERT_TRUE(text.has_value());
    // The text is qualified DDL ending in a "/" line with CRLF line ends. Each file is removed
    // after it is checked.
    EXPECT_TRUE(text->text.startsWith(QStringLiteral("CREATE OR REPLACE "))) << text->text.toStdString();
    EXPECT_TRUE(text->text.contains(QStringLiteral("select count(*) into n from"), Qt::CaseInsensitive));
    EXPECT_TRUE(text->text.endsWith(QStringLiteral("\r\n/\r\n"))) << "a block the editor compiles";
    QFile::remove(opened.first());

    // A view's text comes from its query.
    selectRow(w, QStringLiteral("KV_V"));
    w.tbSourceClick();
    ASSERT_TRUE(uitest::waitUntil([&opened] { return opened.size() == 2; }));
    const auto view = platform::TextFile::readText(opened.last());
    ASSERT_TRUE(view.has_value());
    EXPECT_TRUE(view->text.startsWith(QStringLiteral("CREATE OR REPLACE VIEW \"PLOM\".KV_V AS "))) << view->text.toStdString();
    QFile::remove(opened.last());
    // No queued dialog answer is left over, so opening the source asked nothing.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// qualified quotes the owner and puts it before an unqualified name, keeping the name's own case
// and quotes. An already qualified name is left as it is, and the trigger's "on kv_t" is
// untouched.
TEST(SourceForEditor, PutsTheOwnerBeforeAnUnqualifiedName) {
    const deployment::ObjectRef object{QStringLiteral("PLOM"), QStringLiteral("KV_P"), QStringLiteral("PROCEDURE")};
    struct Case {
        const char* ddl;
        const char* expected;
    } cases[] = {
        {"CREATE OR REPLACE procedure kv_p is begin null; end;", "CREATE OR REPLACE procedure \"PLOM\".kv_p is begin null; end;"},
        {"CREATE OR REPLACE PACKAGE BODY \"KV_PKG\" AS", "CREATE OR REPLACE PACKAGE BODY \"PLOM\".\"KV_PKG\" AS"},
        {"CREATE OR REPLACE procedure plom.kv_p is", "CREATE OR REPLACE procedure plom.kv_p is"},
        {"CREATE OR REPLACE TRIGGER kv_tr before insert on kv_t", "CREATE OR REPLACE TRIGGER \"PLOM\".kv_tr before insert on kv_t"},
        {"CREATE OR REPLACE VIEW KV_V AS select 1 from dual", "CREATE OR REPLACE VIEW \"PLOM\".KV_V AS select 1 from dual"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deployment::SourceForEditor::qualified(QString::fromUtf8(c.ddl), object), QString::fromUtf8(c.expected))
            << c.ddl;
}

TEST_F(TfmErrorsTest, FailingCompileShowsTheServersMessageAndThePassGoesOn) {
    createInvalidSchema();
    TfmErrors& w = open();
    // KV_P is dropped after it was listed, so compiling it fails. The server's message, with
    // ORA-04043, is shown, and the pass still compiles KV_V.
    dbaExecute(QStringLiteral("drop procedure plom.kv_p"));   // dropped after it was listed
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-04043"));
    w.tbCompileAllClick();
    ASSERT_TRUE(waitForPass(w));
    EXPECT_EQ(status(QStringLiteral("KV_V"), QStringLiteral("VIEW")), QStringLiteral("VALID"));
    EXPECT_TRUE(listedNames(w).isEmpty());
}

TEST_F(TfmErrorsTest, ClosingIsRefusedWhileCompiling) {
    createInvalidSchema();
    TfmErrors& w = open();
    w.tbCompileAllClick();
    // The answer is queued for the refusal message the first close shows while the pass runs. Once
    // the pass has ended, close succeeds.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("still being compiled"));
    EXPECT_FALSE(w.close());
    ASSERT_TRUE(waitForPass(w));
    EXPECT_TRUE(w.close());
}

TEST_F(TfmErrorsTest, DropActsAtOnceAndTheRowStaysListed) {
    createInvalidSchema();
    TfmErrors& w = open();
    // tbSP switches to the full state listing: compiling is off and Drop is shown.
    w.tbSPClick();
    settle(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("OBJECTS STATE"));
    EXPECT_FALSE(w.tbCompile->isEnabled());
    EXPECT_FALSE(w.btDropObject->isHidden());
    const int rows = listedNames(w).size();
    selectRow(w, QStringLiteral("KV_P"));
    // Drop asks nothing first and reports with a message. The row count stays the same because the
    // listing is not reread.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("PLOM.KV_P PROCEDURE  DROPED"));
    w.btDropObjectClick();
    settle(w);
    EXPECT_EQ(status(QStringLiteral("KV_P"), QStringLiteral("PROCEDURE")), QStringLiteral("<none>"));
    EXPECT_EQ(listedNames(w).size(), rows);

    // Dropping the already dropped KV_P again gives the error message instead.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ERROR ON DROPPING PLOM.KV_P PROCEDURE"));
    w.btDropObjectClick();
    settle(w);
}

TEST_F(TfmErrorsTest, FullListingSearchesNamesAndNarrowsToTheInvalid) {
    createInvalidSchema();
    dbaExecute(QStringLiteral("create or replace procedure plom.kv_p_valid is begin null; end;"));
    TfmErrors& w = open();
    w.tbSPClick();
    settle(w);
    // Searching by object name "KV_P" matches KV_P, both KV_PKG rows and KV_P_VALID, in name
    // order. cbInvalid then drops the valid KV_P_VALID.
    w.rbObject->setChecked(true);
    w.edSearch->setText(QStringLiteral("KV_P"));
    w.btRefreshClick();
    settle(w);
    EXPECT_EQ(listedNames(w), (QStringList{"KV_P", "KV_PKG", "KV_PKG", "KV_P_VALID"}));
    w.cbInvalid->setChecked(true);
    w.btRefreshClick();
    settle(w);
    EXPECT_EQ(listedNames(w), (QStringList{"KV_P", "KV_PKG", "KV_PKG"}));
    // Another order keeps the search.
    w.rbType->setChecked(true);
    w.rbTypeClick();
    settle(w);
    EXPECT_EQ(listedNames(w), (QStringList{"KV_PKG", "KV_PKG", "KV_P"}));
}

TEST_F(TfmErrorsTest, ErrorsPageShowsTheOwnersCompileErrorsWithTheCurrentText) {
    createInvalidSchema(true);
    dbaExecute(QStringLiteral("create or replace procedure plom.kv_bad is begin nosuch_call; end;"));
    TfmErrors& w = open();
    w.tbErrorsClick();
    settle(w);
    EXPECT_EQ(w.PCMain->currentWidget(), w.tabErrors);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ERRORS"));
    // The errors page hides the right panel and disables Compile.
    EXPECT_TRUE(w.paDesno->isHidden());
    EXPECT_FALSE(w.tbCompile->isEnabled());
    w.quErrors.fetchAll();
    // The broken package body's error and the procedure's, each shown whole when its row is chosen.
    QStringList errors;
    for (int row = 0; row < w.DBGrid2->dataModel()->rowCount(); ++row)
        errors << w.quErrors.field(row, w.quErrors.fieldIndex(QStringLiteral("NAME"))).asString() + u'|' +
                      w.quErrors.field(row, w.quErrors.fieldIndex(QStringLiteral("LINE"))).asString() + u'|' +
                      w.quErrors.field(row, w.quErrors.fieldIndex(QStringLiteral("TEXT"))).asString();
    const QStringList texts{QStringLiteral("PL/SQL: Statement ignored"),
                            QStringLiteral("PLS-00201: identifier 'NOSUCH_CALL' must be declared"),
                            QStringLiteral("PL/SQL: SQL Statement ignored"),
                            QStringLiteral("PL/SQL: ORA-00904: \"NOSUCH\": invalid identifier")};
    EXPECT_EQ(errors, (QStringList{"KV_BAD|1|" + texts[0], "KV_BAD|1|" + texts[1], "KV_PKG|1|" + texts[2], "KV_PKG|1|" + texts[3]}));
    for (int row = 0; row < texts.size(); ++row) {
        w.DBGrid2->dataModel()->setCurrentRow(row);
        EXPECT_EQ(w.meText->toPlainText(), texts[row]) << row;
    }

    w.tbInvalidClick();

    settle(w);
    // Going back to the invalid listing shows the right panel again.
    EXPECT_FALSE(w.paDesno->isHidden()) << "the invalid listing shows the panel partly";
}

TEST_F(TfmErrorsTest, SlovenianTexts) {
    main->currLanguage = QStringLiteral("SLO");
    TfmErrors& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("OBJEKTI Z NAPAKAMI"));
    EXPECT_EQ(w.nizDroped, QStringLiteral("BRISAN"));
    EXPECT_EQ(w.tbCompileAll->toolTip(), QStringLiteral("Prevedi vse objekte"));
    EXPECT_EQ(w.cbPrekini->text(), QStringLiteral("Prekini"));
    // The state listing has its own Slovenian title.
    w.tbSPClick();
    settle(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("OBJEKTI-STANJE,ZADNJI POPRAVKI"));
}

} // namespace

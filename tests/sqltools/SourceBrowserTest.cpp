// Tests of the PL/SQL source browser and the index utility: the tree and its filters, the first-line rule, the hand-over to the editor, and the index drops.
#include "../platform/QtPrinters.h"
#include "EditPLFixture.h"
#include "../ui/UiTestSupport.h"

#include "sqltools/CompilableSource.h"
#include "sqltools/IndexDrops.h"
#include "sqltools/SourceBrowser.h"
#include "sqltools/TfmSQLUtl.h"
#include "sqltools/TfmplSQLStru.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

using platform::DialogResult;
using sqltools::SourceBrowser;

namespace {

TEST(FirstLineRule, MakesTheFirstLineCreateTheObjectInItsOwnersSchema) {
    struct Case {
        QStringList lines;
        QStringList expected;
    };
    const QList<Case> cases{
        {{"procedure p(a number) is", "begin null; end;"}, {"CREATE OR REPLACE  PROCEDURE X.P(A NUMBER) IS", "begin null; end;"}},
        {{"PACKAGE K IS"}, {"CREATE OR REPLACE  PACKAGE X.K IS"}},
        {{"package body  k is"}, {"CREATE OR REPLACE  PACKAGE BODY  X.K IS"}},
        {{"PACKAGE BODYGUARD IS"}, {"CREATE OR REPLACE  PACKAGE X.BODYGUARD IS"}},
        {{"PACKAGE BODY", "  k is"}, {"CREATE OR REPLACE  PACKAGE BODY", "  X.k is"}},
        {{"FUNCTION", "", "f return number is"}, {"CREATE OR REPLACE  FUNCTION", "", "X.f return number is"}},
        {{"create or replace trigger x.t before insert on x.tab", "begin null; end;"},
         {"CREATE OR REPLACE TRIGGER X.T BEFORE INSERT ON X.TAB", "begin null; end;"}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sqltools::firstLineRule(c.lines, "X"), c.expected) << c.lines.join(u'|').toStdString();
}

TEST(TriggerText, NamesTheOwnersAndKeepsTheWhenClause) {
    EXPECT_EQ(sqltools::triggerText("A", "B", "trg before insert on tab for each row\n", "new.x > 0", "begin null; end;"),
              "CREATE OR REPLACE TRIGGER A.trg before insert on B.tab for each row\r\nWHEN (new.x > 0)\r\nbegin null; end;");
    EXPECT_EQ(sqltools::triggerText("A", "B", "c.trg after update of on_col ON d.tab\n", "", "begin null; end;"),
              "CREATE OR REPLACE TRIGGER c.trg after update of on_col ON d.tab\r\nbegin null; end;");
    EXPECT_EQ(sqltools::triggerText("A", "B", "trg before insert on tab for each row disable\n", "new.x > 0", "begin null; end;", true),
              "CREATE OR REPLACE TRIGGER A.trg before insert on B.tab for each row\r\nDISABLE\r\nWHEN (new.x > 0)\r\nbegin null; end;");
    EXPECT_EQ(sqltools::triggerText("A", "B", "trg before insert on tab DISABLE\n", "", "begin null; end;", false),
              "CREATE OR REPLACE TRIGGER A.trg before insert on B.tab\r\nbegin null; end;")
        << "an enabled trigger is created enabled";
}

TEST(IndexDrops, NamesQuotedAsTheDictionaryHoldsThem) {
    EXPECT_EQ(sqltools::IndexDrops::dropStatement("PLOM", "SU_A_IX"), "drop index \"PLOM\".\"SU_A_IX\"");
    EXPECT_EQ(sqltools::IndexDrops::dropStatement("PLOM", "Mixed ix"), "drop index \"PLOM\".\"Mixed ix\"");
    EXPECT_EQ(sqltools::IndexDrops::dropStatement("Pl om", "IX; drop table X"), "drop index \"Pl om\".\"IX; drop table X\"");
}

class SourceBrowserWindow : public EditPLFixture {
protected:
    void SetUp() override {
        EditPLFixture::SetUp();
        main->currOwner = QStringLiteral("PLOM");
        main->windowOpeners.add(QStringLiteral("fmEditPL"), [](workspace::Workspace& m, platform::Dialogs&) {
            return new sqltools::TfmEditPL(m);
        });
        dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    }

    void TearDown() override {
        for (QPointer<QWidget>& w : opened)
            delete w.data();
        dba.reset();
        EditPLFixture::TearDown();
    }

    void dbaRun(const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
    }

    QStringList dbaRows(const QString& sql) {
        dbaccess::DataSet rows(*dba);
        rows.setSqlText(sql);
        rows.setQueryAllRecords(true);
        rows.open();
        QStringList out;
        for (; !rows.isEmpty() && !rows.eof(); rows.next()) {
            QStringList cells;
            for (int i = 0; i < rows.fieldCount(); ++i)
                cells << rows.field(i).asString();
            out << cells.join(u'|');
        }
        return out;
    }

    static QStringList children(QTreeWidgetItem* top) {
        QStringList names;
        for (int i = 0; i < top->childCount(); ++i)
            names << top->child(i)->text(0);
        return names;
    }

    template <class W>
    W& track(W* w) {
        opened << QPointer<QWidget>(w);
        return *w;
    }

    std::unique_ptr<dbaccess::Session> dba;
    QList<QPointer<QWidget>> opened;
};

TEST_F(SourceBrowserWindow, TheTextFilterMatchesLineStartsAndLeavesTriggersOut) {
    for (const char* sql : {
             "create procedure sb_a is\n  -- uses SEQ inside\nbegin null; end;",
             "create procedure sb_b is\nseq_x number := 1;\nbegin null; end;",
             "create function sb_c return number is\nbegin return 1; end;",
             "create package sb_pk is\nprocedure m;\nend;",
             "create package body sb_pk is\nprocedure m is begin null; end;\nend;",
             "create table sb_t (x number)",
             "create trigger sb_trg before insert on sb_t for each row\nbegin null; end;"})
        execute(QString::fromLatin1(sql));
    struct Case {
        QString filter;
        QStringList expected;
    };
    const QStringList all{"FUNCTION SB_C", "PACKAGE SB_PK", "PACKAGE BODY SB_PK", "PROCEDURE SB_A", "PROCEDURE SB_B",
                          "TRIGGER SB_TRG"};
    const QList<Case> cases{{"", all}, {"%", all}, {"%SEQ", {"PROCEDURE SB_A", "PROCEDURE SB_B"}}, {"seq", {"PROCEDURE SB_B"}}};
    for (const Case& c : cases) {
        QStringList found;
        for (const auto& [type, name] : SourceBrowser::objects(main->osOracle, "PLOM", "SB", c.filter))
            found << type + u' ' + name;
        EXPECT_EQ(found, c.expected) << c.filter.toStdString();
    }

    auto& w = track(new sqltools::TfmplSQLStru(*main));
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    EXPECT_EQ(w.cbUpor->currentText(), "PLOM");
    EXPECT_GE(w.cbUpor->findText("SYSTEM"), 0) << "the owner list holds every user";
    w.edObjekt->setText("SB");
    w.edFilter->setText("%SEQ");
    w.btRefreshClick();
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    EXPECT_EQ(children(w.tnProc), QStringList({"SB_A", "SB_B"}));
    EXPECT_TRUE(children(w.tnTrigger).isEmpty());
    w.tvSQLClick(w.tnProc->child(1));
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    const QStringList source = w.meSource->textLines();
    ASSERT_EQ(source.size(), 3);
    EXPECT_EQ(source[0].toUpper(), "PROCEDURE SB_B IS");
    EXPECT_EQ(source.mid(1), QStringList({"seq_x number := 1;", "begin null; end;"}));
    EXPECT_TRUE(w.meSource->isVisible() || !w.isVisible());
    w.tvSQLClick(w.tnpack);
    EXPECT_TRUE(w.meSource->text().isEmpty()) << "a top node empties the viewer";
}

TEST_F(SourceBrowserWindow, AnotherOwnersProcedureAndTriggerComeBackValidInThatSchema) {
    dbaRun("create user sb_owner identified by sb_owner");
    dbaRun("create table sb_owner.sb_t (x number)");
    dbaRun("create procedure sb_owner.sb_proc(a number) is\nbegin\n  null;\nend;");
    dbaRun("create trigger sb_owner.sb_trg before insert on sb_owner.sb_t for each row when (new.x > 0)\n"
           "begin\n  :new.x := :new.x + 1;\nend;");
    dbaRun("create package sb_owner.sb_pk is\n  procedure m;\nend;");
    dbaRun("create package body sb_owner.sb_pk is\n  procedure m is begin null; end;\nend;");

    auto& w = track(new sqltools::TfmplSQLStru(*main));
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    w.cbUpor->setEditText("SB_OWNER");
    w.btRefreshClick();
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    ASSERT_EQ(children(w.tnTrigger), QStringList{"SB_TRG"});
    ASSERT_EQ(children(w.tnPackB), QStringList{"SB_PK"});

    const auto handOver = [&](QTreeWidgetItem* node) -> sqltools::TfmEditPL& {
        w.tvSQLClick(node);
        EXPECT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
        sqltools::TfmEditPL* editor = w.SpeedButton1Click();
        EXPECT_NE(editor, nullptr);
        track(editor);
        return *editor;
    };

    sqltools::TfmEditPL& trigger = handOver(w.tnTrigger->child(0));
    const QStringList text = trigger.mePLSQL->textLines();
    ASSERT_GE(text.size(), 3);
    EXPECT_EQ(text[0], "CREATE OR REPLACE TRIGGER SB_OWNER.SB_TRG BEFORE INSERT ON SB_OWNER.SB_T FOR EACH ROW");
    EXPECT_EQ(text[1], "WHEN (new.x > 0)");
    sqltools::TfmEditPL& body = handOver(w.tnPackB->child(0));
    EXPECT_EQ(body.mePLSQL->textLines().first(), "CREATE OR REPLACE  PACKAGE BODY SB_OWNER.SB_PK IS");
    sqltools::TfmEditPL& procedure = handOver(w.tnProc->child(0));
    EXPECT_EQ(procedure.mePLSQL->textLines().first(), "CREATE OR REPLACE  PROCEDURE SB_OWNER.SB_PROC(A NUMBER) IS");

    // Recompiled as PLOM, everything lands in SB_OWNER's schema, and the trigger keeps its condition.
    for (sqltools::TfmEditPL* editor : {&trigger, &body, &procedure})
        compile(*editor);
    EXPECT_EQ(dbaRows("select object_name, status from all_objects where owner = 'SB_OWNER'"
                      " and object_type in ('PROCEDURE', 'TRIGGER', 'PACKAGE BODY') order by object_name"),
              QStringList({"SB_PK|VALID", "SB_PROC|VALID", "SB_TRG|VALID"}));
    EXPECT_EQ(dbaRows("select when_clause from all_triggers where owner = 'SB_OWNER' and trigger_name = 'SB_TRG'"),
              QStringList{"new.x > 0"});
    EXPECT_TRUE(dbaRows("select object_name from all_objects where owner = 'PLOM' and object_name like 'SB%'").isEmpty());
}

TEST_F(SourceBrowserWindow, AHandedOverTriggerKeepsWhetherItIsEnabled) {
    dbaRun("create table plom.sb_t (x number)");
    dbaRun("create trigger plom.sb_on before insert on plom.sb_t for each row\nbegin\n  null;\nend;");
    dbaRun("create trigger plom.sb_off before insert on plom.sb_t for each row when (new.x > 0)\n"
           "begin\n  :new.x := :new.x + 1;\nend;");
    dbaRun("alter trigger plom.sb_off disable");

    auto& w = track(new sqltools::TfmplSQLStru(*main));
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    w.cbUpor->setEditText("PLOM");
    w.btRefreshClick();
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    for (int i = 0; i < w.tnTrigger->childCount(); ++i) {
        QTreeWidgetItem* node = w.tnTrigger->child(i);
        if (!node->text(0).startsWith(QStringLiteral("SB_")))
            continue;
        w.tvSQLClick(node);
        ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
        sqltools::TfmEditPL* editor = w.SpeedButton1Click();
        ASSERT_NE(editor, nullptr);
        compile(track(editor));
    }
    EXPECT_EQ(dbaRows("select trigger_name, status from all_triggers where owner = 'PLOM'"
                      " and trigger_name like 'SB%' order by trigger_name"),
              QStringList({"SB_OFF|DISABLED", "SB_ON|ENABLED"}));
    dbaRun("insert into plom.sb_t values (1)");
    EXPECT_EQ(dbaRows("select x from plom.sb_t"), QStringList{"1"}) << "the disabled trigger does not fire";
}

TEST_F(SourceBrowserWindow, AnEmptyViewerOpensAnEmptyEditor) {
    auto& w = track(new sqltools::TfmplSQLStru(*main));
    ASSERT_TRUE(uitest::waitUntil([&] { return !w.isReading(); }));
    sqltools::TfmEditPL* editor = w.SpeedButton1Click();
    ASSERT_NE(editor, nullptr);
    track(editor);
    EXPECT_TRUE(editor->mePLSQL->text().isEmpty());
}

class IndexUtility : public SourceBrowserWindow {
protected:
    void SetUp() override {
        SourceBrowserWindow::SetUp();
        for (const char* sql : {"create table su_t (id number constraint su_t_pk primary key, a number, b number,"
                                " c number constraint su_c_uk unique)",
                                "create index su_a_ix on su_t (a)", "create index su_b_ix on su_t (b)"})
            execute(QString::fromLatin1(sql));
    }

    sqltools::TfmSQLUtl& openUtility() {
        auto& w = track(new sqltools::TfmSQLUtl(*main));
        EXPECT_EQ(w.pcSQLUtil->currentWidget(), w.tabNull);
        w.mmDropIndexes->trigger();
        EXPECT_EQ(w.pcSQLUtil->currentWidget(), w.tabDropIndexes);
        EXPECT_EQ(w.edOwner->text(), "PLOM");
        w.edTabFilter->setText("SU_");
        refresh(w);
        return w;
    }

    static void refresh(sqltools::TfmSQLUtl& w) {
        w.btRefreshClick();
        ASSERT_TRUE(uitest::waitUntil([&] { return !w.isWorking(); }));
    }

    static void drop(sqltools::TfmSQLUtl& w) {
        w.btDropClick();
        ASSERT_TRUE(uitest::waitUntil([&] { return !w.isWorking(); }));
    }

    QStringList plomIndexes() {
        return dbaRows("select index_name from all_indexes where owner = 'PLOM' and table_name = 'SU_T' order by 1");
    }

    static QStringList listed(sqltools::TfmSQLUtl& w) {
        QStringList names;
        for (int row = 0; row < w.quDropIndexes.recordCount(); ++row)
            names << w.quDropIndexes.field(row, 0).asString() + u'.' + w.quDropIndexes.field(row, 1).asString();
        return names;
    }
};

TEST_F(IndexUtility, OnlyIndexesThatBackNoConstraintAreListedAndNoDropsNothing) {
    auto& w = openUtility();
    EXPECT_EQ(listed(w), QStringList({"SU_T.SU_A_IX", "SU_T.SU_B_IX"}));
    dialogs.answerMessage(DialogResult::No, "Are you sure");
    drop(w);
    EXPECT_EQ(plomIndexes(), QStringList({"SU_A_IX", "SU_B_IX", "SU_C_UK", "SU_T_PK"}));
    dialogs.answerMessage(DialogResult::Yes, "Are you sure");
    drop(w);
    EXPECT_EQ(plomIndexes(), QStringList({"SU_C_UK", "SU_T_PK"}));
}

TEST_F(IndexUtility, AFailedDropStopsAndNamesTheIndexWithTheServersMessage) {
    auto& w = openUtility();
    dbaRun("drop index plom.su_b_ix");
    dialogs.answerMessage(DialogResult::Yes, "Are you sure");
    dialogs.answerMessage(DialogResult::Ok, "ERROR ON DELETING INDEX :SU_B_IX\nORA-");
    drop(w);
    EXPECT_EQ(plomIndexes(), QStringList({"SU_C_UK", "SU_T_PK"})) << "the first stays dropped";
}

TEST_F(IndexUtility, TheDropsUseTheOwnerOfTheLastRefresh) {
    dbaRun("create table system.su_t (a number)");
    dbaRun("create index system.su_a_ix on system.su_t (a)");
    auto& w = openUtility();
    w.edOwner->setText("SYSTEM");
    dialogs.answerMessage(DialogResult::Yes, "Are you sure");
    drop(w);
    EXPECT_EQ(plomIndexes(), QStringList({"SU_C_UK", "SU_T_PK"}));
    EXPECT_EQ(dbaRows("select index_name from all_indexes where owner = 'SYSTEM' and table_name = 'SU_T'"),
              QStringList{"SU_A_IX"});
}

TEST_F(IndexUtility, AnEmptyOwnerFailsAtTheFirstDropAndAQuotedOneIsRefused) {
    auto& w = openUtility();
    w.edOwner->clear();
    refresh(w);
    EXPECT_EQ(listed(w), QStringList({"SU_T.SU_A_IX", "SU_T.SU_B_IX"})) << "every owner's indexes";
    dialogs.answerMessage(DialogResult::Yes, "Are you sure");
    dialogs.answerMessage(DialogResult::Ok, "ERROR ON DELETING INDEX :SU_A_IX");
    drop(w);
    EXPECT_EQ(plomIndexes(), QStringList({"SU_A_IX", "SU_B_IX", "SU_C_UK", "SU_T_PK"}));
    w.edOwner->setText("PL'OM");
    dialogs.answerMessage(DialogResult::Ok, "Owner: a name is a letter");
    refresh(w);
}

} // namespace

// Tests of the worksheet's statement builders in the window: the procedure browser's call blocks run, the select builder's live query opens editable.
#include "../platform/QtPrinters.h"
#include "WorkSheetFixture.h"

#include "access/OracleError.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class WorkSheetBuilders : public WorkSheetFixture {
protected:
    void SetUp() override {
        WorkSheetFixture::SetUp();
        main->currOwner = QStringLiteral("PLOM");
    }

    void makeCode() {
        for (const char* sql : {
                 "create procedure plom.wsb_p(a number, b out varchar2) is begin b := 'got ' || a; "
                 "dbms_output.put_line(b); end;",
                 "create function plom.wsb_fn(x number) return number is begin return x * 2; end;",
                 "create function plom.wsb_fv(s varchar2) return varchar2 is begin return s || '!'; end;",
                 "create procedure plom.wsb_none is begin dbms_output.put_line('none ran'); end;",
                 "create procedure plom.wsb_d(d date) is begin dbms_output.put_line(to_char(d, 'YYYY-MM-DD')); end;",
                 "create procedure plom.wsb_od(d out date) is begin dbms_output.put_line(nvl(to_char(d), 'empty')); end;",
                 "create package plom.wsb_pk is procedure m(a number); procedure m(s varchar2, n number); "
                 "function g(c varchar2) return number; end;",
                 "create package body plom.wsb_pk is procedure m(a number) is begin null; end; "
                 "procedure m(s varchar2, n number) is begin null; end; "
                 "function g(c varchar2) return number is begin return length(c); end; end;"})
            dbaExecute(QString::fromLatin1(sql));
    }

    bool waitRead(sqltools::TfmWorkSheet& w) {
        return uitest::waitUntil([&w] { return !w.builderBusy(); }, 60000);
    }

    static QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& text) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }

    // Chooses the node as a click does and waits for its arguments.
    void choose(sqltools::TfmWorkSheet& w, QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        w.tvSQLClick(item);
        ASSERT_TRUE(waitRead(w));
    }

    static QStringList argumentRows(const sqltools::TfmWorkSheet& w) {
        QStringList rows;
        for (int row = 0; row < w.sgParams->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 3; ++column)
                cells << (w.sgParams->item(row, column) ? w.sgParams->item(row, column)->text() : QString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    static void setValue(sqltools::TfmWorkSheet& w, int row, const QString& value) {
        w.sgParams->item(row, 3)->setText(value);
    }

    // The name filter matches package members, not packages: none is typed.
    sqltools::TfmWorkSheet& openBrowser() {
        auto& w = sheet();
        w.ExecuteFunction1->trigger();
        EXPECT_TRUE(waitRead(w));
        EXPECT_EQ(w.pcResp->currentWidget(), w.tabProcFunc);
        return w;
    }
};

TEST_F(WorkSheetBuilders, TheUtilitiesItemsAreEnabled) {
    auto& w = sheet();
    EXPECT_TRUE(w.ExecuteFunction1->isEnabled());
    EXPECT_TRUE(w.PrepareSelectStatement1->isEnabled());
}

TEST_F(WorkSheetBuilders, TheTreeListsProceduresFunctionsAndPackageMembers) {
    makeCode();
    auto& w = openBrowser();
    EXPECT_EQ(w.edUser->text(), "PLOM");
    ASSERT_NE(node(w.tnProc, "plom.WSB_P"), nullptr);
    EXPECT_NE(node(w.tnProc, "plom.WSB_NONE"), nullptr);
    EXPECT_NE(node(w.tnFunc, "plom.WSB_FN"), nullptr);
    EXPECT_EQ(node(w.tnFunc, "plom.WSB_P"), nullptr);
    QTreeWidgetItem* package = node(w.tnPck, "plom.WSB_PK");
    ASSERT_NE(package, nullptr);
    EXPECT_NE(node(package, "M"), nullptr);
    EXPECT_NE(node(package, "G"), nullptr);

    // The overloads of a member are listed together, again when it is chosen a second time.
    for (int time = 0; time < 2; ++time) {
        choose(w, node(package, "M"));
        QStringList rows = argumentRows(w);
        EXPECT_EQ(rows.last(), "N|number|IN") << "position order";
        rows.sort();
        EXPECT_EQ(rows, QStringList({"A|number|IN", "N|number|IN", "S|varchar2|IN"}));
        w.btInsertClick();
        EXPECT_EQ(w.meWork->textLines().first(), "-- plom.WSB_PK.M");
    }
    choose(w, w.tnProc);
    EXPECT_TRUE(w.sgParams->isHidden()) << "a top node has no arguments";
}

TEST_F(WorkSheetBuilders, EveryCallBlockRunsAndPrintsWhatItCalled) {
    makeCode();
    auto& w = openBrowser();
    QTreeWidgetItem* package = node(w.tnPck, "plom.WSB_PK");
    ASSERT_NE(package, nullptr);
    struct Case {
        QTreeWidgetItem* item;
        QStringList values;   // by grid row
        QString printed;
    };
    const QList<Case> cases{
        {node(w.tnProc, "plom.WSB_P"), {"5", ""}, "got 5"},
        {node(w.tnFunc, "plom.WSB_FN"), {"", "21"}, "42"},
        {node(w.tnFunc, "plom.WSB_FV"), {"", "it's"}, "it's!"},
        {node(package, "G"), {"", "abc"}, "3"},
        {node(w.tnProc, "plom.WSB_D"), {"24.12.2026"}, "2026-12-24"},
        {node(w.tnProc, "plom.WSB_OD"), {""}, "empty"},
        // After an object with values, one without arguments calls with "()".
        {node(w.tnProc, "plom.WSB_NONE"), {}, "none ran"},
    };
    for (const Case& c : cases) {
        choose(w, c.item);
        SCOPED_TRACE(c.item->text(0).toStdString());
        ASSERT_EQ(w.sgParams->rowCount(), c.values.size()) << argumentRows(w).join(u',').toStdString();
        for (int row = 0; row < c.values.size(); ++row)
            setValue(w, row, c.values[row]);
        w.btInsert->click();
        const QString block = w.meWork->text();
        EXPECT_FALSE(block.contains(u'\r') && !block.contains(QStringLiteral("\r\n"))) << "the editor's own line ends";
        run(w, block);
        EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespSQL) << text(w.meRespError).toStdString() << block.toStdString();
        EXPECT_EQ(text(w.meRespSQL), "Statement processed\n" + c.printed) << block.toStdString();
    }
}

TEST_F(WorkSheetBuilders, PrepareAfterRefreshBuildsNoCallFromTheFormerArguments) {
    makeCode();
    auto& w = openBrowser();
    choose(w, node(w.tnFunc, "plom.WSB_FV"));
    ASSERT_EQ(w.sgParams->rowCount(), 2);
    setValue(w, 1, "PARTNERJI");
    w.meWork->setText(QStringLiteral("select 1 from dual"));
    w.btRefresh->click();
    ASSERT_TRUE(waitRead(w));
    EXPECT_EQ(w.sgParams->rowCount(), 0) << "Refresh clears the argument grid";
    EXPECT_TRUE(w.sgParams->isHidden());
    for (QTreeWidgetItem* folder : {w.tnProc, w.tnFunc, w.tnPck, node(w.tnPck, "plom.WSB_PK")}) {
        ASSERT_NE(folder, nullptr);
        w.tvSQL->setCurrentItem(folder);
        w.btInsert->click();
        EXPECT_EQ(w.meWork->text(), "select 1 from dual") << "a folder is no call: " << folder->text(0).toStdString();
    }
}

TEST_F(WorkSheetBuilders, TheBrowserReadsOnThePrivateSessionAfterConnect) {
    dbaExecute(QStringLiteral("create procedure system.wsb_own is begin null; end;"));
    auto& w = sheet();
    privateUser = QStringLiteral("SYSTEM");
    privatePassword = QStringLiteral("MANAGER");
    w.mmConnectClick();
    ASSERT_NE(w.currDataBase, &main->osOracle);
    EXPECT_EQ(&w.statements().quObjekti.session(), w.currDataBase);
    w.edUser->setText(QStringLiteral("SYSTEM"));
    w.edFilter->setText(QStringLiteral("WSB"));
    w.btRefreshClick();
    ASSERT_TRUE(waitRead(w));
    EXPECT_NE(node(w.tnProc, "system.WSB_OWN"), nullptr);
}

TEST_F(WorkSheetBuilders, ALiveSelectOpensEditableAndAnotherTableClearsTheFilters) {
    dbaExecute(QStringLiteral("create table plom.wsb_t (id number, name varchar2(20), born date)"));
    dbaExecute(QStringLiteral("insert into plom.wsb_t values (1, 'ab', null)"));
    dbaExecute(QStringLiteral("insert into plom.wsb_t values (2, 'xyz', null)"));
    dbaExecute(QStringLiteral("create table plom.wsb_u (k number)"));
    auto& w = sheet();
    w.PrepareSelectStatement1->trigger();
    EXPECT_EQ(w.pcResp->currentWidget(), w.tabTabela);
    EXPECT_EQ(w.edUserTabela->text(), "PLOM");
    w.edFilterTabela->setText(QStringLiteral("wsb"));
    w.cbTabelaEnter();
    ASSERT_TRUE(waitRead(w));
    ASSERT_EQ(w.cbTabela->count(), 2);
    w.cbTabela->setCurrentText(QStringLiteral("WSB_T"));
    w.cbTabelaChange();
    ASSERT_TRUE(waitRead(w));
    ASSERT_EQ(w.sgColumns->rowCount(), 3);
    EXPECT_EQ(w.sgColumns->item(1, 1)->text(), "NAME");
    w.sgColumnsClick(0, 0);
    w.sgColumnsClick(1, 0);
    w.sgColumnsClick(1, 0);
    w.sgColumnsClick(1, 0);
    w.sgColumns->item(1, 8)->setText(QStringLiteral("%b%"));
    ASSERT_TRUE(w.cbLive->isChecked());
    w.btStavekClick();
    EXPECT_EQ(w.meWork->textLines().mid(0, 4),
              QStringList({"select ", "xxx.id,xxx.name,rowid", " from PLOM.WSB_T xxx", "where NAME like '%b%'"}));
    run(w, w.meWork->text());
    ASSERT_EQ(w.pcResp->currentWidget(), w.TabRespGrid) << text(w.meRespError).toStdString();
    EXPECT_TRUE(w.statements().quDynWork.cachedUpdates()) << "the live query is editable";
    EXPECT_EQ(w.statements().quDynWork.field(QStringLiteral("NAME")).asString(), "ab");

    w.cbTabela->setCurrentText(QStringLiteral("WSB_U"));
    w.cbTabelaChange();
    ASSERT_TRUE(waitRead(w));
    w.cbTabela->setCurrentText(QStringLiteral("WSB_T"));
    w.cbTabelaChange();
    ASSERT_TRUE(waitRead(w));
    EXPECT_EQ(w.sgColumns->item(1, 8)->text(), "");
    EXPECT_EQ(w.sgColumns->item(0, 0)->text(), " ");
}

TEST_F(WorkSheetBuilders, AFailedReadShowsTheErrorAndKeepsTheTree) {
    makeCode();
    auto& w = openBrowser();
    const int before = w.tnProc->childCount();
    ASSERT_GT(before, 0);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-00942"));
    w.statements().quObjekti.setSqlText(QStringLiteral("select * from no_such_view where :upor = :objekt"));
    w.btRefreshClick();
    ASSERT_TRUE(waitRead(w));
    EXPECT_EQ(w.tnProc->childCount(), before);
}

} // namespace

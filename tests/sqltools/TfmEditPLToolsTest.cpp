// The editor's tools panel headless: opening and closing it, table structures, templates kept uncommitted, the compare pane, the twin search.
#include "EditPLFixture.h"

#include "ui/TThemedDBGrid.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

class TfmEditPLToolsTest : public EditPLFixture {
protected:
    qint64 count(const QString& sql) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(sql);
        query.execute();
        return query.field(0).asInteger();
    }
};

TEST_F(TfmEditPLToolsTest, TheToolsPanelWidensTheWindowAndClosingGivesTheWidthBack) {
    auto& w = createWindow();
    ASSERT_TRUE(w.paPLUtil->isHidden());
    w.spDataBaseClick();
    settle(w);
    EXPECT_FALSE(w.paPLUtil->isHidden());
    EXPECT_EQ(w.width(), 620 + 480);
    EXPECT_EQ(w.pcUtil->currentWidget(), w.tabUtilTable);
    EXPECT_GE(w.lcbUsers->findText(QStringLiteral("PLOM")), 0);
    w.spUtilTemplateClick();
    EXPECT_EQ(w.pcUtil->currentWidget(), w.tabUtilTemplate);
    w.spDataBaseClick();
    settle(w);
    EXPECT_TRUE(w.paPLUtil->isHidden());
    EXPECT_EQ(w.width(), 620);
    EXPECT_FALSE(w.quUsers.isOpen());
}

TEST_F(TfmEditPLToolsTest, StatusOfObjectsOpensTheErrorsWindowByItsName) {
    EXPECT_FALSE(createWindow().spErrors->isEnabled()) << "without the errors window the button stays off";
    delete window.data();
    std::unique_ptr<QWidget> errors;
    main->windowOpeners.add(QStringLiteral("fmErrors"), [&errors](workspace::Workspace&, platform::Dialogs&) {
        errors = std::make_unique<QWidget>();
        return errors.get();
    });
    auto& w = createWindow();
    ASSERT_TRUE(w.spErrors->isEnabled());
    w.spErrors->click();
    EXPECT_NE(errors, nullptr);
}

TEST_F(TfmEditPLToolsTest, TheStructurePageListsColumnsAndImportsTheChosenOnes) {
    auto& w = createWindow();
    w.spDataBaseClick();
    settle(w);
    w.lcbUsers->setCurrentIndex(w.lcbUsers->findText(QStringLiteral("PLOM")));
    w.lcbUsersExit();
    settle(w);
    const int table = w.lcbTables->findText(QStringLiteral("PR107PAR"));
    ASSERT_GE(table, 0);
    w.lcbTables->setCurrentIndex(table);
    w.lcbTablesCloseUp();
    settle(w);
    ASSERT_GE(w.sgColumns->rowCount(), 2);
    const QString first = w.sgColumns->item(0, 0)->text();
    const QString second = w.sgColumns->item(1, 0)->text();
    EXPECT_FALSE(w.sgColumns->item(0, 1)->text().isEmpty()) << "its type";

    w.sgColumns->clearSelection();
    w.sgColumns->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
    QGuiApplication::clipboard()->setText(QStringLiteral("p."));   // a table alias to put before the names
    w.spInsertClick();
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("p.") + first + QStringLiteral(", p.") + second);
    QGuiApplication::clipboard()->setText(QStringLiteral("more than ten characters"));
    w.sgColumns->setCurrentCell(1, 0);
    w.sgColumnsDblClick();
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("p.") + first + QStringLiteral(", p.") + second + second + u',');
    QGuiApplication::clipboard()->clear();
}

TEST_F(TfmEditPLToolsTest, TemplateSaveInsertsAfterNewAndUpdatesAfterUpdateWithoutCommit) {
    auto& w = createWindow();
    w.btNewClick();
    EXPECT_FALSE(w.btFindTpl->isEnabled());
    EXPECT_TRUE(w.btSaveTemplate->isEnabled());
    w.edTemplate->setText(QStringLiteral("LOOPX"));
    w.edDesc->setText(QStringLiteral("Zanka"));
    w.meTemplate->setPlainText(QStringLiteral("LOOP\n  EXIT;\nEND LOOP;"));
    w.btSaveTemplateClick();
    settle(w);
    EXPECT_FALSE(w.btSaveTemplate->isEnabled());
    EXPECT_TRUE(w.btNew->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from orvi_util.orvi_pl_tpl where tpl_sifra = 'LOOPX'")), 1);
    EXPECT_TRUE(main->osOracle.inTransaction()) << "the main session's next commit takes it";

    w.edTemplate->setText(QStringLiteral("IF"));
    w.btFindTplClick();
    settle(w);
    EXPECT_FALSE(w.dbgTemplate->isHidden());
    EXPECT_EQ(w.edDesc->text(), QStringLiteral("IF stavek"));
    EXPECT_TRUE(w.meTemplate->toPlainText().startsWith(QStringLiteral("IF pogoj THEN")));
    w.btUpdateClick();
    EXPECT_FALSE(w.btNew->isEnabled());
    EXPECT_TRUE(w.dbgTemplate->isHidden());
    w.meTemplate->setPlainText(QStringLiteral("IF :? THEN\n  NULL;\nEND IF;"));
    w.btSaveTemplateClick();
    settle(w);
    EXPECT_EQ(count(QStringLiteral("select count(*) from orvi_util.orvi_pl_tpl where tpl_sifra = 'IF' and tpl_cont like 'IF :?%'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from orvi_util.orvi_pl_tpl")), 3) << "updated, not added";

    main->osOracle.rollback();
    EXPECT_EQ(count(QStringLiteral("select count(*) from orvi_util.orvi_pl_tpl where tpl_sifra = 'LOOPX'")), 0);

    w.btCancelClick();
    EXPECT_TRUE(w.edTemplate->text().isEmpty());
    EXPECT_FALSE(w.btSaveTemplate->isEnabled());
    EXPECT_TRUE(w.btUpdate->isEnabled());
}

TEST_F(TfmEditPLToolsTest, ASeededTemplateIsFoundAndCopiedIntoTheEditor) {
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("BEGIN\n"));
    w.mePLSQL->setCaretOffset(6);
    w.edTemplate->setText(QStringLiteral("CUR"));
    w.btFindTplClick();
    settle(w);
    EXPECT_EQ(w.edTemplate->text(), QStringLiteral("CURSOR"));
    w.btCopyClick();
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("BEGIN\n\nFOR r IN (SELECT * FROM dual) LOOP\n  NULL;\nEND LOOP;\n"))
        << "a line break before and after it, as the text's own line ends";
}

TEST_F(TfmEditPLToolsTest, TheComparePaneOpensAFileAndACancelledDialogEmptiesIt) {
    auto& w = createWindow();
    const QString other = writeFile(QStringLiteral("other.sql"), "select 1\r\nfrom dual\r\n");
    dialogs.answerOpenFile(other);
    w.OpenFile();
    EXPECT_EQ(w.meCompare->lineCount(), 2);
    dialogs.answerOpenFile(QString());
    w.OpenFile();
    EXPECT_EQ(w.meCompare->lineCount(), 0);
}

TEST_F(TfmEditPLToolsTest, TheTwinSearchSelectsTheMatchingEnd) {
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("BEGIN\n  IF a THEN\n    NULL;\n  END IF;\nEND;\n"));
    w.mePLSQL->setSelectionRange(0, 5);
    w.spFindEQClick();
    EXPECT_EQ(w.mePLSQL->selectionText(), QStringLiteral("END"));
    EXPECT_EQ(w.mePLSQL->caretLine(), 4);
    w.mePLSQL->setSelectionRange(2, 3);   // "GIN": no opener
    w.spFindEQClick();
    EXPECT_EQ(w.mePLSQL->selectionText(), QStringLiteral("GIN"));
}

} // namespace

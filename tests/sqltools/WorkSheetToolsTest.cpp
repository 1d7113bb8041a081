// Tests of the worksheet's tools: the plan, the grid as text, the column memo, the source-string conversion and the BLOB viewer.
#include "WorkSheetFixture.h"

#include "../ui/JpegSample.h"
#include "sqltools/TfmGetPict.h"
#include "ui/DataImage.h"
#include "ui/DataMemo.h"
#include "ui/DataSetModel.h"
#include "ui/TThemedDBGrid.h"

#include <QFile>

using platform::DialogResult;

namespace {

class WorkSheetTools : public WorkSheetFixture {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The grid's current cell on `column` of the first row, double-clicked.
    sqltools::TfmGetPict* doubleClick(sqltools::TfmWorkSheet& w, int column) {
        w.dbgSelect->setCurrentIndex(w.dbgSelect->dataModel()->index(0, column));
        w.dbgSelectDblClick();
        return w.getPict;
    }

    void makePictures() {
        dbaExecute(QStringLiteral("create table plom.ws_pict (id number, pict blob, note long)"));
        dbaExecute(QStringLiteral("insert into plom.ws_pict (id, note) values (1, 'first line')"));
    }
};

TEST_F(WorkSheetTools, ExplainShowsTheIndentedPlanOfAQueryWithACommentLine) {
    dbaExecute(QStringLiteral("create table plom.ws_e (id number primary key, name varchar2(20))"));
    auto& w = sheet();
    w.meWork->setText(QStringLiteral("select *\r\n-- only the first one\r\n  from ws_e where id = 1"));
    w.spExplainClick();
    settle(w);
    EXPECT_EQ(w.pcResp->currentWidget(), w.tabExplain);
    const QStringList plan = text(w.meExplain).split(u'\n');
    ASSERT_GE(plan.size(), 2) << text(w.meExplain).toStdString();
    EXPECT_TRUE(plan[0].trimmed().startsWith(QStringLiteral("SELECT STATEMENT  Cost="))) << plan[0].toStdString();
    EXPECT_TRUE(plan[1].startsWith(QString(12, u' '))) << "each level six blanks further in";
    EXPECT_TRUE(text(w.meExplain).contains(QStringLiteral("WS_E"))) << "the FROM after the comment line was explained";
    EXPECT_FALSE(main->osOracle.inTransaction()) << "the plan is committed";
}

TEST_F(WorkSheetTools, ExplainIsRefusedInATransactionAndEnablesCommit) {
    dbaExecute(QStringLiteral("create table plom.ws_e2 (a number)"));
    auto& w = sheet();
    run(w, QStringLiteral("insert into ws_e2 values (1)"));
    w.btCommit->setEnabled(false);
    w.btRollback->setEnabled(false);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("FIRST CLOSE CURRENT TRANSACTION!"));
    w.meWork->setText(QStringLiteral("select * from ws_e2"));
    w.spExplainClick();
    settle(w);
    EXPECT_TRUE(w.btCommit->isEnabled());
    EXPECT_TRUE(w.btRollback->isEnabled());
    w.btRollback->click();
    settle(w);
    EXPECT_EQ(dbaRows(QStringLiteral("select count(*) from plom.ws_e2")), QStringList{"0"});
}

TEST_F(WorkSheetTools, GridToTextJoinsTheColumnsWithTheSeparator) {
    main->currDescriptor = QStringLiteral(";");
    auto& w = sheet();
    run(w, QStringLiteral("select level n, 'row ' || level t from dual connect by level <= 3"));
    w.spConvertToAsciiClick();
    ASSERT_TRUE(uitest::waitUntil([&] { return w.dbgSelect->idle() && w.pcResp->currentWidget() == w.TabRespSQL; }));
    EXPECT_EQ(text(w.meRespSQL), QStringLiteral(">>>\nN   T   \n") + QString(80, u'-') + QStringLiteral("\n1;row 1\n2;row 2\n3;row 3"));
}

TEST_F(WorkSheetTools, TheColumnMemoShowsTheClickedColumnOfTheCurrentRow) {
    auto& w = sheet();
    run(w, QStringLiteral("select 'a' x, 'long text' y from dual"));
    w.dbgSelectTitleClick(1);
    EXPECT_FALSE(w.dbmMemo->isHidden());
    EXPECT_EQ(w.dbmMemo->toPlainText(), "long text");
    w.dbgSelectTitleClick(1);
    EXPECT_TRUE(w.dbmMemo->isHidden());
}

TEST_F(WorkSheetTools, SourceStringConversionAndItsRefusal) {
    auto& w = sheet();
    w.meWork->setText(QStringLiteral("'select *'#$D#$A'from dual'#$D#$A'where 1=1'"));
    w.mmStringToSqlClick();
    EXPECT_EQ(w.meWork->textLines(), (QStringList{"select *", "from dual", "where 1=1"}));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("#$D#$A"));
    w.mmStringToSqlClick();
    EXPECT_EQ(w.meWork->textLines(), (QStringList{"select *", "from dual", "where 1=1"}));
}

TEST_F(WorkSheetTools, TheViewerOpensOnlyForPicturesAndTexts) {
    makePictures();
    auto& w = sheet();
    run(w, QStringLiteral("select id, pict from ws_pict"));
    EXPECT_EQ(doubleClick(w, 0), nullptr) << "a NUMBER column does nothing";
    sqltools::TfmGetPict* viewer = doubleClick(w, 1);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->pImage);
    EXPECT_FALSE(viewer->popravljanje);
    EXPECT_TRUE(viewer->DBImage->picture().isNull()) << "no value: an empty picture";
    dialogs.answerMessage(DialogResult::Ok, viewer->nizErr);
    viewer->LoadButtonClick();
    viewer->close();
}

TEST_F(WorkSheetTools, AJpegLoadedWithRowidReadsBackByteForByteAfterCommit) {
    makePictures();
    const QByteArray jpeg = uitest::jpegSample(40, 20);
    const QString path = writeFile(QStringLiteral("photo.jpg"), jpeg);
    auto& w = sheet();
    run(w, QStringLiteral("select p.id, p.pict, p.rowid from ws_pict p"));
    QPointer<sqltools::TfmGetPict> viewer = doubleClick(w, 1);
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->popravljanje);
    dialogs.answerOpenFile(path);
    viewer->LoadButtonClick();
    EXPECT_EQ(viewer->DBImage->picture().size(), QSize(40, 20));
    viewer->btExitClick();
    EXPECT_TRUE(w.btCommit->isEnabled());
    w.btCommit->click();
    settle(w);

    dbaccess::DataSet back(*dba);
    back.setSqlText(QStringLiteral("select pict from plom.ws_pict where id = 1"));
    back.open();
    EXPECT_EQ(back.field(0).asBlob(), jpeg);
}

TEST_F(WorkSheetTools, ADamagedJpegIsRefusedWithTheLibrarysError) {
    makePictures();
    const QString path = writeFile(QStringLiteral("broken.jpg"), uitest::jpegSample().left(20));
    auto& w = sheet();
    run(w, QStringLiteral("select p.pict, p.rowid from ws_pict p"));
    QPointer<sqltools::TfmGetPict> viewer = doubleClick(w, 0);
    ASSERT_TRUE(viewer);
    dialogs.answerOpenFile(path);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("JPEG error #"));
    viewer->LoadButtonClick();
    EXPECT_TRUE(w.statements().quDynWork.field(0).isNull()) << "nothing was stored";
    viewer->close();
    w.btRollback->click();
    settle(w);
}

TEST_F(WorkSheetTools, TextModeLoadsAFileIntoAnEditableMemoColumn) {
    makePictures();
    const QString path = writeFile(QStringLiteral("note.txt"), QByteArray("line one\r\nline two\r\n"));
    auto& w = sheet();
    run(w, QStringLiteral("select p.note, p.rowid from ws_pict p"));
    QPointer<sqltools::TfmGetPict> viewer = doubleClick(w, 0);
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->pImage);
    EXPECT_EQ(w.statements().quDynWork.state(), dbaccess::DataSetState::Edit) << "text mode edits an editable result";
    dialogs.answerOpenFile(path);
    viewer->LoadButtonClick();
    viewer->close();
    w.btCommit->click();
    settle(w);
    EXPECT_EQ(dbaRows(QStringLiteral("select note from plom.ws_pict")), QStringList{"line one\r\nline two\r\n"});
}

} // namespace

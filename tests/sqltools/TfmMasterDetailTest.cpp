// Tests of the master-detail window: linked levels following the master, editing by ROWID until Commit, input variables, and saving and loading definitions.
#include "../platform/QtPrinters.h"
#include "../shell/DrivesFixture.h"
#include "../shell/SessionHold.h"
#include "../ui/UiTestSupport.h"

#include "access/Query.h"
#include "platform/WindowsPath.h"
#include "sqltools/TfmMasterDetail.h"
#include "ui/DataSetModel.h"
#include "ui/TThemedDBGrid.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

using platform::DialogResult;

namespace {

class MasterDetailWindow : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        other = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        for (const char* sql : {
                 "create table md_m (a number, b varchar2(5), name varchar2(20) not null, constraint md_m_pk primary key (a, b))",
                 "create table md_d (id number constraint md_d_pk primary key, a number, b varchar2(5), txt varchar2(20),"
                 " constraint md_d_fk foreign key (a, b) references md_m)",
                 "create table md_e (eid number primary key, id number references md_d, note varchar2(20))",
                 "insert into md_m values (1, 'x', 'first')", "insert into md_m values (2, 'y', 'second')",
                 "insert into md_d values (10, 1, 'x', 'one')", "insert into md_d values (11, 1, 'x', 'two')",
                 "insert into md_d values (20, 2, 'y', 'three')", "insert into md_e values (100, 11, 'deep')"})
            execute(QString::fromLatin1(sql));
        main->osOracle.commit();
    }

    void TearDown() override {
        for (QPointer<sqltools::TfmMasterDetail>& w : windows)
            if (w) {
                EXPECT_TRUE(waitIdle(*w));
                delete w.data();
            }
        other.reset();
        DrivesFixture::TearDown();
    }

    void execute(const QString& sql) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(sql);
        query.execute();
    }

    QStringList otherRows(const QString& sql) {
        dbaccess::DataSet rows(*other);
        rows.setSqlText(sql);
        rows.setQueryAllRecords(true);
        rows.open();
        QStringList out;
        for (; !rows.isEmpty() && !rows.eof(); rows.next())
            out << rows.field(0).asString();
        return out;
    }

    static bool waitIdle(sqltools::TfmMasterDetail& w) {
        return uitest::waitUntil([&w] { return !w.isWorking(); }, 60000);
    }

    sqltools::TfmMasterDetail& open() {
        windows << new sqltools::TfmMasterDetail(*main);
        EXPECT_TRUE(waitIdle(*windows.last()));
        return *windows.last();
    }

    // Designs and executes the current level.
    static void design(sqltools::TfmMasterDetail& w, const QString& table, const QString& query) {
        ASSERT_TRUE(waitIdle(w)) << "the designer's column list is read";
        w.cbUser->setEditText(QStringLiteral("PLOM"));
        w.cbTabela->setEditText(table);
        w.meMastQuery->setPlainText(query);
        w.btMastExecuteClick();
        ASSERT_TRUE(waitIdle(w));
    }

    // Level 2 on md_d linked to md_m, built as the designer does.
    static void designDetail(sqltools::TfmMasterDetail& w) {
        w.tbD2Click();
        ASSERT_EQ(w.currAction, 2);
        ASSERT_EQ(w.cbMaster->currentText(), "MD_M");
        w.cbMasterExit();
        ASSERT_TRUE(waitIdle(w));
        EXPECT_EQ(w.currWherePogoj, "WHERE A=:A and B=:B");
        w.cbTabela->setEditText(QStringLiteral("MD_D"));
        w.BtKoloneClick();
        ASSERT_TRUE(waitIdle(w));
        EXPECT_EQ(w.meMastQuery->toPlainText(), "SELECT\n*\nFROM PLOM.MD_D\nWHERE A=:A and B=:B");
        ASSERT_GE(w.sgMastCol->rowCount(), 4);
        w.btMastExecuteClick();
        ASSERT_TRUE(waitIdle(w));
    }

    static int fieldAt(const dbaccess::DataSet& dataSet, const QString& name) {
        for (int i = 0; i < dataSet.fieldCount(); ++i)
            if (dataSet.fieldDefs()[i].name == name)
                return i;
        return -1;
    }

    static int modelColumn(const ui::DataSetModel* model, int field) {
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->fieldIndex(column) == field)
                return column;
        return -1;
    }

    static QStringList column(dbaccess::DataSet& dataSet, const QString& field) {
        QStringList values;
        for (int row = 0; row < dataSet.recordCount(); ++row)
            values << dataSet.field(row, fieldAt(dataSet, field)).asString();
        return values;
    }

    std::unique_ptr<dbaccess::Session> other;
    QList<QPointer<sqltools::TfmMasterDetail>> windows;
};

TEST_F(MasterDetailWindow, ADetailOnATwoColumnKeyFollowsTheMaster) {
    auto& w = open();
    EXPECT_EQ(w.pcGlavni->currentWidget(), w.TabNull);
    EXPECT_FALSE(w.tbD2->isEnabled());
    w.tbD1Click();
    design(w, "MD_M", "select * from md_m order by a");
    ASSERT_TRUE(w.quD1.isOpen());
    EXPECT_EQ(w.pcGlavni->currentWidget(), w.tabGrid);
    EXPECT_TRUE(w.tbD2->isEnabled());
    designDetail(w);
    ASSERT_TRUE(w.quD2.isOpen());
    EXPECT_FALSE(w.dbgD2->isHidden());
    EXPECT_EQ(column(w.quD2, "TXT"), QStringList({"one", "two"}));
    ASSERT_TRUE(w.dbgD1->dataModel()->setCurrentRow(1));
    ASSERT_TRUE(uitest::read(*w.dbgD2->dataModel()));
    EXPECT_EQ(column(w.quD2, "TXT"), QStringList({"three"})) << "the detail follows the master's row";

    // Column clicks on the designer's list: one added, the same again removed.
    w.tbD2Click();
    w.meMastQuery->setPlainText("SELECT\n*\nFROM PLOM.MD_D");
    w.cbTabela->setEditText("MD_D");
    w.BtKoloneClick();
    ASSERT_TRUE(waitIdle(w));
    const int txt = w.sgMastCol->findItems("TXT", Qt::MatchExactly).first()->row();
    const int id = w.sgMastCol->findItems("ID", Qt::MatchExactly).first()->row();
    w.sgMastColClick(txt);
    w.sgMastColClick(id);
    EXPECT_EQ(w.meMastQuery->toPlainText().split(u'\n')[1], "TXT,ID");
    w.sgMastColClick(txt);
    w.sgMastColClick(id);
    EXPECT_EQ(w.meMastQuery->toPlainText().split(u'\n')[1], "*");
}

TEST_F(MasterDetailWindow, ARowidEditReachesTheTableOnlyAtCommit) {
    auto& w = open();
    w.tbD1Click();
    design(w, "MD_M", "select t.*, t.rowid from md_m t order by a");
    ASSERT_TRUE(w.quD1.cachedUpdates());
    ui::DataSetModel* model = w.dbgD1->dataModel();
    const int nameColumn = modelColumn(model, fieldAt(w.quD1, "NAME"));
    ASSERT_GE(nameColumn, 0);
    ASSERT_TRUE(model->setData(model->index(0, nameColumn), QStringLiteral("changed")));
    ASSERT_TRUE(model->setCurrentRow(1));
    EXPECT_TRUE(w.spCommit->isEnabled());
    EXPECT_EQ(otherRows("select name from plom.md_m where a = 1"), QStringList{"first"});
    w.spCommitClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(otherRows("select name from plom.md_m where a = 1"), QStringList{"changed"});
    EXPECT_FALSE(w.spCommit->isEnabled());

    ASSERT_TRUE(model->setData(model->index(0, nameColumn), QStringLiteral("undone")));
    ASSERT_TRUE(model->setCurrentRow(1));
    w.spRollbackClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(column(w.quD1, "NAME").first(), "changed");
    EXPECT_EQ(otherRows("select name from plom.md_m where a = 1"), QStringList{"changed"});

    // A write the server refuses commits nothing and keeps the edits and the buttons.
    ASSERT_TRUE(model->setData(model->index(1, nameColumn), QStringLiteral("kept")));
    ASSERT_TRUE(model->setData(model->index(0, nameColumn), QVariant()));
    ASSERT_TRUE(model->setCurrentRow(1));
    dialogs.answerMessage(DialogResult::Ok, "ORA-01407");
    w.spCommitClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_TRUE(w.spCommit->isEnabled());
    EXPECT_TRUE(w.quD1.updatesPending());
    EXPECT_EQ(otherRows("select name from plom.md_m order by a"), QStringList({"changed", "second"}));
}

// Commit writes the cached edits and commits on a worker: while another session's row lock keeps
// the write waiting the window goes on turning and takes no second Commit, and a record typed into
// again meanwhile keeps its new value as a change still to commit.
TEST_F(MasterDetailWindow, ACommitWaitingForALockedRowLeavesTheWindowTurning) {
    auto& w = open();
    w.tbD1Click();
    design(w, "MD_M", "select t.*, t.rowid from md_m t order by a");
    ui::DataSetModel* model = w.dbgD1->dataModel();
    const int nameColumn = modelColumn(model, fieldAt(w.quD1, "NAME"));
    ASSERT_GE(nameColumn, 0);
    ASSERT_TRUE(model->setData(model->index(0, nameColumn), QStringLiteral("changed")));
    ASSERT_TRUE(model->setCurrentRow(1));
    dbaccess::Query lock(*other);
    lock.setSqlText(QStringLiteral("update plom.md_m set name = name where a = 1"));
    lock.execute();
    {
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("Commit waiting for a row another session holds"));
        w.spCommitClick();
        busywatch::turn(300);
        busywatch::expectNotBlocked(watch);
        EXPECT_TRUE(w.isWorking()) << "the write waits for the row";
        EXPECT_FALSE(w.spCommit->isEnabled());
        watch.step(QStringLiteral("typing while the commit waits"));
        ASSERT_TRUE(model->setCurrentRow(0));
        ASSERT_TRUE(model->setData(model->index(0, nameColumn), QStringLiteral("again")));
        ASSERT_TRUE(model->setCurrentRow(1));
        busywatch::expectNotBlocked(watch);
    }
    other->rollback();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(otherRows("select name from plom.md_m where a = 1"), QStringList{"changed"});
    EXPECT_EQ(w.quD1.recordStatus(0), dbaccess::RecordStatus::Modified) << "typed after the commit took the row";
    EXPECT_EQ(column(w.quD1, "NAME").first(), "again");

    w.spCommitClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(otherRows("select name from plom.md_m where a = 1"), QStringList{"again"});
    EXPECT_EQ(w.quD1.recordStatus(0), dbaccess::RecordStatus::Unmodified);
    EXPECT_FALSE(w.quD1.updatesPending());
}

TEST_F(MasterDetailWindow, MasterVariablesAreTypedInTheBottomPanel) {
    auto& w = open();
    w.tbD1Click();
    design(w, "MD_M", "select * from md_m where name like :Sname and name like :Sname order by a");
    EXPECT_EQ(w.iQVariables, 1);
    EXPECT_EQ(w.laGet[0]->text(), "NAME:");
    EXPECT_EQ(w.edGet[0]->text(), "%");
    EXPECT_FALSE(w.paBott->isHidden());
    EXPECT_TRUE(w.edGet[1]->isHidden());
    EXPECT_EQ(w.quD1.recordCount(), 2);
    w.edGet[0]->setText("sec%");
    w.btRefreshClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(column(w.quD1, "NAME"), QStringList{"second"});

    w.tbD1Click();
    dialogs.answerMessage(DialogResult::Ok, "VARIABLE MUST BEGIN WITH I(integer),S(string)!");
    design(w, "MD_M", "select * from md_m where to_char(sysdate,'HH24:MI') > :S1");
    EXPECT_FALSE(w.quD1.isOpen()) << "the level stays closed";
    w.tbD1Click();
    dialogs.answerMessage(DialogResult::Ok, "AT MOST THREE");
    design(w, "MD_M", "select * from md_m where :S1||:S2||:S3||:S4 is not null");
    EXPECT_FALSE(w.quD1.isOpen());
}

TEST_F(MasterDetailWindow, ThreeLevelsAreSavedAndReopenedWithTheWindow) {
    const platform::WindowsPath paths = platform::WindowsPath::fromEnvironment();
    const QString local = paths.toLocal(QStringLiteral("C:\\MDQ\\THREE.MDQ"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(local).path()));
    {
        auto& w = open();
        w.tbD1Click();
        design(w, "MD_M", "select * from md_m where name like :Sname order by a");
        designDetail(w);
        w.tbD3Click();
        w.cbMaster->setCurrentIndex(w.cbMaster->findText("MD_D"));
        w.cbMasterChange();
        ASSERT_TRUE(waitIdle(w));
        design(w, "MD_E", "select * from md_e where id=:ID");
        ASSERT_TRUE(w.quD3.isOpen());
        dialogs.answerSaveFile(local);
        w.tbSaveClick();
        EXPECT_EQ(paths.toLocal(main->CurrentMDQInitDir + main->CurrentMDQLast), local);
        EXPECT_TRUE(main->CurrentMDQInitDir.endsWith(u'\\'));
        w.close();
    }
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.count("#\r"), 3);

    auto& reopened = open();
    ASSERT_TRUE(reopened.quD1.isOpen());
    ASSERT_TRUE(reopened.quD2.isOpen());
    ASSERT_TRUE(reopened.quD3.isOpen());
    EXPECT_FALSE(reopened.paBott->isHidden()) << "the master's variable is shown";
    EXPECT_EQ(reopened.pcGlavni->currentWidget(), reopened.tabGrid);
    EXPECT_EQ(column(reopened.quD2, "TXT"), QStringList({"one", "two"}));
    ASSERT_TRUE(reopened.dbgD2->dataModel()->setCurrentRow(1));
    ASSERT_TRUE(uitest::read(*reopened.dbgD3->dataModel()));
    EXPECT_EQ(column(reopened.quD3, "NOTE"), QStringList{"deep"});

    // Loading a file that holds level 1 only: the others are closed.
    const QString single = paths.toLocal(QStringLiteral("C:\\MDQ\\ONE.MDQ"));
    QFile one(single);
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    one.write("PLOM\r\n\r\nMD_M\r\nselect * from md_m\r\n#\r\n\r\n\r\n\r\n\r\n#\r\n\r\n\r\n\r\n\r\n#\r\n");
    one.close();
    dialogs.answerOpenFile(single);
    reopened.tbLoadClick();
    ASSERT_TRUE(waitIdle(reopened));
    EXPECT_TRUE(reopened.quD1.isOpen());
    EXPECT_FALSE(reopened.quD2.isOpen());
    EXPECT_FALSE(reopened.quD3.isOpen());
    EXPECT_TRUE(reopened.paBott->isHidden());
    EXPECT_EQ(main->CurrentMDQLast, "ONE.MDQ");
}

TEST_F(MasterDetailWindow, AMissingLastFileOpensTheWindowWithoutLevels) {
    main->CurrentMDQInitDir = QStringLiteral("C:\\NOWHERE\\");
    main->CurrentMDQLast = QStringLiteral("GONE.MDQ");
    dialogs.answerMessage(DialogResult::Ok, "GONE.MDQ");
    auto& w = open();
    EXPECT_FALSE(w.quD1.isOpen());
    EXPECT_EQ(w.pcGlavni->currentWidget(), w.TabNull);
}

} // namespace

// Tests of the installation records editor: the name filter, the refusal during a transaction, the operating-system template and the required fields.
#include "DeploymentFixture.h"
#include "../ui/UiTestSupport.h"

#include "deployment/TfmInstUsers.h"
#include "ui/DataMemo.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetNavigator.h"

#include <QLabel>
#include <QTabWidget>

using deployment::TfmInstUsers;
using platform::DialogResult;
using Button = ui::DataSetNavigator::Button;

namespace {

class TfmInstUsersTest : public DeploymentFixture {
protected:
    void SetUp() override {
        DeploymentFixture::SetUp();
        for (const char* name : {"ABC", "ABD", "XYZ"})
            dbaExecute(QStringLiteral("insert into orvi_util.orvi_inst (inst_desc, inst_instance) values ('%1', 'I1')")
                           .arg(QString::fromLatin1(name)));
        dbaExecute(QStringLiteral("update orvi_util.orvi_inst set inst_os='Linux' where inst_desc='XYZ'"));
    }

    void TearDown() override {
        editor.reset();
        DeploymentFixture::TearDown();
    }

    TfmInstUsers& open() {
        editor = std::make_unique<TfmInstUsers>(*main);
        settle();
        return *editor;
    }

    // The rows are read on the window's session queue; the test goes on with what they showed.
    void settle() { EXPECT_TRUE(serveEventsWhile([this] { return !editor->sessionWorkIdle(); }, 60000)); }

    QStringList names() {
        QStringList listed;
        editor->quInstUsers.fetchAll();
        for (int row = 0; row < editor->quInstUsers.recordCount(); ++row)
            listed << editor->quInstUsers.field(row, 0).asString();
        listed.sort();
        return listed;
    }

    std::unique_ptr<TfmInstUsers> editor;
};

TEST_F(TfmInstUsersTest, FilterByNamePrefixAndRefusalDuringATransaction) {
    TfmInstUsers& window = open();
    EXPECT_EQ(window.windowTitle(), "Users Instalation Parameters");
    EXPECT_EQ(names(), QStringList({"ABC", "ABD", "KALVENDO DEMO", "XYZ"}));

    window.edUpor->setText(QStringLiteral("AB"));
    window.btRefreshClick();
    settle();
    EXPECT_EQ(names(), QStringList({"ABC", "ABD"}));
    window.edUpor->clear();
    window.btRefreshClick();
    settle();
    EXPECT_EQ(names().size(), 4);

    dbaccess::Query pending(main->osOracle);
    pending.setSqlText(QStringLiteral("insert into orvi_util.orvi_inst (inst_desc, inst_instance) values ('NEW', 'I2')"));
    pending.execute();
    window.edUpor->setText(QStringLiteral("X"));
    window.pcInstalations->setCurrentWidget(window.tabSave);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Finish Transaction!"));
    window.btRefreshClick();
    settle();
    EXPECT_EQ(window.pcInstalations->currentWidget(), window.tabParam);
    EXPECT_EQ(names().size(), 4) << "the rows stay as they were";
    main->osOracle.rollback();
}

TEST_F(TfmInstUsersTest, OperatingSystemTemplateGoesOnlyIntoAnEmptyRecordBeingEdited) {
    TfmInstUsers& window = open();
    window.edUpor->setText(QStringLiteral("ABC"));
    window.btRefreshClick();
    settle();
    window.pcInstalations->setCurrentWidget(window.tabOraOS);
    EXPECT_EQ(window.quInstUsers.state(), dbaccess::DataSetState::Browse) << "showing a page changes no browsed record";
    EXPECT_TRUE(window.quInstUsers.field(QStringLiteral("INST_OS")).isNull());

    window.pcInstalations->setCurrentWidget(window.tabParam);
    window.DBNavigator1->click(Button::Edit);
    window.pcInstalations->setCurrentWidget(window.tabOraOS);
    EXPECT_EQ(window.quInstUsers.field(QStringLiteral("INST_OS")).asString(),
              QStringLiteral("OS                   :   \r\nHARD DISK    :   \r\nMEMORY        :  \r\n"));
    window.DBNavigator1->click(Button::Post);
    EXPECT_TRUE(uitest::written(*window.DBNavigator1->model()));
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from orvi_util.orvi_inst where inst_desc='ABC' and inst_os like 'OS %'")), 1);

    window.edUpor->setText(QStringLiteral("XYZ"));
    window.btRefreshClick();
    settle();
    window.DBNavigator1->click(Button::Edit);
    window.pcInstalations->setCurrentWidget(window.tabOraOS);
    EXPECT_EQ(window.quInstUsers.field(QStringLiteral("INST_OS")).asString(), "Linux");
    window.DBNavigator1->click(Button::Cancel);
}

TEST_F(TfmInstUsersTest, PostNeedsNameAndInstanceAndIsCommitted) {
    TfmInstUsers& window = open();
    window.DBNavigator1->click(Button::Insert);
    ASSERT_EQ(window.quInstUsers.state(), dbaccess::DataSetState::Insert);
    window.dsInstUsers->setFieldText(QStringLiteral("INST_DESC"), QStringLiteral("NOVA"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("INST_INSTANCE"));
    window.DBNavigator1->click(Button::Post);
    EXPECT_TRUE(uitest::written(*window.DBNavigator1->model()));
    EXPECT_EQ(window.quInstUsers.state(), dbaccess::DataSetState::Insert);

    window.dsInstUsers->setFieldText(QStringLiteral("INST_INSTANCE"), QStringLiteral("NV1"));
    window.DBNavigator1->click(Button::Post);
    EXPECT_TRUE(uitest::written(*window.DBNavigator1->model()));
    EXPECT_EQ(window.quInstUsers.state(), dbaccess::DataSetState::Browse);
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from orvi_util.orvi_inst where inst_desc='NOVA'")), 1);
    EXPECT_FALSE(main->osOracle.inTransaction());
}

TEST_F(TfmInstUsersTest, SlovenianCaptions) {
    main->currLanguage = QStringLiteral("SLO");
    TfmInstUsers& window = open();
    EXPECT_EQ(window.laInstance->text(), "Instanca:");
    EXPECT_EQ(window.pcInstalations->tabText(0), "Parametri");
    EXPECT_EQ(window.pcInstalations->tabText(1), "Init.ora datoteka");
    EXPECT_EQ(window.windowTitle(), "Users Instalation Parameters");
}

} // namespace

// Tests of the settings editor: edits applied to the main window, MONITOR.INI written, the special-parameter page.
#include "../ui/UiTestSupport.h"
#include "TfmMainFixture.h"

#include "access/Query.h"
#include "platform/IniFile.h"
#include "shell/TFmSetup.h"
#include "shell/TKript.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::DialogResult;

namespace {

class SetupTest : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        writeProgramFile(QStringLiteral("MONITOR.INI"),
                         "[PL/SQL]\r\nCURR_USER=plom\r\nCURR_SERVER=DEMO\r\nCURR_PASSWORD=secret\r\nOTHER=kept\r\n"
                         "[SELECTED]\r\nT1=PLOM.X\r\n[BAZA_DEMO]\r\nPLOM=scrambled\r\n");
        createMain();
        hooks();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        setup = std::make_unique<shell::TFmSetup>(*main);
    }

    void TearDown() override {
        setup.reset();
        TfmMainFixture::TearDown();
    }

    QString saved(const QString& key, const QString& section = QStringLiteral("PL/SQL")) const {
        return platform::IniFile(home.filePath(QStringLiteral("MONITOR.INI"))).readString(section, key);
    }

    // The date format is tried on the main session on a worker: waits for its answer.
    void settle() { ASSERT_TRUE(uitest::waitUntil([this] { return setup->settingsIdle(); }, 60000)); }

    std::unique_ptr<shell::TFmSetup> setup;
};

TEST_F(SetupTest, ShowsTheMainWindowsSettings) {
    EXPECT_EQ(setup->trenUser, "PLOM");
    EXPECT_EQ(setup->edUser->text(), "PLOM");
    EXPECT_EQ(setup->edServer->text(), "DEMO");
    EXPECT_EQ(setup->edDateFormat->text(), "DD.MM.YYYY");
    EXPECT_EQ(setup->edLoader->text(), "IMP80");
    EXPECT_EQ(setup->edTop->text(), QString::number(main->currMinTop));
    EXPECT_EQ(setup->cbCharSet->currentText(), "EASTEUROPE_CHARSET");
    EXPECT_FALSE(setup->cbSavePassword->isChecked());
    EXPECT_EQ(setup->pcSetup->currentWidget(), setup->TabParam);
    EXPECT_EQ(setup->btChangeParam->text(), "Change");
}

TEST_F(SetupTest, SavedSettingIsInTheFileAndReadAtTheNextStartWithOtherSectionsKept) {
    setup->edLoader->setText(QStringLiteral("IMP92"));
    setup->edVerType->setText(QStringLiteral("PACKAGE,PACKAGE BODY"));
    setup->edComment->setText(QStringLiteral("C:\\NOTES"));
    setup->edTop->setText(QStringLiteral("500"));
    setup->cbUnicode->setChecked(true);
    setup->show();
    setup->btSaveToDiskClick();
    settle();

    EXPECT_FALSE(setup->isVisible()) << "saving closes the editor";
    EXPECT_EQ(main->currLoader, "IMP92");
    EXPECT_EQ(main->currCommentsFile, "C:\\NOTES\\") << "the folder gets its separator";
    EXPECT_EQ(saved(QStringLiteral("CURR_LOADER")), "IMP92");
    EXPECT_EQ(saved(QStringLiteral("CURR_MIN_TOP")), "500");
    EXPECT_EQ(saved(QStringLiteral("CURR_UNICODE")), "Y");
    EXPECT_EQ(saved(QStringLiteral("CURR_PASSWORD")), "xxxxx");
    EXPECT_EQ(saved(QStringLiteral("CURR_PASSWORDUTIL")), "xxxxx");
    EXPECT_EQ(saved(QStringLiteral("OTHER")), "kept");
    EXPECT_EQ(saved(QStringLiteral("T1"), QStringLiteral("SELECTED")), "PLOM.X");
    EXPECT_EQ(saved(QStringLiteral("PLOM"), QStringLiteral("BAZA_DEMO")), "scrambled");
    EXPECT_EQ(saved(QStringLiteral("CURR_SHRANI"), QStringLiteral("MONITOR")), "N");

    setup.reset();
    createMain();
    EXPECT_EQ(main->currLoader, "IMP92");
    EXPECT_EQ(main->currVerType, "PACKAGE,PACKAGE BODY");
    EXPECT_EQ(main->currCommentsFile, "C:\\NOTES\\");
    EXPECT_EQ(main->currMinTop, 500);
    EXPECT_TRUE(main->currUnicode);
}

TEST_F(SetupTest, TickedSaveStoresThePasswordForTheServerAndUser) {
    setup->edPassword->setText(QStringLiteral("SECRET1"));
    setup->cbSavePassword->setChecked(true);
    setup->btSaveToDiskClick();
    settle();
    EXPECT_EQ(saved(QStringLiteral("CURR_SHRANI"), QStringLiteral("MONITOR")), "ECM1");
    EXPECT_EQ(shell::TKript::vzemiGeslo(QStringLiteral("DEMO"), QStringLiteral("PLOM")), "SECRET1");
    EXPECT_NE(saved(QStringLiteral("PLOM"), QStringLiteral("BAZA_DEMO")), "SECRET1") << "never in clear text";
}

TEST_F(SetupTest, RefusedDateFormatKeepsTheOldOneAndTheEditorOpen) {
    setup->edLoader->setText(QStringLiteral("IMP92"));
    setup->show();
    for (const char* mask : {"NOT A MASK", "DD.MM.YYYY\" nls_language=\"GERMAN"}) {
        setup->edDateFormat->setText(QString::fromUtf8(mask));
        dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Wrong DATE FORMAT"));
        setup->btChangeParamClick();
        settle();
        EXPECT_EQ(main->currentDateFormat, "DD.MM.YYYY") << mask;
        EXPECT_TRUE(setup->isVisible()) << mask;
    }
    EXPECT_EQ(main->currLoader, "IMP92") << "the other edits are applied";

    setup->edDateFormat->setText(QStringLiteral("YYYY-MM-DD"));
    setup->btChangeParamClick();
    settle();
    EXPECT_EQ(main->currentDateFormat, "YYYY-MM-DD");
    EXPECT_FALSE(setup->isVisible());
}

TEST_F(SetupTest, WhileDisconnectedTheDateFormatIsTakenUncheckedAndTheUserUpperCased) {
    main->osOracle.logoff();
    setup->edDateFormat->setText(QStringLiteral("DD.MM.YYYY HH24:MI"));
    setup->edUser->setText(QStringLiteral("plom"));
    setup->show();
    setup->btSaveToDiskClick();
    settle();
    EXPECT_FALSE(setup->isVisible()) << "no \"Wrong DATE FORMAT\": the scripted dialogs refuse any box";
    EXPECT_EQ(main->currentDateFormat, "DD.MM.YYYY HH24:MI");
    EXPECT_EQ(main->connUser, "PLOM");
    EXPECT_EQ(saved(QStringLiteral("CURR_USER")), "PLOM");
}

TEST_F(SetupTest, TopAndLeftMustBeWholeNumbersToBeSaved) {
    setup->edLeft->setText(QStringLiteral("12px"));
    setup->show();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("whole numbers"));
    setup->btSaveToDiskClick();
    settle();
    EXPECT_TRUE(setup->isVisible());
    EXPECT_TRUE(saved(QStringLiteral("CURR_MIN_LEFT")).isEmpty()) << "nothing written";
}

TEST_F(SetupTest, DescriptorAfterHashMustBeANumber) {
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {{"#9", false}, {"#59", false}, {";", false}, {"#x", true}, {"#", true}};
    for (const auto& c : cases) {
        setup->edDesc->setText(QString::fromUtf8(c.typed));
        if (c.refused)
            dialogs.answerMessage(DialogResult::Ok, QStringLiteral("After # there must be a valid number"));
        setup->edDescExit();
        EXPECT_EQ(setup->edDesc->text(), c.refused ? main->currDescriptor : QString::fromUtf8(c.typed)) << c.typed;
    }
}

TEST_F(SetupTest, SmallTickSetsTheFoldedStartAtOnce) {
    setup->cbSmall->setChecked(true);
    setup->cbSmallClick();
    EXPECT_EQ(main->currMinimizedMain, "D");
    setup->cbSmall->setChecked(false);
    setup->cbSmallClick();
    EXPECT_EQ(main->currMinimizedMain, "N");
}

TEST_F(SetupTest, SpecialPageInsertsThenUpdatesTheVersionAndCommits) {
    setup->mmSpecialClick();
    EXPECT_EQ(setup->pcSetup->currentWidget(), setup->tabOrviSys);
    EXPECT_TRUE(setup->edSysVersion->text().isEmpty());

    setup->edSysVersion->setText(QStringLiteral("9.2'x"));
    setup->sysSysSaveClick();
    QString value, description;
    main->BeriParameter(QStringLiteral("OracleVersion"), value, description);
    EXPECT_EQ(value, "9.2'x") << "a quote is stored as typed";

    auto editor = std::make_unique<shell::TFmSetup>(*main);
    editor->mmSpecialClick();
    EXPECT_EQ(editor->edSysVersion->text(), "9.2'x");
    editor->edSysVersion->setText(QStringLiteral("10.2"));
    editor->sysSysSaveClick();
    main->BeriParameter(QStringLiteral("OracleVersion"), value, description);
    EXPECT_EQ(value, "10.2");

    dbaccess::Query count(main->osOracle);
    count.setSqlText(QStringLiteral("select count(*) from orvi_util.sorvanesys where syssprem = 'OracleVersion'"));
    count.execute();
    EXPECT_EQ(count.field(0).asInteger(), 1);

    EXPECT_FALSE(main->osOracle.inTransaction());
    main->osOracle.rollback();
    main->BeriParameter(QStringLiteral("OracleVersion"), value, description);
    EXPECT_EQ(value, "10.2") << "the save is committed, not left to whoever settles the session next";
}

TEST_F(SetupTest, SpecialPageLeavesAnotherWindowsWorkAloneAndSaysItDidNotSave) {
    // A worksheet's uncommitted row on the main session.
    dbaccess::Query insert(main->osOracle);
    insert.setSqlText(QStringLiteral("insert into orvi_util.sorvanesys values ('Other', 'x', null)"));
    insert.execute();
    setup->mmSpecialClick();
    setup->edSysVersion->setText(QStringLiteral("10.2"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("The parameter was not saved"));
    setup->sysSysSaveClick();
    EXPECT_TRUE(main->osOracle.inTransaction()) << "the other window's work is still its own to settle";
    main->osOracle.rollback();
    QString value, description;
    main->BeriParameter(QStringLiteral("OracleVersion"), value, description);
    EXPECT_TRUE(value.isEmpty());
    main->BeriParameter(QStringLiteral("Other"), value, description);
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(SetupTest, SpecialPageWithoutItsTableSaysSo) {
    auto dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    dbaccess::Query drop(*dba);
    drop.setSqlText(QStringLiteral("drop table ORVI_UTIL.SORVANESYS"));
    drop.execute();

    setup->mmSpecialClick();
    EXPECT_TRUE(setup->edSysVersion->text().isEmpty());
    setup->edSysVersion->setText(QStringLiteral("10.2"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Parameter table ORVI_UTIL.SORVANESYS doesn't exists"));
    setup->sysSysSaveClick();
}

TEST_F(SetupTest, SlovenianCaptions) {
    main->currLanguage = QStringLiteral("SLO");
    main->setCaptions();
    shell::TFmSetup slovenian(*main);
    EXPECT_EQ(slovenian.btChangeParam->text(), "S&premeni");
    EXPECT_EQ(slovenian.btSaveToDisk->text(), "&Shrani");
    EXPECT_EQ(slovenian.btExit->text(), "&Izhod");
    EXPECT_EQ(slovenian.nizErrNiTabele, "Tabela parametrov ORVI_UTIL.SORVANESYS ne obstaja!");
    EXPECT_EQ(slovenian.nizTabNOK, "Po znaku # mora biti število");
}

} // namespace

namespace {

// A settings file that cannot be written (here a folder stands where the file should be).
class UnwritableSetupTest : public SetupTest {
protected:
    void makeSettingsFileUnwritable() {
        QFile::remove(home.filePath(QStringLiteral("MONITOR.INI")));
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("MONITOR.INI")));
    }
};

TEST_F(UnwritableSetupTest, FailedSaveIsReportedAndTheEditorStaysOpen) {
    makeSettingsFileUnwritable();
    setup->show();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("could not be saved"));
    setup->btSaveToDiskClick();
    settle();
    EXPECT_TRUE(setup->isVisible()) << "nothing typed may be lost";
}

TEST_F(UnwritableSetupTest, FailedLastVersionIsReportedAndTheEditorStaysOpen) {
    setup->edLastVer->setText(QStringLiteral("UPG_9"));
    makeSettingsFileUnwritable();
    setup->show();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("could not be saved"));
    setup->btSaveToDiskClick();
    settle();
    EXPECT_TRUE(setup->isVisible());
}

TEST_F(UnwritableSetupTest, AutomaticSaveThatFailsIsReportedAndStaysOpen) {
    makeSettingsFileUnwritable();
    setup->autoSave = true;
    setup->show();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("could not be saved"));
    setup->tiAutoSaveTimer();
    settle();
    EXPECT_TRUE(setup->isVisible());
}

} // namespace

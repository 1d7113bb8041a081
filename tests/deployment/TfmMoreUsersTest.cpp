// The multi-installation manager driven through its components: new installations and their owners,
// password changes, rights, application users, the import, the deletion of an installation, and an
// installation made here run by the multi-installation run.
#include "MoreUsersFixture.h"
#include "../ui/UiTestSupport.h"

#include "deployment/ScriptDriver.h"
#include "deployment/TfmMoreUsers.h"
#include "ui/DataSetLineEdit.h"
#include "ui/TThemedDBGrid.h"

#include <QKeyEvent>
#include <QTabWidget>

namespace {

using Button = ui::DataSetNavigator::Button;
using platform::DialogResult;

class TfmMoreUsersTest : public MoreUsersFixture {
protected:
    // Keys as the user types them into an edit, replacing its text.
    static void type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        if (text.isEmpty()) {
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(edit, &erase);
        }
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    // Escape pressed in a grid, as the user leaves a row being inserted or edited.
    static void pressEscape(QWidget* grid) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(grid, &escape);
    }

    // Navigator 1's Insert, the passwords typed, then Post; waits for the rights that follow.
    deployment::TfmMoreUsers& postNewInstallation(const QString& passPlom, const QString& passFaktur) {
        deployment::TfmMoreUsers& w = manager ? *manager : openManager();
        w.DBNavigator1->click(Button::Insert);
        EXPECT_TRUE(waitForOperation(w));
        type(w.DBEGesloPlom, passPlom);
        type(w.DBEGesloFaktur, passFaktur);
        type(w.dbeIme, QStringLiteral("Tretja"));
        w.DBNavigator1->click(Button::Post);
        EXPECT_TRUE(uitest::written(*w.DBNavigator1->model()));
        EXPECT_TRUE(waitForOperation(w));
        EXPECT_TRUE(waitForOperation(w));
        return w;
    }

    // The installation list's row of `userIndex` made current, as a click in it does.
    void chooseInstallation(deployment::TfmMoreUsers& w, int userIndex) {
        w.pcMU->setCurrentWidget(w.TabUpor);
        EXPECT_TRUE(waitForOperation(w));
        for (int row = 0; row < w.quInst.recordCount(); ++row) {
            w.dbgInst->dataModel()->setCurrentRow(row);
            if (w.quInst.field("USERINDEX").asInteger() == userIndex) {
                w.selectOwner();
                EXPECT_TRUE(waitForOperation(w));
                // The installation's users and invalid objects are read on a worker.
                EXPECT_TRUE(waitForOperation(w));
                return;
            }
        }
        ADD_FAILURE() << "no installation " << userIndex;
    }

    void chooseInstallationRow(deployment::TfmMoreUsers& w, int userIndex) {
        for (int row = 0; row < w.quInstal.recordCount(); ++row) {
            w.dbUsers->dataModel()->setCurrentRow(row);
            if (w.quInstal.field("USERINDEX").asInteger() == userIndex)
                return;
        }
        ADD_FAILURE() << "no installation " << userIndex;
    }

    QString stored(int userIndex, const QString& column) {
        return this->column("select " + column + " from orvi_util.orvi_instalations where userindex = :b1",
                            {QString::number(userIndex)})
            .value(0);
    }


    static const QStringList& ownerPrivileges() {
        static const QStringList privileges{"CREATE SEQUENCE",  "DELETE ANY TABLE",      "DROP ANY SEQUENCE",
                                            "EXECUTE ANY PROCEDURE", "INSERT ANY TABLE", "SELECT ANY DICTIONARY",
                                            "SELECT ANY TABLE", "UNLIMITED TABLESPACE",  "UPDATE ANY TABLE"};
        return privileges;
    }
};

TEST_F(TfmMoreUsersTest, OpensOnTheInstallationsWithTheFirstInstallationsOwnersChosen) {
    deployment::TfmMoreUsers& w = openManager();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Več uporabnikov-hosting"));
    EXPECT_EQ(w.pcMU->currentWidget(), w.tabSkripte);
    EXPECT_EQ(w.pcMU->tabText(2), QStringLiteral("Nastavitev instalacij"));
    EXPECT_EQ(w.pcMU->tabText(5), QStringLiteral("Uporabniki"));
    EXPECT_EQ(w.quInstal.recordCount(), 2);
    EXPECT_EQ(w.dbeUporabnik->text(), "PLOM");
    EXPECT_EQ(w.trenStateUser, "NONE");
    EXPECT_EQ(main->currUserAsFaktur, "DIRERU");
    EXPECT_EQ(w.trenutniLastnik, "PLOM");
    // The users tab follows the installation list.
    chooseInstallation(w, 2);
    EXPECT_EQ(w.quInstUpor.recordCount(), 0);
    chooseInstallation(w, 1);
    EXPECT_EQ(w.quInstUpor.recordCount(), 2);
    EXPECT_EQ(main->currUserAsPlom, "PLOM");
}

TEST_F(TfmMoreUsersTest, NewInstallation_GetsTheDefaultsAndOwnersWithTheGroupRole) {
    deployment::TfmMoreUsers& w = openManager();
    w.DBNavigator1->click(Button::Insert);
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(w.trenStateUser, "INSERT");
    EXPECT_EQ(w.dbeIndex->text(), "3");
    EXPECT_EQ(w.dbeUporabnik->text(), "IZAS3");
    EXPECT_EQ(w.dbePlom->text(), "IZAS3");
    EXPECT_EQ(w.dbeFaktur->text(), "FZAS3");
    EXPECT_EQ(w.dbeInstanca->text(), "DEMO");
    EXPECT_TRUE(w.DBEGesloPlom->text().isEmpty());
    w.DBNavigator1->click(Button::Cancel);

    postNewInstallation("GESLO3", "FGESLO3");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(w.trenStateUser, "NONE");
    EXPECT_EQ(stored(3, "fullname"), "Tretja");
    for (const auto& [owner, password] : {std::pair{"IZAS3", "GESLO3"}, std::pair{"FZAS3", "FGESLO3"}}) {
        EXPECT_EQ(logonError(owner, password), 0) << owner;
        EXPECT_EQ(column("select default_tablespace || '/' || temporary_tablespace from dba_users where username = :b1", {owner}),
                  QStringList{"PLOM_PR/TEMP"});
        EXPECT_EQ(rolesOf(owner), (QStringList{"CONNECT", "DBA", "GZAS3", "IGRUPA"})) << owner;
        EXPECT_EQ(systemPrivilegesOf(owner), ownerPrivileges()) << owner;
    }
    EXPECT_EQ(main->currUserAsFaktur, "FZAS3");
    EXPECT_FALSE(w.osOracleTMP.isConnected());
    EXPECT_FALSE(main->osOracle.inTransaction());
}

TEST_F(TfmMoreUsersTest, NewInstallation_WithoutDireruPassword_MakesOnlyThePlomOwner) {
    dialogs.answerMessage(DialogResult::Ok, "Neuspešna prijava na instanco:DEMO  uporabnik:FZAS3");
    postNewInstallation("GESLO3", "");
    EXPECT_TRUE(userExists("IZAS3"));
    EXPECT_FALSE(userExists("FZAS3"));
    EXPECT_EQ(rolesOf("IZAS3"), (QStringList{"CONNECT", "DBA", "GZAS3", "IGRUPA"}));
}

TEST_F(TfmMoreUsersTest, NewInstallation_WithAnExistingOwner_ReportsTheCreationAndStillGrants) {
    dbaExecute("create user izas3 identified by staro");
    dialogs.answerMessage(DialogResult::Ok, "NAPAKA: CREATE USER IZAS3 IDENTIFIED BY GESLO3 default tablespace plom_pr  temporary tablespace temp")
        .answerMessage(DialogResult::Ok, "Neuspešna prijava na instanco:DEMO  uporabnik:IZAS3");
    postNewInstallation("GESLO3", "FGESLO3");
    EXPECT_EQ(logonError("IZAS3", "STARO"), 0) << "the grants of the existing user still ran";
    EXPECT_TRUE(rolesOf("IZAS3").contains("DBA"));
    EXPECT_EQ(systemPrivilegesOf("IZAS3"), ownerPrivileges());
    EXPECT_FALSE(rolesOf("FZAS3").contains("GZAS3")) << "without the PLOM owner's pass no group role exists";
}

TEST_F(TfmMoreUsersTest, NewInstallation_WithAQuoteOrBlankInAnOwnerField_IsRefusedAndNothingIsWritten) {
    const struct {
        ui::DataSetLineEdit* deployment::TfmMoreUsers::*edit;
        const char* value;
        const char* field;
    } cases[] = {
        {&deployment::TfmMoreUsers::DBEGesloPlom, "a b", "PASS_PLOM"},
        {&deployment::TfmMoreUsers::dbeFaktur, "FZAS3'", "USER_FAKTUR"},
        {&deployment::TfmMoreUsers::dbeFaktur, "FZAS3/**/IDENTIFIED/**/BY/**/X", "USER_FAKTUR"},
    };
    deployment::TfmMoreUsers& w = openManager();
    for (const auto& c : cases) {
        w.DBNavigator1->click(Button::Insert);
        EXPECT_TRUE(waitForOperation(w));
        type(w.DBEGesloPlom, "GESLO3");
        type(w.DBEGesloFaktur, "FGESLO3");
        type(w.*c.edit, QString::fromLatin1(c.value));
        dialogs.answerMessage(DialogResult::Ok, QStringLiteral("NEDOVOLJEN ZNAK (ime je črka, nato črke, števke, _, $ ali #) V POLJU ") + c.field);
        w.DBNavigator1->click(Button::Post);
        EXPECT_TRUE(uitest::written(*w.DBNavigator1->model()));
        EXPECT_TRUE(waitForOperation(w));
        EXPECT_FALSE(w.isRunning());
        EXPECT_EQ(w.quInstal.state(), dbaccess::DataSetState::Insert) << c.field;
        w.DBNavigator1->click(Button::Cancel);
    }
    EXPECT_EQ(dbaCount("select count(*) from orvi_util.orvi_instalations"), 2);
    EXPECT_FALSE(userExists("IZAS3"));
    EXPECT_FALSE(userExists("FZAS3"));
}

TEST_F(TfmMoreUsersTest, EditPost_ChangesThePasswordOfTheChangedOwnerOnly) {
    deployment::TfmMoreUsers& w = openManager();
    chooseInstallationRow(w, 2);
    type(w.dbeIme, "Preimenovana");
    EXPECT_EQ(w.trenStateUser, "EDIT");
    EXPECT_EQ(w.trenStaroGesloPlom, "IZAS2");
    w.DBNavigator1->click(Button::Post);
    EXPECT_TRUE(uitest::written(*w.DBNavigator1->model()));
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(stored(2, "fullname"), "Preimenovana");
    EXPECT_EQ(logonError("IZAS2", "IZAS2"), 0) << "a changed name changes no password";

    type(w.DBEGesloPlom, "NOVO2");
    w.DBNavigator1->click(Button::Post);
    EXPECT_TRUE(uitest::written(*w.DBNavigator1->model()));
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(w.trenStateUser, "EDIT");
    EXPECT_EQ(logonError("IZAS2", "NOVO2"), 0);
    EXPECT_EQ(logonError("FZAS2", "FZAS2"), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(TfmMoreUsersTest, Rights_AreReportedOnlyWhenEveryLogonSucceeded) {
    deployment::TfmMoreUsers& w = openManager();
    dbaExecute("insert into orvi_util.orvi_inst_users (userindex, username) values (2, 'JANEZ')");
    chooseInstallation(w, 2);
    dialogs.answerMessage(DialogResult::Ok, "PRAVICE nastavljene");
    w.BtPraviceClick();
    EXPECT_FALSE(w.btPrepisi->isEnabled()) << "commands wait for the operation";
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_TRUE(w.btPrepisi->isEnabled());
    EXPECT_TRUE(rolesOf("JANEZ").contains("GZAS2"));
    EXPECT_TRUE(objectGrantsTo("GZAS2").contains("RACUNI:SELECT"));

    dbaExecute("update orvi_util.orvi_instalations set instance = 'NOWHERE' where userindex = 2");
    w.btRfsUporClick();
    EXPECT_TRUE(waitForOperation(w));
    chooseInstallation(w, 2);
    dialogs.answerMessage(DialogResult::Ok, "Neuspešna prijava na instanco:NOWHERE  uporabnik:IZAS2")
        .answerMessage(DialogResult::Ok, "Neuspešna prijava na instanco:NOWHERE  uporabnik:IZAS2");
    w.BtPraviceClick();
    EXPECT_TRUE(waitForOperation(w));
}

TEST_F(TfmMoreUsersTest, UsersRows_MakeLoginsAndRefuseANameOfAnotherInstallation) {
    dbaExecute("create user stari identified by geslo");
    dbaExecute("grant connect to stari");
    deployment::TfmMoreUsers& w = openManager();
    chooseInstallation(w, 2);
    ui::DataSetModel* users = w.dbgUpor->dataModel();
    const auto addUser = [&](const QString& name) {
        w.DBNavigator2->click(Button::Insert);
        EXPECT_EQ(w.quInstUpor.field("USERINDEX").asInteger(), 2);
        users->setFieldText("USERNAME", name);
        w.DBNavigator2->click(Button::Post);
        EXPECT_TRUE(uitest::written(*w.DBNavigator2->model()));
        EXPECT_TRUE(waitForOperation(w));
    };

    addUser("novak");
    EXPECT_EQ(logonError("NOVAK", "NOVAK"), 0);
    addUser("STARI");
    EXPECT_EQ(logonError("STARI", "GESLO"), 0) << "an existing user keeps its password";
    EXPECT_EQ(installationUsers(2), (QStringList{"STARI", "novak"})) << "a row keeps its name as typed";

    dialogs.answerMessage(DialogResult::Ok, "Izbrani uporabnik že obstaja ! Index: 2  ADMIN");
    addUser("ADMIN");
    EXPECT_EQ(w.quInstUpor.state(), dbaccess::DataSetState::Insert);
    EXPECT_TRUE(w.quInstUpor.field("USERNAME").isNull());
    // The user leaves the refused row with Escape in the grid, as with the navigator's Cancel.
    pressEscape(w.dbgUpor);
    EXPECT_EQ(w.quInstUpor.state(), dbaccess::DataSetState::Browse);
    EXPECT_EQ(installationUsers(2), (QStringList{"STARI", "novak"}));

    // A row posted again under its own name passes.
    int stari = -1;
    for (int row = 0; row < users->rowCount(); ++row)
        if (users->field(row, "USERNAME").asString() == "STARI")
            stari = row;
    ASSERT_GE(stari, 0);
    ASSERT_TRUE(users->setCurrentRow(stari));
    users->setFieldText("USERNAME", "STARI");
    users->post();
    ASSERT_TRUE(uitest::written(*users));
    EXPECT_EQ(w.quInstUpor.state(), dbaccess::DataSetState::Browse);
    EXPECT_EQ(w.quInstUpor.state(), dbaccess::DataSetState::Browse);

    dialogs.answerMessage(DialogResult::Ok, "NEDOVOLJEN ZNAK (ime je črka, nato črke, števke, _, $ ali #) V POLJU USERNAME");
    addUser("dva dela");
    EXPECT_EQ(w.quInstUpor.state(), dbaccess::DataSetState::Insert);
    pressEscape(w.dbgUpor);
    EXPECT_EQ(w.quInstUpor.state(), dbaccess::DataSetState::Browse);
    EXPECT_EQ(installationUsers(2), (QStringList{"STARI", "novak"}));
    EXPECT_EQ(dbaCount("select count(*) from all_users where username = 'DVA DELA'"), 0);
}

// "+", a name of another installation, OK, Esc, another installation and back: no row without a
// name may be stored, since no statement could ever drop it.
TEST_F(TfmMoreUsersTest, UsersRows_ARowWithoutANameIsNeverStored) {
    deployment::TfmMoreUsers& w = openManager();
    EXPECT_TRUE(w.DBNavigator2->buttonVisible(Button::Cancel)) << "an insert can be given up";
    chooseInstallation(w, 2);
    const int before = static_cast<int>(installationUsers(2).size());
    w.DBNavigator2->click(Button::Insert);
    dialogs.answerMessage(DialogResult::Ok, "Izbrani uporabnik že obstaja ! Index: 2  ADMIN");
    w.dbgUpor->dataModel()->setFieldText("USERNAME", "ADMIN");
    w.DBNavigator2->click(Button::Post);
    EXPECT_TRUE(uitest::written(*w.DBNavigator2->model()));
    EXPECT_TRUE(waitForOperation(w));
    // The name is emptied; posting the row as it is now is refused by the name rule.
    dialogs.answerMessage(DialogResult::Ok, "POLJE USERNAME NE SME BITI PRAZNO");
    w.DBNavigator2->click(Button::Post);
    EXPECT_TRUE(uitest::written(*w.DBNavigator2->model()));
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(static_cast<int>(installationUsers(2).size()), before);
    EXPECT_EQ(w.quInstUpor.state(), dbaccess::DataSetState::Insert);
    w.DBNavigator2->click(Button::Cancel);
    EXPECT_EQ(column("select count(*) from orvi_util.orvi_inst_users where username is null", {}).value(0), "0");
}

TEST_F(TfmMoreUsersTest, UsersRows_DeletionDropsTheUserUnlessItIsConnected) {
    dbaExecute("create user novak identified by novak");
    dbaExecute("grant connect to novak");
    dbaExecute("insert into orvi_util.orvi_inst_users (userindex, username) values (2, 'NOVAK')");
    deployment::TfmMoreUsers& w = openManager();
    chooseInstallation(w, 2);
    ASSERT_EQ(w.quInstUpor.recordCount(), 1);

    auto connected = logon("NOVAK", "NOVAK");
    dialogs.answerMessage(DialogResult::Ok, "Delete record?").answerMessage(DialogResult::Ok, "ORA-01940");
    w.DBNavigator2->click(Button::Delete);
    EXPECT_TRUE(uitest::written(*w.DBNavigator2->model()));
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(installationUsers(2), QStringList{"NOVAK"});
    EXPECT_TRUE(userExists("NOVAK"));

    connected.reset();
    dialogs.answerMessage(DialogResult::Cancel, "Delete record?");
    w.DBNavigator2->click(Button::Delete);
    EXPECT_TRUE(uitest::written(*w.DBNavigator2->model()));
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_TRUE(userExists("NOVAK"));
    dialogs.answerMessage(DialogResult::Ok, "Delete record?");
    w.DBNavigator2->click(Button::Delete);
    EXPECT_TRUE(uitest::written(*w.DBNavigator2->model()));
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_TRUE(installationUsers(2).isEmpty());
    EXPECT_FALSE(userExists("NOVAK"));
}

TEST_F(TfmMoreUsersTest, Import_TakesTheSelectedInstallationsUsersWithItsOwnCredentials) {
    deployment::TfmMoreUsers& w = openManager();
    chooseInstallation(w, 2);
    // Another installation's owners were chosen last (elsewhere); the import still reads installation 2.
    main->currUserAsPlom = "PLOM";
    main->currPassAsPlom = "PLOM";
    w.btPrepisiClick();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(installationUsers(2), (QStringList{"I2ANA", "I2MARKO", "I2PETRA"}));
    EXPECT_EQ(w.quInstUpor.recordCount(), 3);
    EXPECT_EQ(main->currUserAsPlom, "IZAS2");
    EXPECT_EQ(logonError("I2ANA", "I2ANA"), 0);
    EXPECT_EQ(installationUsers(1), (QStringList{"ADMIN", "JANEZ"}));

    main->currUserAsPlom = "PLOM";
    main->currPassAsPlom = "PLOM";
    w.btPrepisiClick();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(installationUsers(2), (QStringList{"I2ANA", "I2MARKO", "I2PETRA"}));
    EXPECT_EQ(installationUsers(1), (QStringList{"ADMIN", "JANEZ"}));
    EXPECT_EQ(column("select username from plom.isec_users where username like 'I2%'"), QStringList{});
}

TEST_F(TfmMoreUsersTest, Deletion_AnsweredNo_ChangesNothing) {
    deployment::TfmMoreUsers& w = openManager();
    chooseInstallationRow(w, 2);
    dialogs.answerMessage(DialogResult::No, "BRISANJE UPORABNIKA - PAZITE !!!");
    w.brBrisanjeClick();
    EXPECT_FALSE(w.isRunning());
    EXPECT_EQ(dbaCount("select count(*) from orvi_util.orvi_instalations"), 2);
}

TEST_F(TfmMoreUsersTest, Deletion_DropsItsUsersAndDeletesExactlyItsRowsButKeepsOwnersAndRole) {
    dbaExecute("update orvi_util.orvi_instalations set username = 'DRUGA' where userindex = 2");
    dbaExecute("create user i2a identified by i2a");
    dbaExecute("create role gzas2");
    dbaExecute("insert into orvi_util.orvi_inst_users (userindex, username) values (2, 'I2A')");
    dbaExecute("insert into orvi_util.orvi_inst_users (userindex, username) values (2, 'I2GONE')");
    storeRows("S_DRUGA", {"select 1 from dual"});
    dbaExecute("update orvi_util.orvi_exs set script_owner = 'DRUGA' where script_name = 'S_DRUGA'");
    storeRows("S_IZAS2", {"select 1 from dual"});
    dbaExecute("update orvi_util.orvi_exs set script_owner = 'IZAS2' where script_name = 'S_IZAS2'");
    deployment::TfmMoreUsers& w = openManager();
    chooseInstallationRow(w, 2);

    dialogs.answerMessage(DialogResult::Yes, "BRISANJE UPORABNIKA - PAZITE !!!")
        .answerMessage(DialogResult::Ok, "NAPAKA: DROP USER I2GONE");
    w.brBrisanjeClick();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_FALSE(userExists("I2A"));
    EXPECT_TRUE(installationUsers(2).isEmpty());
    EXPECT_TRUE(rowsOf("S_DRUGA").empty());
    EXPECT_EQ(rowsOf("S_IZAS2").size(), 1u);
    EXPECT_EQ(rowsOf("DEMO_2024_1").size(), 1u);
    EXPECT_EQ(dbaCount("select count(*) from orvi_util.orvi_instalations where userindex = 2"), 0);
    EXPECT_TRUE(userExists("IZAS2"));
    EXPECT_TRUE(userExists("FZAS2"));
    EXPECT_EQ(column("select role from dba_roles where role = 'GZAS2'"), QStringList{"GZAS2"});
    EXPECT_EQ(w.quInstal.recordCount(), 1);
    EXPECT_EQ(w.quInst.recordCount(), 1);
    EXPECT_EQ(w.trenStateUser, "NONE");
}

TEST_F(TfmMoreUsersTest, Deletion_ThatFails_LeavesEveryRowAndNothingPending) {
    storeRows("S_IZAS2", {"select 1 from dual"});
    dbaExecute("update orvi_util.orvi_exs set script_owner = 'IZAS2' where script_name = 'S_IZAS2'");
    dbaExecute("insert into orvi_util.orvi_inst_users (userindex, username) values (2, 'JANEZ2')");
    hooks().failExecution("delete orvi_util.orvi_instalations", 1, 1013);
    deployment::TfmMoreUsers& w = openManager();
    chooseInstallationRow(w, 2);
    dialogs.answerMessage(DialogResult::Yes, "BRISANJE UPORABNIKA - PAZITE !!!")
        .answerMessage(DialogResult::Ok, "NAPAKA: DROP USER JANEZ2")
        .answerMessage(DialogResult::Ok, "ORA-01013");
    w.brBrisanjeClick();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(rowsOf("S_IZAS2").size(), 1u);
    EXPECT_EQ(installationUsers(2), QStringList{"JANEZ2"});
    EXPECT_EQ(dbaCount("select count(*) from orvi_util.orvi_instalations"), 2);
    EXPECT_FALSE(main->osOracle.inTransaction());
    EXPECT_EQ(w.quInstal.recordCount(), 2);
}

TEST_F(TfmMoreUsersTest, ClosingWaitsForTheOperationAndOnlyHides) {
    deployment::TfmMoreUsers& w = openManager();
    w.show();
    chooseInstallation(w, 2);
    dialogs.answerMessage(DialogResult::Ok, "Operacija se še izvaja").answerMessage(DialogResult::Ok, "PRAVICE nastavljene");
    w.BtPraviceClick();
    EXPECT_FALSE(w.property("threadNadaljuj").toBool());
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(waitForOperation(w));
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(manager.isNull()) << "closing only hides the manager";
    EXPECT_EQ(main->currUserAsPlom, "IZAS2") << "the chosen owners stay with the main window";
}

// An installation made in the manager, its owners made administrators, is run by a "@MU_" command
// file like the others, and the manager shows the run's status.
TEST_F(TfmMoreUsersTest, InstallationMadeHere_IsRunByTheMultiInstallationRun) {
    postNewInstallation("GESLO3", "FGESLO3");
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    delete manager.data();
    dbaExecute("insert into plom.isec_users (user__id, username, useradmi) values (31, 'IZAS3', 1)");

    workInProgramFolder();
    writeProgramFile(QStringLiteral("vecInstalacij"), "DEMO TRUE\r\n");
    writeProgramFile(QStringLiteral("MU_CMDS.TXT"), "CONNECT plom plom demo\r\nSCRIPT mu_probe c:\\sql\r\n");
    writeScriptFile("C:\\SQL\\MU_PROBE.SQL", "create table mu_probe (id number)\r\n/\r\n");
    main.reset();
    createMain({"@MU_CMDS.TXT"});
    ASSERT_TRUE(main->currMoreInstall);
    main->drivenWindows.add(QStringLiteral("SCRIPT"), std::make_unique<deployment::ScriptDriver>());
    main->FormActivate();

    for (const char* owner : {"PLOM", "IZAS2", "IZAS3"})
        EXPECT_EQ(column("select owner from dba_tables where table_name = 'MU_PROBE' and owner = :b1", {owner}).size(), 1) << owner;
    deployment::TfmMoreUsers& w = openManager();
    QStringList statuses;
    for (int row = 0; row < 3; ++row)
        statuses << w.dbUsers->dataModel()->field(row, "LASTSCRIPTSTATUS").asString();
    EXPECT_EQ(statuses, (QStringList{"X", "X", "X"}));
    dbaExecute("update orvi_util.orvi_instalations set lastscriptstatus = 'E' where userindex = 3");
    w.DBNavigator1->click(Button::Refresh);
    ASSERT_TRUE(uitest::read(*w.dbUsers->dataModel()));
    EXPECT_EQ(w.dbUsers->dataModel()->field(2, "LASTSCRIPTSTATUS").asString(), "E");
}

} // namespace

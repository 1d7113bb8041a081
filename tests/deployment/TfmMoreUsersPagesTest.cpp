// The manager's overview and repair pages driven through their components: the overview of executed and missing
// scripts, invalid counts and compiling, re-creating invalid objects, the log repair, the audit run, the copy of the
// statement table and the deletion of statement rows.
#include "MoreUsersFixture.h"

#include "deployment/AuditRun.h"
#include "deployment/TfmMoreUsers.h"
#include "deployment/TfmScript.h"
#include "ui/DataSetMemo.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using platform::DialogResult;

class TfmMoreUsersPagesTest : public MoreUsersFixture {
protected:
    static QStringList values(ui::TThemedDBGrid* grid, const QString& field) {
        QStringList texts;
        dbaccess::DataSet* rows = grid->dataSet();
        if (!rows || !rows->isOpen())
            return texts;
        rows->fetchAll();
        for (int row = 0; row < rows->recordCount(); ++row)
            texts << rows->field(row, rows->fieldIndex(field)).asString();
        return texts;
    }

    static void chooseRow(ui::TThemedDBGrid* grid, const QString& field, const QString& value) {
        const QStringList rows = values(grid, field);
        ASSERT_TRUE(rows.contains(value)) << value.toStdString();
        grid->dataModel()->setCurrentRow(static_cast<int>(rows.indexOf(value)));
    }

    QString status(const QString& owner, const QString& name) {
        return column("select status from all_objects where owner = :b1 and object_name = :b2", {owner, name}).value(0);
    }

};

TEST_F(TfmMoreUsersPagesTest, OpensOnTheOverviewOfTheLatestDayWithItsPagesInOrder) {
    deployment::TfmMoreUsers& w = openManager();
    const QStringList captions{"Izvedene skripte", "Napake", "Nastavitev instalacij", "Popravi napake iz LOG datoteke",
                               "Invalidni objekti", "Uporabniki", "Brisi skripte"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(w.pcMU->tabText(i), captions[i]);
    EXPECT_EQ(w.pcMU->currentWidget(), w.tabSkripte);
    EXPECT_EQ(w.eddatumOD->text(), "15.01.2024");
    EXPECT_TRUE(w.dbgSkripte->isVisibleTo(&w));
    EXPECT_EQ(values(w.dbgSkripte, "SCRIPT_NAME"), (QStringList{"DEMO_2024_1", "DEMO_2024_2"}));
    // By default E and N rows: installation 2 with its failed statement.
    EXPECT_EQ(values(w.dbgInstall, "USERNAME"), QStringList{"IZAS2"});
    EXPECT_EQ(values(w.dbgNapake, "SCRIPT_STAT"), QStringList{"E"});
    EXPECT_EQ(w.dbmNapaka->toPlainText(), "ORA-00942: table or view does not exist");
    // The invalid page opens on the first installation's PLOM owner.
    EXPECT_TRUE(w.spInvalidPlom->isChecked());
    EXPECT_EQ(w.laLastnik->text(), "PLOM");
    EXPECT_TRUE(w.laUpor->text().isEmpty());
}

TEST_F(TfmMoreUsersPagesTest, Overview_FollowsTheBoxesTheModeAndTheInstallationRow) {
    deployment::TfmMoreUsers& w = openManager();
    w.cbIzvedeno->setChecked(true);
    w.cbNapake->setChecked(false);
    w.cbNeizvedeno->setChecked(false);
    w.btOsveziClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(values(w.dbgInstall, "USERNAME"), (QStringList{"PLOM", "IZAS2"}));
    EXPECT_EQ(values(w.dbgNapake, "SCRIPT_NAME"), QStringList{"DEMO_2024_1"});
    chooseRow(w.dbgInstall, "USERNAME", "IZAS2");
    w.dbgInstallCellClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(values(w.dbgNapake, "SCRIPT_STAT"), QStringList{"X"});

    w.rbManjkajoce->click();
    EXPECT_FALSE(w.dbmSkripta->isVisibleTo(&w));
    w.btOsveziClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(values(w.dbgInstall, "USERNAME"), (QStringList{"PLOM", "IZAS2"}));
    chooseRow(w.dbgInstall, "USERNAME", "IZAS2");
    w.dbgInstallCellClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(values(w.dbgNapake, "SCRIPT_NAME"), QStringList{"DEMO_2024_1"});
    // The mode lasts: the radio button has nothing that switches it off.
    EXPECT_TRUE(w.rbManjkajoce->isChecked());

    w.cbZap->setEditText("IME");
    dialogs.answerMessage(DialogResult::Ok, "ORA-");
    w.btOsveziClick();
    ASSERT_TRUE(waitForOperation(w));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith("ORA-")) << messages().last().toStdString();
}

TEST_F(TfmMoreUsersPagesTest, Overview_DoubleClickOpensTheScriptWindowOnThatScript) {
    QPointer<deployment::TfmScript> opened;
    main->windowOpeners.add(QStringLiteral("fmScript"), [&opened](workspace::Workspace& m, platform::Dialogs&) {
        opened = new deployment::TfmScript(m);
        return opened.data();
    });
    deployment::TfmMoreUsers& w = openManager();
    w.dbgNapakeDblClick();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->p_auto);
    EXPECT_EQ(opened->cbAllScripts->currentText(), "DEMO_2024_2");
    delete opened.data();
}

TEST_F(TfmMoreUsersPagesTest, Errors_CountsEveryOwnerAndCompilesTheChosenOnesObjects) {
    deployment::TfmMoreUsers& w = openManager();
    dbaExecute("create view plom.v_napaka_zelo_dolgega_imena_ki_ima_petdeset_znakov as select * from dual");
    dbaExecute("create or replace procedure orvi_util.\"MesanaVelikost\" is begin null; end;");
    dbaExecute("create table orvi_util.t_err (a number)");
    dbaExecute("create or replace view orvi_util.v_err as select a from orvi_util.t_err");
    dbaExecute("alter table orvi_util.t_err add (b number)");
    dbaExecute("alter table plom.partnerji add (opomba_x varchar2(10))");
    w.pcMU->setCurrentWidget(w.TabErrors);
    ASSERT_TRUE(waitForOperation(w));
    // Each owner with the number of its invalid objects.
    QStringList counts;
    dbaccess::DataSet* rows = w.DBGrid1->dataSet();
    ASSERT_TRUE(rows && rows->isOpen());
    rows->fetchAll();
    for (int row = 0; row < rows->recordCount(); ++row)
        counts << rows->field(row, 0).asString() + u'|' + rows->field(row, 1).asString();
    counts.sort();
    EXPECT_EQ(counts, (QStringList{"IZAS2|3", "ORVI_UTIL|1", "PLOM|2"}));
    chooseRow(w.DBGrid1, "OWNER", "IZAS2");
    w.DBGrid1CellClick();
    ASSERT_TRUE(waitForOperation(w));
    // The procedure reads the changed table too.
    EXPECT_EQ(values(w.DBGrid2, "IME"), (QStringList{"ONEMOGOCI_UPORABNIKA", "BTISEC_USERS", "V_AKTIVNI_UPORABNIKI"}));
    EXPECT_EQ(values(w.DBGrid2, "OBJECT_TYPE").value(1), "TRIGGER");   // the blanks are trimmed on fetching
    w.btPrevediUporClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(status("IZAS2", "V_AKTIVNI_UPORABNIKI"), "VALID");
    EXPECT_EQ(status("IZAS2", "BTISEC_USERS"), "VALID");
    EXPECT_TRUE(values(w.DBGrid2, "IME").isEmpty());
    EXPECT_EQ(column("select when_clause from all_triggers where owner = 'IZAS2'").value(0), "NOVI.USERENAB IS NULL");
}

TEST_F(TfmMoreUsersPagesTest, Errors_LongAndMixedCaseNamesCompileByTheirFullName) {
    dbaExecute("create table orvi_util.t_err (a number)");
    dbaExecute("create view orvi_util.v_napaka_zelo_dolgega_imena_ki_ima_petdeset_znakov as select a from orvi_util.t_err");
    dbaExecute("create view orvi_util.\"MesanaVelikost\" as select a from orvi_util.t_err");
    dbaExecute("alter table orvi_util.t_err add (b number)");
    deployment::TfmMoreUsers& w = openManager();
    w.pcMU->setCurrentWidget(w.TabErrors);
    ASSERT_TRUE(waitForOperation(w));
    chooseRow(w.DBGrid1, "OWNER", "ORVI_UTIL");
    w.DBGrid1CellClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_TRUE(values(w.DBGrid2, "OBJECT_NAME").contains("V_NAPAKA_ZELO_DOLGEGA_IMENA_KI_IMA_PETDE"));
    w.btPrevediUporClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(status("ORVI_UTIL", "V_NAPAKA_ZELO_DOLGEGA_IMENA_KI_IMA_PETDESET_ZNAKOV"), "VALID");
    EXPECT_EQ(status("ORVI_UTIL", "MesanaVelikost"), "VALID");
}

TEST_F(TfmMoreUsersPagesTest, Invalid_RecreatesTheChosenOwnersObjectsOnItsInstallation) {
    deployment::TfmMoreUsers& w = openManager();
    w.pcMU->setCurrentWidget(w.tabInvalid);
    EXPECT_TRUE(waitForOperation(w));
    chooseRow(w.dbgPrevedi, "USERNAME", "IZAS2");
    w.selectOwner();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(w.laLastnik->text(), "IZAS2");
    EXPECT_EQ(values(w.DBGUserNapake, "OBJECT_NAME"), (QStringList{"ONEMOGOCI_UPORABNIKA", "BTISEC_USERS", "V_AKTIVNI_UPORABNIKI"}));
    chooseRow(w.DBGUserNapake, "OBJECT_NAME", "BTISEC_USERS");
    w.DBGUserNapakeCellClick();
    EXPECT_TRUE(w.meProcedura->toPlainText().contains("WHEN (NOVI.USERENAB IS NULL)"));
    main->pAutoG = true;
    w.btPrevediInvalideClick();
    EXPECT_FALSE(w.btPrevediInvalide->isEnabled());
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_FALSE(main->pAutoG);
    EXPECT_EQ(status("IZAS2", "V_AKTIVNI_UPORABNIKI"), "VALID");
    EXPECT_EQ(status("IZAS2", "BTISEC_USERS"), "VALID");
    EXPECT_EQ(w.DBGUserNapake->dataSet(), &w.quInvalid);
    EXPECT_TRUE(values(w.DBGUserNapake, "OBJECT_NAME").isEmpty());
    EXPECT_FALSE(w.osOracleTMP.isConnected());
    // The DIRERU owner has nothing invalid.
    w.spInvalidFaktur->click();
    EXPECT_FALSE(w.spInvalidPlom->isChecked());
    EXPECT_EQ(w.laLastnik->text(), "FZAS2");
}

TEST_F(TfmMoreUsersPagesTest, Invalid_AFailingObjectStopsWithItsMessageAndTheStateIsRestored) {
    dbaExecute("create table izas2.t_gone (a number)");
    dbaExecute("create view izas2.a_gone as select a from izas2.t_gone");
    dbaExecute("drop table izas2.t_gone");
    deployment::TfmMoreUsers& w = openManager();
    chooseRow(w.dbgPrevedi, "USERNAME", "IZAS2");
    w.selectOwner();
    EXPECT_TRUE(waitForOperation(w));
    dialogs.answerMessage(DialogResult::Ok, "ORA-00942");
    w.btPrevediInvalideClick();
    ASSERT_TRUE(waitForOperation(w));
    // The view that fails comes first; the re-creation stops there.
    EXPECT_EQ(status("IZAS2", "V_AKTIVNI_UPORABNIKI"), "INVALID");
    EXPECT_EQ(w.DBGUserNapake->dataSet(), &w.quInvalid);
    EXPECT_FALSE(w.osOracleTMP.isConnected());

    // A logon that fails names the instance and the user, and nothing is re-created.
    dbaExecute("update orvi_util.orvi_instalations set pass_plom = 'NAPACNO' where userindex = 2");
    w.openInstallations();
    EXPECT_TRUE(waitForOperation(w));
    chooseRow(w.dbgPrevedi, "USERNAME", "IZAS2");
    w.selectOwner();
    EXPECT_TRUE(waitForOperation(w));
    dbaExecute("drop view izas2.a_gone");
    dialogs.answerMessage(DialogResult::Ok, "Neuspešna prijava na instanco:DEMO  uporabnik:IZAS2");
    w.btPrevediInvalideClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(status("IZAS2", "V_AKTIVNI_UPORABNIKI"), "INVALID");
}

TEST_F(TfmMoreUsersPagesTest, LogRepair_CreatesTheLoggedTriggersAndReportsThoseThatFail) {
    // IZAS2's log: a trigger wrapped at 80 characters with a nested block, one that fails, and
    // one the log ends inside. The DIRERU log is missing.
    writeScriptFile("C:\\IMPORTLOG\\IZAS2.LOG",
                    "IMP-00017: following statement failed with ORACLE error 4098:\n"
                    " \"CREATE TRIGGER \"IZAS2\".\"BT_LOG\" BEFORE INSERT OR UPDATE ON \"IZAS2\".\"ISEC_USERS\"\"\n"
                    " \"FOR EACH ROW BEGIN\"\n"
                    " \"  BEGIN :NEW.USERDEF1 := SUBSTR(NVL(:NEW.USERDEF1, :NEW.USERNAME) || ' uvoz', 1, 3\"\n"
                    " \"0);\"\n"
                    " \"  END;\"\n"
                    " \"END;\"\n"
                    "IMP-00017: following statement failed with ORACLE error 4098:\n"
                    " \"CREATE TRIGGER \"IZAS2\".\"BT_NAPAKA\" BEFORE INSERT ON \"IZAS2\".\"NI_TABELE\" FOR EACH ROW\"\n"
                    " \"BEGIN NULL; END;\"\n"
                    " \"CREATE TRIGGER \"IZAS2\".\"BT_ODPRT\" BEFORE INSERT ON \"IZAS2\".\"ISEC_USERS\" FOR EACH ROW\"\n"
                    " \"BEGIN\"\n");
    deployment::TfmMoreUsers& w = openManager();
    w.pcMU->setCurrentWidget(w.tabLogFile);
    EXPECT_TRUE(waitForOperation(w));
    chooseRow(w.dbgLog, "USERNAME", "IZAS2");
    w.dbgLogCellClick();
    EXPECT_EQ(w.laUpor->text(), "IZAS2");
    w.edLogFile->setText("C:\\importlog\\");
    w.Button1Click();
    EXPECT_TRUE(w.meLogFile->toPlainText().contains("BT_LOG"));
    dialogs.answerMessage(DialogResult::Ok, "KONEC PREVAJANJA NAPAK IZ LOG DATOTEKE!");
    w.btIzvediClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(status("IZAS2", "BT_LOG"), "VALID") << column("select text from all_errors where name = 'BT_LOG'").join("|").toStdString()
        << column("select text from all_source where name = 'BT_LOG' order by line").join("|").toStdString();
    // The wrapped line is joined back without its break.
    EXPECT_TRUE(column("select text from all_source where name = 'BT_LOG' order by line").join("").contains("' uvoz', 1, 30);"));
    EXPECT_EQ(status("IZAS2", "BT_NAPAKA"), "");
    const QStringList report = w.meTrigg->toPlainText().split('\n');
    ASSERT_EQ(report.size(), 3) << w.meTrigg->toPlainText().toStdString();
    EXPECT_TRUE(report[0].startsWith("NOK:   CREATE TRIGGER IZAS2.BT_NAPAKA"));
    EXPECT_TRUE(report[1].startsWith("NOK:   CREATE TRIGGER IZAS2.BT_ODPRT"));
    EXPECT_TRUE(report[2].contains("fZAS2.log"));
}

TEST_F(TfmMoreUsersPagesTest, Audit_CountsTheScriptsThatFailAndStopsAtAMissingFile) {
    QDir folder(deployment::AuditRun::folder(home.path()));
    ASSERT_TRUE(folder.mkpath("."));
    const auto write = [&folder](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("AUDIT.LST", "BTPR107PAR.SQL\nPCKAUDITSERVER.SQL\n");
    // Written for PLOM; IZAS2 has no parameter table, so the trigger fails there.
    write("BTPR107PAR.SQL", "CREATE OR REPLACE TRIGGER PLOM.BTPR107PAR BEFORE INSERT ON PLOM.PR107PAR FOR EACH ROW\n"
                            "BEGIN\n  NULL;\nEND;");
    write("PCKAUDITSERVER.SQL", "CREATE OR REPLACE PACKAGE PLOM.PCKAUDITSERVER AS\n  x NUMBER;\nEND;");
    deployment::TfmMoreUsers& w = openManager();
    chooseRow(w.dbgLog, "USERNAME", "IZAS2");
    dialogs.answerMessage(DialogResult::Ok, "Prevedene procedure in triggerji za Audit   z 1 napak");
    w.btPrevediSpecialneBlokeClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(status("IZAS2", "PCKAUDITSERVER"), "VALID");
    // Put into the installation's names: PLOM's own package is not touched.
    EXPECT_EQ(column("select count(*) from all_objects where owner = 'IZAS2' and object_name = 'PCKAUDITSERVER'").value(0), "1");
    EXPECT_FALSE(w.osOracleTMP.isConnected());

    write("AUDIT.LST", "BTPR107PAR.SQL\nNI.SQL\nPCKAUDITSERVER.SQL\n");
    dialogs.answerMessage(DialogResult::Ok, "NI.SQL");
    w.btPrevediSpecialneBlokeClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_FALSE(w.osOracleTMP.isConnected());
}

TEST_F(TfmMoreUsersPagesTest, Copy_RefusesAnInstallationThatHasRowsAndCopiesOnce) {
    deployment::TfmMoreUsers& w = openManager();
    dbaExecute("create table izas2.orvi_exs (script_name varchar2(30), script_counter number, script_stat varchar2(1), "
               "script_cont long, script_err varchar2(2000))");
    dbaExecute("insert into izas2.orvi_exs values ('UVOZ', 1, 'X', 'select 1 from dual', null)");
    dbaExecute("delete orvi_util.orvi_exs where script_owner = 'IZAS2'");
    chooseRow(w.dbgLog, "USERNAME", "IZAS2");
    dialogs.answerMessage(DialogResult::Ok, "Tabela ORVI_EXS prepisana");
    w.btOrviEXSClick();
    ASSERT_TRUE(waitForOperation(w));
    EXPECT_EQ(column("select script_name from orvi_util.orvi_exs where script_owner = 'IZAS2'"), QStringList{"UVOZ"});
    EXPECT_TRUE(w.osOracleTMP.isConnected());
    dialogs.answerMessage(DialogResult::Ok, "Podatki že obstajajo v ORVI_UTIL.ORVI_EXS !!!");
    w.btOrviEXSClick();
    ASSERT_TRUE(waitForOperation(w));
}

TEST_F(TfmMoreUsersPagesTest, Deletion_ListsAndDeletesTheRowsTheEditsPick) {
    deployment::TfmMoreUsers& w = openManager();
    w.pcMU->setCurrentWidget(w.TabBrisiSkripte);
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(values(w.sbBrisaneSkripte, "SCRIPT_NAME"), (QStringList{"DEMO_2024_1", "DEMO_2024_2"}));
    // All three at "%": nothing is asked and nothing deleted.
    w.btBrisanjeSkriptClick();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_TRUE(dialogs.calls().empty());

    struct Case {
        const char *manjse, *enaka, *od;
        QStringList listed;
    };
    const Case cases[] = {
        {"DEMO_2024_1", "%", "%", {"DEMO_2024_1"}},
        {"%", "DEMO_2024_2", "%", {"DEMO_2024_2"}},
        {"", "DEMO", "%", {"DEMO_2024_1", "DEMO_2024_2"}},
        {"%", "%", "16.01.2024", {"DEMO_2024_1", "DEMO_2024_2"}},
        {"%", "%", "14.01.2024", {}},
        {"%", "O'NEIL", "%", {}},
    };
    for (const Case& c : cases) {
        w.edBrisiSkripteManjse->setText(c.manjse);
        w.edBrisiSkripteLike->setText(c.enaka);
        w.edBrisiSkripteOd->setText(c.od);
        w.btPrikazSkriptZaBrisanjeClick();
        EXPECT_TRUE(waitForOperation(w));
        EXPECT_EQ(values(w.sbBrisaneSkripte, "SCRIPT_NAME"), c.listed) << c.manjse << c.enaka << c.od;
    }

    // Leaving "manjše" proposes its first letter; a double click takes the row's name.
    w.edBrisiSkripteManjse->setText("DEMO_2024_2");
    w.edBrisiSkripteManjseExit();
    EXPECT_EQ(w.edBrisiSkripteLike->text(), "D%");
    w.edBrisiSkripteOd->setText("%");
    w.btPrikazSkriptZaBrisanjeClick();
    EXPECT_TRUE(waitForOperation(w));
    w.sbBrisaneSkripte->dataModel()->setCurrentRow(1);
    w.sbBrisaneSkripteDblClick();
    EXPECT_EQ(w.edBrisiSkripteLike->text(), "DEMO_2024_2");

    dialogs.answerMessage(DialogResult::No, "ALI ZARES HOČETE BRISATI IZBRANE SKRIPTE?");
    w.btBrisanjeSkriptClick();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(column("select count(*) from orvi_util.orvi_exs where script_name = 'DEMO_2024_2'").value(0), "2");
    dialogs.answerMessage(DialogResult::Yes, "ALI ZARES HOČETE BRISATI IZBRANE SKRIPTE?");
    dialogs.answerMessage(DialogResult::Ok, "Skripte so brisane");
    w.btBrisanjeSkriptClick();
    EXPECT_TRUE(waitForOperation(w));
    EXPECT_EQ(column("select count(*) from orvi_util.orvi_exs where script_name = 'DEMO_2024_2'").value(0), "0");
    EXPECT_EQ(column("select count(*) from orvi_util.orvi_exs where script_name = 'DEMO_2024_1'").value(0), "1");
    EXPECT_EQ(w.edBrisiSkripteLike->text(), "%");
    EXPECT_EQ(values(w.sbBrisaneSkripte, "SCRIPT_NAME"), QStringList{"DEMO_2024_1"});
}

} // namespace

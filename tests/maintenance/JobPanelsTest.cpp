// The monitoring, table-size and analysis panels, and the jobs they start.
#include "JobPanelFixture.h"
#include "../ui/UiTestSupport.h"

#include "maintenance/TFmDolTabel.h"
#include "maintenance/TfmAly.h"
#include "maintenance/TfmOrviMonitor.h"
#include "ui/DataSetComboBox.h"
#include "ui/DataSetLineEdit.h"
#include "ui/DataSetNavigator.h"
#include "ui/DataSetTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using platform::DialogResult;

namespace {

// Adds readers of dba_jobs and of the panels' grids, and statements run as PLOM, to the job-panel
// fixture.
class JobPanelsTest : public JobPanelFixture {
protected:
    // The pattern is pasted into an upper-cased LIKE, so it must be given in upper case. Each row
    // reads "log_user what next_date interval", ordered by job number.
    QStringList jobs(const QString& pattern) {
        return dbaRows(QStringLiteral("select log_user || ' ' || what || ' ' || to_char(next_date, 'DD.MM.YYYY HH24:MI') || ' ' || interval "
                                      "from dba_jobs where upper(what) like '%%1%' order by job")
                           .arg(pattern));
    }

    // Rows are joined as "cell|cell|…". A cell with no item reads as empty, so a blank separator
    // row reads "||||".
    static QStringList gridRows(QTableWidget* grid) {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            // Counts come as the server formats them, right-aligned in 12 places.
            for (int c = 0; c < grid->columnCount(); ++c) cells << (grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    // A Julian day starts at noon, so the day number minus 0.5 is midnight, to which the fraction
    // of the day is added. For example, 10:03 adds 603/1440 ≈ 0.41875.
    static double julianDay(const QDateTime& at) {
        return static_cast<double>(at.date().toJulianDay()) - 0.5 + at.time().msecsSinceStartOfDay() / 86400000.0;
    }

    // Opens a PLOM session for one statement. The session ends when `plom` goes out of scope, so
    // the blocks passed in commit for themselves.
    void asPlom(const QString& block) {
        auto plom = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dbaccess::Query query(*plom);
        query.setSqlText(block);
        query.execute();
    }
};

// With the clock fixed at 10:03, each of the two starts submits its own job at 10:05, repeating
// every 1/288 of a day, which is five minutes. `dbeJob` shows the lowest job number.
TEST_F(JobPanelsTest, MonitorStartsAtTheNextFiveMinutesEveryTime) {
    hooks().setFixedClock(julianDay(QDateTime(QDate(2024, 5, 10), QTime(10, 3))));
    maintenance::TfmOrviMonitor w(*main);
    ASSERT_TRUE(settle(w));
    EXPECT_TRUE(w.dbeJob->text().isEmpty());
    for (int i = 0; i < 2; ++i) {
        w.btStartClick();
        ASSERT_TRUE(settle(w));
    }
    const QString job = "PLOM begin ORVI_UTIL.ORVI_MONITOR; end; 10.05.2024 10:05 sysdate+1/(24*12)";
    EXPECT_EQ(jobs("ORVI_MON"), (QStringList{job, job}));
    EXPECT_EQ(w.dbeJob->text(), dbaRows(QStringLiteral("select job from dba_jobs where what like '%ORVI_MONITOR%' order by job")).value(0));
    // The clock is released before the second user logs on, so later statements see the real time.
    hooks().clearFixedClock();

    // A user who may read the dictionary, but not the tool's parameters, and may not start jobs.
    dbaExecute(QStringLiteral("create user ivan identified by ivan"));
    // IVAN can read the dictionary but not the tool's tables. Opening the panel therefore gives
    // the ORA-00942 box, a start is refused with a box, and the two jobs stay.
    dbaExecute(QStringLiteral("grant create session, select any dictionary to ivan"));
    logonAs(QStringLiteral("IVAN"), QStringLiteral("IVAN"));
    expectBox(QStringLiteral("ORA-00942"));
    maintenance::TfmOrviMonitor refused(*main);
    ASSERT_TRUE(settle(refused));
    expectBox(QString::fromUtf8("Nimate pravice da zaženete opravilo: EXECUTE ANY PROCEDURE"));
    refused.btStartClick();
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(jobs("ORVI_MON").size(), 2);
}

// With no job shown, stop does nothing. ADMIN's job cannot be stopped from another user's logon.
// As ADMIN, No keeps the job and Yes removes it and clears `dbeJob`.
TEST_F(JobPanelsTest, StopKillsOnlyTheUsersOwnJob) {
    maintenance::TfmOrviMonitor w(*main);
    ASSERT_TRUE(settle(w));
    w.btStopClick();   // no job: nothing, not even a box
    ASSERT_TRUE(settle(w));

    submitAs(QStringLiteral("ADMIN"), QStringLiteral("begin ORVI_UTIL.ORVI_MONITOR; end;"));
    w.btJobRefreshClick();
    ASSERT_TRUE(settle(w));
    expectBox(QStringLiteral("Prijavite se kot uporabnik, ki je zagnal proces!"));
    w.btStopClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(jobs("ORVI_MON").size(), 1);

    logonAs(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    maintenance::TfmOrviMonitor own(*main);
    ASSERT_TRUE(settle(own));
    answer(DialogResult::No, QStringLiteral("Ali res ustavljate opravilo?"));
    own.btStopClick();
    ASSERT_TRUE(settle(own));
    EXPECT_EQ(jobs("ORVI_MON").size(), 1);
    answer(DialogResult::Yes, QStringLiteral("Ali res ustavljate opravilo?"));
    own.btStopClick();
    ASSERT_TRUE(settle(own));
    EXPECT_TRUE(jobs("ORVI_MON").isEmpty());   // committed: another session sees it gone
    EXPECT_TRUE(own.dbeJob->text().isEmpty());
}

// One deleted TRANSAKCIJE warning is added beside the one already in the data. "*" takes every
// type, an unchecked `cbBrisani` drops the deleted row, and the from-date keeps only later rows. A
// type with a quote simply finds nothing.
TEST_F(JobPanelsTest, MonitorListsWarningsByTheirFilters) {
    dbaExecute(QStringLiteral("insert into orvi_util.imon_warning (messType, writeDate, priority, deleted, messTxt) "
                              "values ('TRANSAKCIJE', to_date('20.01.2024', 'DD.MM.YYYY'), 1, 'D', 'Dolga transakcija')"));
    dbaExecute(QStringLiteral("insert into orvi_util.imon_longqu (qu, executions) values ('SELECT * FROM ARTIKLI', 5)"));
    maintenance::TfmOrviMonitor w(*main);
    ASSERT_TRUE(settle(w));
    const struct {
        QString type;
        bool deleted;
        QString from;
        QStringList texts;
    } cases[] = {
        {"*", true, "", {"Dolga transakcija", "Tablespace PLOM_PR: manj kot 1000 Mb prostora"}},
        {"*", false, "", {"Tablespace PLOM_PR: manj kot 1000 Mb prostora"}},
        {"TRANSAKCIJE", true, "", {"Dolga transakcija"}},
        {"*", true, "16.01.2024", {"Dolga transakcija"}},
        {"O'X", true, "", {}},
    };
    for (const auto& c : cases) {
        // Making the combo editable lets a type that is not in its list be typed.
        w.cbTip->setEditable(true);
        w.cbTip->setCurrentText(c.type);
        w.cbBrisani->setChecked(c.deleted);
        w.edDatumOD->setText(c.from);
        w.btRFWarningsClick();
        ASSERT_TRUE(settle(w));
        QStringList texts;
        // All rows are fetched first so that `recordCount` covers the whole result.
        w.quWarnings.fetchAll();
        for (int row = 0; row < w.quWarnings.recordCount(); ++row) texts << w.quWarnings.field(row, w.quWarnings.fieldIndex("MESSTXT")).asString();
        EXPECT_EQ(texts, c.texts) << c.type.toStdString() << c.from.toStdString();
    }
    // The lower-case pattern still finds the upper-case query text, while %DUAL% finds none.
    w.edPogoj->setText("select%artikli%");
    w.btOsveziDQClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.quPLongQU.recordCount(), 1);
    w.edPogoj->setText("%DUAL%");
    w.btOsveziDQClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.quPLongQU.recordCount(), 0);
}

// Opening starts reading the jobs and parameters, so the window is busy at once. The activation is
// sent by hand, and after settling, all three lists are open.
TEST_F(JobPanelsTest, TheFirstActivationWaitsForTheJobReadAndFillsTheLists) {
    maintenance::TfmOrviMonitor w(*main);
    ASSERT_FALSE(w.isIdle()) << "the jobs and parameters are being read";
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    ASSERT_TRUE(settle(w));
    for (const dbaccess::DataSet* list : {&w.quWarnings, &w.quPTrans, &w.quPLongQU})
        EXPECT_TRUE(list->isOpen());
    w.quWarnings.fetchAll();
    ASSERT_EQ(w.quWarnings.recordCount(), 1);
    EXPECT_EQ(w.quWarnings.field(0, w.quWarnings.fieldIndex("MESSTYPE")).asString(), "TS_FREESPACE");
}

TEST_F(JobPanelsTest, ParametersArePostedByRowidAndCommitted) {
    maintenance::TfmOrviMonitor w(*main);
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.DBEdit3->text(), "PLOM_PR;PLOM_IDX;USERS");
    ASSERT_FALSE(w.DBEdit3->isReadOnly());
    w.DBEdit3->setText(QStringLiteral("PLOM_PR"));
    // `setText` does not emit `textEdited`, so it is emitted here to mark the record changed and
    // enable Post.
    emit w.DBEdit3->textEdited(w.DBEdit3->text());
    ASSERT_TRUE(w.onParam->buttonEnabled(ui::DataSetNavigator::Button::Post));
    w.onParam->click(ui::DataSetNavigator::Button::Post);
    EXPECT_TRUE(uitest::written(*w.onParam->model()));
    EXPECT_EQ(dbaValue(QStringLiteral("select ts_tablespaces from orvi_util.imon_param")), "PLOM_PR");

    // Index 0 of `DBComboBox1` stores PONEDELJEK together with the memo's table list in
    // `imon_param`.
    maintenance::TFmDolTabel t(*main);
    ASSERT_TRUE(settle(t));
    EXPECT_EQ(t.DBComboBox1->currentText(), "NEDELJA");
    t.DBComboBox1->setCurrentIndex(0);
    t.DBMemo1->setPlainText(QStringLiteral("PR107PAR"));
    t.onParam->click(ui::DataSetNavigator::Button::Post);
    EXPECT_TRUE(uitest::written(*t.onParam->model()));
    ASSERT_TRUE(settle(t));
    EXPECT_EQ(dbaValue(QStringLiteral("select dt_day || ' ' || dt_view_tables from orvi_util.imon_param")), "PONEDELJEK PR107PAR");
    // Cancel gives the field its value back.
    t.DBMemo1->setPlainText(QStringLiteral("ARTIKLI"));
    t.onParam->click(ui::DataSetNavigator::Button::Cancel);
    ASSERT_TRUE(settle(t));
    EXPECT_EQ(t.DBMemo1->toPlainText(), "PR107PAR");
}

// A start after Yes submits ORVI_DT_COUNT for 22:00 today, repeating daily. The buttons then swap.
// Stop after Yes removes the job and enables start again.
TEST_F(JobPanelsTest, TableSizesStartOnceAtTheFirstHour) {
    maintenance::TFmDolTabel w(*main);
    ASSERT_TRUE(settle(w));
    EXPECT_TRUE(w.btStart->isEnabled());
    EXPECT_FALSE(w.btStop->isEnabled());
    answer(DialogResult::Yes, QStringLiteral("Starting Job?"));
    w.btStartClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(jobs("ORVI_DT"), QStringList{"PLOM begin ORVI_DT_COUNT; end; " +
                                           dbaValue(QStringLiteral("select to_char(trunc(sysdate) + 22/24, 'DD.MM.YYYY HH24:MI') from dual")) +
                                           " sysdate+1"});
    EXPECT_TRUE(w.p_jobIsRunning);
    EXPECT_FALSE(w.btStart->isEnabled());
    EXPECT_TRUE(w.btStop->isEnabled());
    answer(DialogResult::Yes, QStringLiteral("STOP THE JOB? "));
    w.btStopClick();
    ASSERT_TRUE(settle(w));
    EXPECT_TRUE(jobs("ORVI_DT").isEmpty());
    EXPECT_TRUE(w.btStart->isEnabled());
}

TEST_F(JobPanelsTest, TableSizeOverviewSumsDetailsAndPredefinedTables) {
    maintenance::TFmDolTabel w(*main);
    ASSERT_TRUE(settle(w));
    w.edDatumOD->setText("1.1.2024");
    w.edDatumDo->setText("31.1.2024");
    // EXPECT is used inside the lambda because gtest's ASSERT needs a function that returns void.
    const auto overview = [&](const QString& tables, const QString& threshold = {}) {
        w.edTabela->setText(tables);
        w.edZapisov->setText(threshold);
        w.btOsveziClick();
        EXPECT_TRUE(settle(w));
        return gridRows(w.sgRez);
    };
    const QString title = QString::fromUtf8("Tabela|Vseh zapisov|Vseh tednov|Novih zapisov|Povprečno na teden");
    // "*" sums each table over the range: ISEC_USERS grew by 1 in 2 weeks, 1/2 truncating to 0,
    // and PR107PAR did not grow.
    EXPECT_EQ(overview("*"), (QStringList{title, "ISEC_USERS|3|2|1|0", "PR107PAR|15|2|0|0"}));
    // A threshold of 1 drops PR107PAR with its growth of 0, and 1000 leaves one empty row.
    EXPECT_EQ(overview("*", "1"), (QStringList{title, "ISEC_USERS|3|2|1|0"}));
    EXPECT_EQ(overview("*", "1000"), (QStringList{title, "||||"}));
    // Naming tables switches to detail rows, a blank separator and a closing summary, ISEC_USERS
    // coming before PR107PAR.
    EXPECT_EQ(overview("PR107PAR"), (QStringList{title, "PR107PAR|15|1|0|", "||||", "PR107PAR|15|2|0|0"}));
    EXPECT_EQ(overview("PR107PAR,ISEC_USERS"),
              (QStringList{title, "ISEC_USERS|3|1|1|", "ISEC_USERS|3|2|1|", "PR107PAR|15|1|0|", "||||", "PR107PAR|15|2|0|0"}));
    // "X" after "*": only the predefined tables.
    dbaExecute(QStringLiteral("update orvi_util.imon_param set dt_view_tables = 'PR107PAR'"));
    w.btJobRefreshClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(overview("X"), (QStringList{title, "PR107PAR|15|2|0|0"}));

    // A date that does not exist brings a box, and the grid then shows the single PR107PAR row.
    w.edDatumOD->setText("31.2.2024");
    expectBox("'31.2.2024' is not a valid date");
    EXPECT_EQ(overview("*"), (QStringList{title, "PR107PAR|15|2|0|0"}));
}

TEST_F(JobPanelsTest, TheTableCountAndTheMonitorWriteTheirRows) {
    // Run as PLOM, the count writes run 3 with live row counts. It leaves out names with a dot and
    // ZGODOVINA, and it writes ISEC_USERS exactly once.
    asPlom(QStringLiteral("begin ORVI_DT_COUNT; end;"));
    EXPECT_EQ(dbaValue(QStringLiteral("select max(idxOfDT) from orvi_util.orvi_dt_main")), "3");
    EXPECT_EQ(dbaValue(QStringLiteral("select recOfDT from orvi_util.orvi_dt_col where idxOfDT = 3 and tableOfDT = 'PR107PAR'")),
              dbaValue(QStringLiteral("select count(*) from plom.pr107par")));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from orvi_util.orvi_dt_col where idxOfDT = 3 and instr(tableOfDT, '.') > 0")), "0");
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from orvi_util.orvi_dt_col where idxOfDT = 3 and tableOfDT = 'ZGODOVINA'")), "0");
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from orvi_util.orvi_dt_col where idxOfDT = 3 and tableOfDT = 'ISEC_USERS'")), "1");

    const auto warnings = [&] { return dbaValue(QStringLiteral("select count(*) from orvi_util.imon_warning where messType = 'TS_FREESPACE'")).toInt(); };
    const int before = warnings();
    // With both limits at 0, the monitor adds no TS_FREESPACE warning.
    dbaExecute(QStringLiteral("update orvi_util.imon_param set ts_malameja = 0, ts_velikameja = 0"));
    dbaExecute(QStringLiteral("begin ORVI_UTIL.ORVI_MONITOR; end;"));
    EXPECT_EQ(warnings(), before);
    // A high limit over three names, one with a blank and one unknown, adds exactly two warnings.
    dbaExecute(QStringLiteral("update orvi_util.imon_param set ts_malameja = 1000000000, ts_tablespaces = 'PLOM_PR; USERS;NOSUCH'"));
    dbaExecute(QStringLiteral("begin ORVI_UTIL.ORVI_MONITOR; end;"));
    EXPECT_EQ(warnings(), before + 2);
}

// With SLO as the language, the stop button reads "Nasilno ustavi". After Yes, a start submits one
// audit server job, and a second start is refused with a box while the job count stays 1.
TEST_F(JobPanelsTest, AnalysisStartsTheAuditServerAndStopsItsOwnJobs) {
    main->currLanguage = QStringLiteral("SLO");
    maintenance::TfmAly w(*main);
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.btStopJob->text(), "Nasilno ustavi");
    EXPECT_TRUE(w.dbeJob->text().isEmpty());
    answer(DialogResult::Yes, QStringLiteral("POTRDI ZAGON ORVI_ANALYZE !"));
    w.btStartClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(jobs("PCKAUDITSERVER.SERVER").size(), 1);
    answer(DialogResult::Yes, QStringLiteral("POTRDI ZAGON ORVI_ANALYZE !"));
    expectBox(QString::fromUtf8("AUDIT zagon NEUSPEŠEN !"));
    w.btStartClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(jobs("PCKAUDITSERVER.SERVER").size(), 1);

    asPlom(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin null; /* ORVI_ANALYZE */ end;', sysdate + 30); commit; end;"));
    answer(DialogResult::No, QString::fromUtf8("ALI ZARES NASILNO USTAVLJAŠ PROCESS?"));
    // This click asks nothing, so the queued No is consumed by the click after the refresh, and
    // that job stays.
    w.btStopJobClick();   // no job shown yet: nothing happens, the question stays unasked
    ASSERT_TRUE(settle(w));
    w.btJobRefreshClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.dbeJob->text(), dbaValue(QStringLiteral("select job from dba_jobs where what like '%ORVI_ANALYZE%'")));
    w.btStopJobClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(jobs("ORVI_ANALYZE").size(), 1);
    // After Yes, the box confirms the stop, the job is gone and `dbeJob` is cleared.
    answer(DialogResult::Yes, QString::fromUtf8("ALI ZARES NASILNO USTAVLJAŠ PROCESS?"));
    expectBox(QStringLiteral("PROCES USTAVLJEN !"));
    w.btStopJobClick();
    ASSERT_TRUE(settle(w));
    EXPECT_TRUE(jobs("ORVI_ANALYZE").isEmpty());
    EXPECT_TRUE(w.dbeJob->text().isEmpty());
}

} // namespace

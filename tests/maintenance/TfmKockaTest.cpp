// The cube panel: the fill's job, its last process and history through TARVEL, and its pipe.
#include "JobPanelFixture.h"

#include "maintenance/TfmKocka.h"
#include "ui/DataSetLineEdit.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using platform::DialogResult;

namespace {

const QString kStartQuestion = QString::fromUtf8("POTRDI ZAGON KOCKA STREŽNIKA !");

// Each test opens its own TfmKocka on the fixture's main window. The window is held through a
// QPointer so that TearDown and a repeated open() delete only a window that still exists.
class TfmKockaTest : public JobPanelFixture {
protected:
    void SetUp() override {
        JobPanelFixture::SetUp();
        // This is the company the panel starts with. The opening test expects edPodjetje to read
        // KALV because of this line.
        main->currCubeCompany = QStringLiteral("KALV");
    }

    void TearDown() override {
        // Deleting a null QPointer's data does nothing, so this works whether or not the test
        // called open(). It runs before the fixture's own TearDown.
        delete window.data();
        JobPanelFixture::TearDown();
    }

    maintenance::TfmKocka& open() {
        // A second call replaces the previous window, so a test can reopen the panel and rerun its
        // opening checks against new data, as OpeningClosesAProcessWhoseJobIsGone does.
        delete window.data();
        window = new maintenance::TfmKocka(*main);
        // EXPECT rather than ASSERT, so the reference is still returned when settling fails.
        EXPECT_TRUE(settle(*window));
        return *window;
    }

    // Adds a history log row for process `id` with the given status, not asked to stop and started
    // now. Both values are formatted straight into the SQL, so `status` must not hold a quote.
    void addProcess(int id, const QString& status) {
        dbaExecute(QStringLiteral("insert into kocka.zgodovina_log (proces_id, status, ustaviProces, datumOD) values (%1, '%2', 'N', sysdate)")
                       .arg(id)
                       .arg(status));
    }

    QString process(int id) {
        return dbaValue(QStringLiteral("select status || '/' || delnoIzvedeno || '/' || trenutnoStanjeProcesa || '/' || "
                                       "nvl2(datumDO, 'END', '') from kocka.zgodovina_log where proces_id = %1")
                            .arg(id));
    }

    // Lists every database job whose body mentions FILL_ETL_MDW as "user what next_date interval",
    // ordered by job number. Comparing the whole list proves exactly one job exists, not merely
    // that one does.
    QStringList fillJobs() {
        return dbaRows(QStringLiteral("select log_user || ' ' || what || ' ' || to_char(next_date, 'DD.MM.YYYY HH24:MI:SS') || ' ' || interval "
                                      "from dba_jobs where upper(what) like '%FILL_ETL_MDW%' order by job"));
    }

    // Start, confirmed; `box` is the message that follows, if any.
    void start(maintenance::TfmKocka& w, const QString& company, const QString& date, const QString& box = {}) {
        // The fields, the Yes answer and any expected box are all queued before the click, because
        // the dialogs are raised inside btStartClick.
        w.edPodjetje->setText(company);
        w.edDatum->setText(date);
        answer(DialogResult::Yes, kStartQuestion);
        if (!box.isEmpty()) expectBox(box);
        w.btStartClick();
        // A failed ASSERT here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(settle(w));
    }

    // Runs the block in its own PLOM session, so user_jobs there are PLOM's jobs. PLOM is the
    // log_user that fillJobs shows for a submitted fill.
    void asPlom(const QString& block) {
        auto plom = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dbaccess::Query query(*plom);
        query.setSqlText(block);
        query.execute();
    }

    // Becomes null if the window is destroyed by other means, so the deletes in open() and
    // TearDown never touch a dangling pointer.
    QPointer<maintenance::TfmKocka> window;
};

TEST_F(TfmKockaTest, OpeningShowsTheCompanyTodayTheLastProcessAndTheHistory) {
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Kocka strežnik"));
    EXPECT_EQ(w.edPodjetje->text(), "KALV");
    // The default start time is today at 23:55.
    EXPECT_EQ(w.edDatum->text(), dbaValue(QStringLiteral("select to_char(sysdate, 'DD.MM.YYYY') from dual")) + " 23:55");
    // The fixture data holds process 2 as the last process. Its status is expected to show as the
    // partial-with-errors text.
    EXPECT_EQ(w.edID->text(), "2");
    EXPECT_EQ(w.edStatus->text(), "DELNO IZVEDENO Z NAPAKAMI");
    EXPECT_FALSE(w.cbAutoOsvezi->isChecked());
    EXPECT_TRUE(w.dbeJob->text().isEmpty());
    // The history leaves out logins and logouts and shorter steps than an hour, newest first.
    w.quZgod.fetchAll();
    // With the default filters only two rows pass, and the newest, 6, comes first.
    EXPECT_EQ(w.quZgod.recordCount(), 2);
    EXPECT_EQ(w.quZgod.field(0, w.quZgod.fieldIndex("ZGODOVINA_ID")).asString(), "6");

    // Each case sets every history filter and expects the exact ids in order. "%" leaves a field
    // open, and minutes "0" drops the duration limit, so five rows appear instead of two. The
    // error box keeps only 7 and 6, the last-process box drops 3 and 2, and 15.01.2024 splits the
    // rows into 7,6,5 after and 3,2 up to it.
    const struct {
        QString from, to, minutes, activity;
        bool lastOnly, errorsOnly;
        QStringList ids;
    } cases[] = {
        {"%", "%", "0", "%", false, false, {"7", "6", "5", "3", "2"}},
        {"%", "%", "0", "%", false, true, {"7", "6"}},
        {"%", "%", "0", "%", true, false, {"7", "6", "5"}},
        {"15.01.2024", "%", "0", "%", false, false, {"7", "6", "5"}},
        {"%", "15.01.2024", "0", "%", false, false, {"3", "2"}},
        {"%", "%", "0", "POLNJENJE DEJ%", false, false, {"6", "3"}},
    };
    for (const auto& c : cases) {
        w.edDatOD->setText(c.from);
        w.edDatDO->setText(c.to);
        w.edCas->setText(c.minutes);
        w.edAktivnost->setText(c.activity);
        w.cbZadnjiProces->setChecked(c.lastOnly);
        w.cbStatus->setChecked(c.errorsOnly);
        w.btRefreshZgodClick();
        ASSERT_TRUE(settle(w));
        QStringList ids;
        w.quZgod.fetchAll();
        for (int row = 0; row < w.quZgod.recordCount(); ++row) ids << w.quZgod.field(row, w.quZgod.fieldIndex("ZGODOVINA_ID")).asString();
        // The streamed filters name the failing case in the test output.
        EXPECT_EQ(ids, c.ids) << c.from.toStdString() << c.to.toStdString() << c.activity.toStdString();
    }
    // A minutes value that is not an integer is reported in a message box when the refresh runs.
    w.edCas->setText("x");
    expectBox("'x' is not a valid integer value");
    w.btRefreshZgodClick();
}

TEST_F(TfmKockaTest, StartSubmitsTheFillForTheCompanyOnce) {
    auto& w = open();
    start(w, "KALV", "20.05.2030 23:55");
    // The job is submitted as PLOM for the given date and then reruns daily through the
    // TRUNC(SYSDATE+1) interval.
    EXPECT_EQ(fillJobs(), QStringList{"PLOM begin plom.FILL_ETL_MDW('KALV', 'TRUE'); end; 20.05.2030 23:55:00 TRUNC(SYSDATE+1)"});
    EXPECT_EQ(w.dbeWhat->text(), "begin plom.FILL_ETL_MDW('KALV', 'TRUE'); end;");
    EXPECT_EQ(w.dbeUser->text(), "PLOM");

    // A second start while the job exists is refused, and the list still holds one job.
    start(w, "KALV", "21.05.2030 23:55", QString::fromUtf8("NEUPEŠEN ZAGON! KOCKA STREŽNIK JE ŽE V TEKU!"));
    EXPECT_EQ(fillJobs().size(), 1);

    // Also a broken job counts as running.
    asPlom(QStringLiteral("begin for j in (select job from user_jobs) loop dbms_job.broken(j.job, true); end loop; commit; end;"));
    start(w, "KALV", "21.05.2030 23:55", QString::fromUtf8("NEUPEŠEN ZAGON! KOCKA STREŽNIK JE ŽE V TEKU!"));

    asPlom(QStringLiteral("begin for j in (select job from user_jobs) loop dbms_job.remove(j.job); end loop; commit; end;"));
    // 31.02 is not a date, so the submit fails with its own message and no job is left.
    start(w, "KALV", "31.02.2030 23:55", QString::fromUtf8("NEUSPEŠEN ZAGON KOCKA STREŽNIKA"));
    EXPECT_TRUE(fillJobs().isEmpty());

    // A quote in the company stays inside the one literal.
    start(w, "O'NEIL d.o.o.", "20.05.2030 23:55");
    EXPECT_EQ(fillJobs(), QStringList{"PLOM begin plom.FILL_ETL_MDW('O''NEIL d.o.o.', 'TRUE'); end; 20.05.2030 23:55:00 TRUNC(SYSDATE+1)"});
}

TEST_F(TfmKockaTest, StartNeedsTheRight) {
    // A user who may read the dictionary but has no right to start jobs of others.
    dbaExecute(QStringLiteral("create user ivan identified by ivan"));
    dbaExecute(QStringLiteral("grant create session, select any dictionary to ivan"));
    logonAs(QStringLiteral("IVAN"), QStringLiteral("IVAN"));
    auto& w = open();
    // The refusal message is raised on the click itself, and no job is submitted.
    expectBox(QString::fromUtf8("NIMATE DOVOLJENJA ZA ZAGON KOCKA STREŽNIKA"));
    w.btStartClick();
    ASSERT_TRUE(settle(w));
    EXPECT_TRUE(fillJobs().isEmpty());
}

TEST_F(TfmKockaTest, OpeningClosesAProcessWhoseJobIsGone) {
    addProcess(3, "I");
    open();
    EXPECT_EQ(process(3), "N/P//END");
    EXPECT_EQ(window->edStatus->text(), "DELNO IZVEDENO Z NAPAKAMI");

    addProcess(4, "O");
    open();
    // Status O is left untouched and shows as done.
    EXPECT_EQ(process(4), "O///");
    EXPECT_EQ(window->edStatus->text(), "IZVEDENO");
}

TEST_F(TfmKockaTest, InterruptWithoutAJobClosesOnlyARunningProcess) {
    auto& w = open();
    addProcess(3, "O");
    w.btRZadnjiClick();
    ASSERT_TRUE(settle(w));
    // With no job, stopping leaves a process in status O unchanged.
    w.btStopJobClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(process(3), "O///");

    addProcess(4, "I");
    w.btRZadnjiClick();
    ASSERT_TRUE(settle(w));
    // Refreshing on a running process (status I) turns on auto refresh, both timers and the
    // stop-process button.
    EXPECT_EQ(w.edStatus->text(), "V IZVAJANJU");
    EXPECT_TRUE(w.cbAutoOsvezi->isChecked());
    EXPECT_TRUE(w.tiOsvezi->isActive() && w.tiPipe->isActive());
    EXPECT_FALSE(w.btUstaviProces->isHidden());
    // Without a job, stopping closes the running process the same way opening does, and turns auto
    // refresh and both timers off.
    w.btStopJobClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(process(4), "N/P//END");
    EXPECT_EQ(w.edStatus->text(), "DELNO IZVEDENO Z NAPAKAMI");
    EXPECT_FALSE(w.cbAutoOsvezi->isChecked());
    EXPECT_FALSE(w.tiOsvezi->isActive() || w.tiPipe->isActive());
}

TEST_F(TfmKockaTest, InterruptKillsOnlyTheUsersOwnJobAndCommitsTheKill) {
    // The job belongs to ADMIN, while the panel runs as the fixture's user.
    submitAs(QStringLiteral("ADMIN"), QStringLiteral("begin plom.FILL_ETL_MDW('KALV', 'TRUE'); end;"));
    auto& w = open();
    addProcess(3, "I");
    w.btRZadnjiClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.dbeUser->text(), "ADMIN");
    expectBox(QStringLiteral("Proces lahko prekine samo lastnik!"));
    w.btStopJobClick();
    ASSERT_TRUE(settle(w));
    // The refusal leaves both the job and the process as they were.
    EXPECT_EQ(fillJobs().size(), 1);
    EXPECT_EQ(process(3), "I///");

    auto admin = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    dbaccess::Query remove(*admin);
    remove.setSqlText(QStringLiteral("begin for j in (select job from user_jobs) loop dbms_job.remove(j.job); end loop; commit; end;"));
    remove.execute();
    start(w, "KALV", "20.05.2030 23:55");
    // Answering No leaves the job and the running process alone.
    answer(DialogResult::No, QStringLiteral("Zaustavljate proces?"));
    w.btStopJobClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(fillJobs().size(), 1);
    // Only the status prefix is checked, because the other columns may change while the job runs.
    EXPECT_EQ(process(3).left(2), "I/");

    answer(DialogResult::Yes, QStringLiteral("Zaustavljate proces?"));
    expectBox(QString::fromUtf8("Uspešno ustavljen proces"));
    w.btStopJobClick();
    ASSERT_TRUE(settle(w));
    // Another session sees the job gone: the kill was committed.
    EXPECT_TRUE(fillJobs().isEmpty());
    EXPECT_TRUE(w.dbeJob->text().isEmpty());
    EXPECT_EQ(process(3), "N/P//END");
}

TEST_F(TfmKockaTest, ThePipeShowsTheFillsLastText) {
    auto& w = open();
    // Packs `text` into the ORVI_KOCKA_MESS pipe from a DBA session. The text is inlined into a
    // PL/SQL literal, so it must not hold a quote.
    const auto send = [&](const QString& text) {
        dbaExecute(QStringLiteral("declare r integer; begin dbms_pipe.pack_message('%1'); r := dbms_pipe.send_message('ORVI_KOCKA_MESS'); end;").arg(text));
    };
    send(QStringLiteral("KALV: korak 1/3"));
    w.tiPipeTimer();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.edStevec->text(), "KALV: korak 1/3");
    // A "*" message is read but does not replace the text shown.
    send(QStringLiteral("*"));
    w.tiPipeTimer();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.edStevec->text(), "KALV: korak 1/3");
    // An empty pipe also keeps the last text.
    w.tiPipeTimer();   // no message
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.edStevec->text(), "KALV: korak 1/3");
}

TEST_F(TfmKockaTest, ATickWaitsForTheLastOneAndClosingStopsTheTimers) {
    auto& w = open();
    addProcess(3, "I");
    w.btRZadnjiClick();
    ASSERT_TRUE(settle(w));
    ASSERT_TRUE(w.cbAutoOsvezi->isChecked());
    // A failing tick shows its error once, however many ticks come while its box is open.
    hooks().failExecution("ORVI_KOCKA_MESS", 1, 6550);
    int boxes = 0;
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-06550"));
    w.tiPipeTimer();
    w.tiPipeTimer();
    w.tiOsveziTimer();
    ASSERT_TRUE(settle(w));
    for (const auto& call : dialogs.calls()) boxes += call.message.text.contains(QLatin1String("ORA-06550")) ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    // Closing unticks auto refresh and stops both timers.
    w.close();
    EXPECT_FALSE(w.cbAutoOsvezi->isChecked());
    EXPECT_FALSE(w.tiOsvezi->isActive() || w.tiPipe->isActive());
}

TEST_F(TfmKockaTest, TheFillRunsAsAJobAndStopsWhenAsked) {
    auto& w = open();
    // One job queue process lets the database actually run the submitted fill. The test resets it
    // to zero at the end.
    queueProcesses(1);
    // Starting at the current minute lets the queue pick the job up at once. It runs as process 3,
    // and the test waits up to 120000 ms for status O.
    start(w, "KALV", dbaValue(QStringLiteral("select to_char(sysdate, 'DD.MM.YYYY HH24:MI') from dual")));
    const auto status = [&] { return dbaValue(QStringLiteral("select status from kocka.zgodovina_log where proces_id = 3")); };
    ASSERT_TRUE(waitUntil([&] { return status() == QLatin1String("O"); }, 120000));
    EXPECT_EQ(dbaRows(QStringLiteral("select aktivnost || ' ' || status from kocka.zgodovina where proces_id = 3 order by zgodovina_id")),
              (QStringList{"POLNJENJE DIMENZIJ KALV OK", "POLNJENJE DEJSTEV PRODAJE KALV OK", "POLNJENJE ZALOG KALV OK"}));
    QStringList texts;
    // Each tick reads one pipe message. The fill sends three steps, so the fourth read finds the
    // pipe empty and keeps step 3/3.
    for (int i = 0; i < 4; ++i) {
        w.tiPipeTimer();
        ASSERT_TRUE(settle(w));
        texts << w.edStevec->text();
    }
    EXPECT_EQ(texts, (QStringList{"KALV: korak 1/3 POLNJENJE DIMENZIJ", "KALV: korak 2/3 POLNJENJE DEJSTEV PRODAJE",
                                  "KALV: korak 3/3 POLNJENJE ZALOG", "KALV: korak 3/3 POLNJENJE ZALOG"}));
    w.btRZadnjiClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.edStatus->text(), "IZVEDENO");

    // The next run, asked to stop while it runs.
    asPlom(QStringLiteral("begin for j in (select job from user_jobs) loop dbms_job.next_date(j.job, sysdate); end loop; commit; end;"));
    const auto status4 = [&] { return dbaValue(QStringLiteral("select status from kocka.zgodovina_log where proces_id = 4")); };
    ASSERT_TRUE(waitUntil([&] { return status4() == QLatin1String("I"); }, 120000));
    w.btRZadnjiClick();
    ASSERT_TRUE(settle(w));
    EXPECT_EQ(w.edStatus->text(), "V IZVAJANJU");
    // The stop-process button asks the running fill to stop. The row reaches status U, after which
    // the panel shows no status text and auto refresh is off.
    w.btUstaviProcesClick();
    ASSERT_TRUE(settle(w));
    ASSERT_TRUE(waitUntil([&] { return status4() == QLatin1String("U"); }, 120000));
    w.btRZadnjiClick();
    ASSERT_TRUE(settle(w));
    EXPECT_TRUE(w.edStatus->text().isEmpty());
    EXPECT_FALSE(w.cbAutoOsvezi->isChecked());
    queueProcesses(0);
}

} // namespace

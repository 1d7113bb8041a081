// Tests that the settings editor's date format waits for the main session without blocking while another window's statement holds it, and reaches the session before anything else.
#include "../ui/UiTestSupport.h"
#include "SessionHold.h"
#include "TfmMainFixture.h"

#include "access/Query.h"
#include "shell/TFmSetup.h"

#include <QLineEdit>

#include <functional>
#include <memory>

using platform::DialogResult;

namespace {

const QString kHolder = QStringLiteral("WorkSheet_2");

class BusySessionSetup : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        createMain();
        hooks();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        setup = std::make_unique<shell::TFmSetup>(*main);
        setup->show();
    }

    void TearDown() override {
        if (setup)
            EXPECT_TRUE(uitest::waitUntil([this] { return setup->settingsIdle(); }, 60000));
        setup.reset();
        TfmMainFixture::TearDown();
    }

    // The session's own format, as the next statement of any window sees it.
    QString sessionDate() {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(QStringLiteral("select to_char(date '2020-01-02') from dual"));
        query.execute();
        return query.field(0).asString();
    }

    std::unique_ptr<shell::TFmSetup> setup;
};

// Change and Save to disk: given up, nothing reaches the session and the editor stays; waiting,
// the editor stays open and busy until the session is free, then the session takes the format
// and the editor closes.
TEST_F(BusySessionSetup, TheDateFormatWaitsForTheSessionOnAWorker) {
    struct Click {
        const char* what;
        void (shell::TFmSetup::*click)();
        const char* format;
        const char* shown;   // a date in the session afterwards
    };
    const Click clicks[] = {{"Change", &shell::TFmSetup::btChangeParamClick, "YYYY-MM-DD", "2020-01-02"},
                            {"Save to disk", &shell::TFmSetup::btSaveToDiskClick, "DD/MM/YYYY", "02/01/2020"}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        setup->show();
        const QString before = main->currentDateFormat;
        setup->edDateFormat->setText(QString::fromLatin1(c.format));
        {
            SessionHold hold(main->osOracle, kHolder);
            BlockWatch watch(main->osOracle);
            watch.step(QString::fromLatin1(c.what) + QStringLiteral(", given up"));
            dialogs.answerMessage(DialogResult::No, kHolder);
            (setup.get()->*c.click)();
            EXPECT_TRUE(setup->settingsIdle()) << "a click given up queues nothing";
            EXPECT_TRUE(setup->isVisible());

            watch.step(QString::fromLatin1(c.what) + QStringLiteral(", waiting"));
            dialogs.answerMessage(DialogResult::Yes, kHolder);
            (setup.get()->*c.click)();
            busywatch::turn(300);
            busywatch::expectNotBlocked(watch);
            EXPECT_FALSE(setup->settingsIdle()) << "the format waits for the session";
            EXPECT_TRUE(setup->isVisible()) << "the editor stays open until the session has answered";
            EXPECT_EQ(setup->cursor().shape(), Qt::BusyCursor);
            EXPECT_EQ(main->currentDateFormat, before);
            busywatch::expectBroken(hold);
        }
        ASSERT_TRUE(uitest::waitUntil([this] { return setup->settingsIdle(); }, 60000));
        EXPECT_EQ(main->currentDateFormat, QString::fromLatin1(c.format));
        EXPECT_FALSE(setup->isVisible());
        EXPECT_EQ(sessionDate(), QString::fromLatin1(c.shown));
    }
}

// A refused format comes back as the message box once the session is free; the editor stays.
TEST_F(BusySessionSetup, ARefusedFormatIsReportedOnceTheSessionHasAnswered) {
    const QString shownBefore = sessionDate();
    setup->edDateFormat->setText(QStringLiteral("NOT A MASK"));
    {
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("Change, a refused format"));
        dialogs.answerMessage(DialogResult::Yes, kHolder);
        setup->btChangeParamClick();
        busywatch::turn(300);
        busywatch::expectNotBlocked(watch);
        dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Wrong DATE FORMAT"));
        busywatch::expectBroken(hold);
    }
    ASSERT_TRUE(uitest::waitUntil([this] { return setup->settingsIdle(); }, 60000));
    EXPECT_EQ(dialogs.pendingAnswers(), 0) << "the refusal was shown";
    EXPECT_EQ(main->currentDateFormat, "DD.MM.YYYY");
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(sessionDate(), shownBefore) << "the session keeps its format";
}

} // namespace

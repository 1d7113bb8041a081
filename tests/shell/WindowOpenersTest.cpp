// The main window's openers: which item and button open which window and how, their enabled states, window names, the chooser and the window list.
#include "../ui/UiTestSupport.h"
#include "WindowOpenersFixture.h"

#include "access/Query.h"

#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace {

using workspace::OpenMode;

// Checks how TfmMain's menu items and tool buttons reach task windows through windowOpeners, a
// registry that opens a window by name only after a factory has joined under that name. The
// fixture's join registers factories that build TestTaskWindow, and its helpers find these windows
// among the top-level widgets, list their object names and read the items pmOkna last offered. The
// tests cover enabled states that follow connection, joining and visibility, and the naming of
// further windows of a kind with the lowest free _N suffix. They also cover the chooser a button
// pops up when windows of its kind are open, the window list in activation order, the single lock
// and audit windows chosen by server version, and panels that open only when their tables are
// ready.
struct OpenerRow {
    const char* item;
    const char* button;   // nullptr: no tool button opens it
    const char* window;
    const char* opened;   // the name the new window gets
    OpenMode mode = OpenMode::NewWindow;
};

class WindowOpenersTest : public WindowOpenersFixture {};

TEST_F(WindowOpenersTest, EachItemAndButtonOpensItsWindowOnceItHasJoined) {
    // Each row pairs a menu item, and an optional tool button, with the name a window joins under
    // and the name the opened window receives; WorkSheet is the only kind whose first window
    // already carries _1.
    const OpenerRow rows[] = {
        {"mmNormal", "tbWorkSheet", "WorkSheet", "WorkSheet_1"},
        {"mmMasterDetail", "tbMasterDetail", "fmMasterDetail", "fmMasterDetail"},
        {"mmScript", "tbWSPart", "fmSQLPart", "fmSQLPart"},
        {"Project1", nullptr, "fmProject", "fmProject"},
        {"mmVersionCheck", "tbOpenProject", "fmCheckVersion", "fmCheckVersion"},
        {"mmInstalations", nullptr, "fmInstUsers", "fmInstUsers"},
        {"mmEditPL", "tbEditPL", "fmEditPL", "fmEditPL"},
        {"mmExecScript", "tbExecScript", "fmScript", "fmScript"},
        {"mmTabStru", "tbStructures", "fmTableStru", "fmTableStru"},
        {"mmPLSQLStru", "tbPLBlocks", "fmplSQLStru", "fmplSQLStru"},
        {"mmGrantRevokerights", nullptr, "fmGrantAll", "fmGrantAll"},
        {"mmStatus", "tbErrors", "fmErrors", "fmErrors"},
        {"mmSorvaneLOGactivities", nullptr, "fmShowLog", "fmShowLog"},
        {"mmShowSORVANElog", nullptr, "fmOrviLog", "fmOrviLog"},
        {"mmShowOraclesfile", nullptr, "fmBeriFile", "fmBeriFile"},
        {"mmPipe", nullptr, "fmPipes", "fmPipes"},
        {"mmSistemskiParametri", nullptr, "fmSistemskiParametri", "fmSistemskiParametri", OpenMode::NewModal},
        {"mmLongLogin", nullptr, "fmLongLogins", "fmLongLogins"},
        {"mmRefreshTables", nullptr, "fmRefresh", "fmRefresh"},
        {"mmCompare2", nullptr, "fmCmpStru", "fmCmpStru"},
        {"mmChecktables", nullptr, "fmValiStru", "fmValiStru"},
        {"mmRepairtables", nullptr, "fmRepairTable", "fmRepairTable"},
        {"mmConstraints", nullptr, "fmDisRef", "fmDisRef"},
        {"mmSearchfordisabledtriggers", nullptr, "fmDisTrigg", "fmDisTrigg"},
        {"mmSQLUtil", nullptr, "fmSQLUtl", "fmSQLUtl"},
        {"mmTablesreccount", nullptr, "fmtableUtil", "fmtableUtil"},
        {"mmSistem", nullptr, "fmSysCheck", "fmSysCheck"},
        {"mmGenerateProc", nullptr, "fmGenReplProc", "fmGenReplProc"},
        {"mmInstalationsformoreusers", nullptr, "fmMoreUsers", "fmMoreUsers"},
        {"mmKocka", nullptr, "fmKocka", "fmKocka"},
        {"mmAnalyzeTable", nullptr, "fmAly", "fmAly"},
    };
    shell::TfmMain& m = createMain();
    // Connected, so within each row the enabled state depends only on whether the window has
    // joined.
    m.enableConnectedActions(true);
    for (const OpenerRow& row : rows) {
        SCOPED_TRACE(row.item);
        auto* item = m.findChild<QAction*>(QString::fromLatin1(row.item));
        ASSERT_NE(item, nullptr);
        QAction* button = row.button ? m.findChild<QAction*>(QString::fromLatin1(row.button)) : nullptr;
        const QString window = QString::fromLatin1(row.window);
        // The mapping is under test here, not the visibility rules.
        item->setVisible(true);

        // Before the join, the item and button are disabled, the registry reports the name
        // unavailable, open returns null, and triggering creates nothing.
        EXPECT_FALSE(item->isEnabled());
        if (button) {
            EXPECT_FALSE(button->isEnabled());
        }
        EXPECT_FALSE(m.windowOpeners.isAvailable(window));
        EXPECT_EQ(m.windowOpeners.open(window), nullptr);
        item->trigger();
        EXPECT_EQ(testWindowNames(), QStringList());

        join(window, row.mode);
        // Joining alone enables the item; enableConnectedActions does not have to be called again.
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
        QWidget* opened = windowNamed(QString::fromLatin1(row.opened));
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        // Only the NewModal row, fmSistemskiParametri, opens as application-modal.
        EXPECT_EQ(opened->windowModality(), row.mode == OpenMode::NewModal ? Qt::ApplicationModal : Qt::NonModal);
        // Flushing the deferred delete removes the window, so the button below finds none of its
        // kind open.
        closeAndFree(opened);

        if (button) {
            EXPECT_TRUE(button->isEnabled());
            button->trigger();   // none of its kind is open: the button opens one at once
            EXPECT_EQ(testWindowNames().size(), 1);
        }
        // Freeing the windows between rows keeps one row's windows from giving the next row's
        // windows a suffix.
        freeTestWindows();
    }
}

struct SubMenuCase {
    const char* title;
    bool connected;
    QStringList joined;
    // WorkSheet, Version, Structures, Utilities, System Jobs
    std::array<bool, 5> enabled;
};

TEST_F(WindowOpenersTest, SubMenusAreEnabledOnlyWithAnEnabledVisibleItem) {
    // A submenu is enabled only when it holds an enabled and visible item: fmKocka and fmAly join
    // but their items are hidden, one window of the lock pair is not enough, and only
    // fmOrviMonitor enables System Jobs without a connection.
    const SubMenuCase cases[] = {
        {"not connected", false, {}, {false, false, false, false, false}},
        {"not connected, windows joined", false, {"fmSQLPart", "fmCheckVersion", "fmTableStru", "fmOrviMonitor"},
         {false, false, false, false, true}},
        // Utilities holds the rollback segment and restricted-session commands.
        {"connected, none joined", true, {}, {false, false, false, true, false}},
        {"connected, a worksheet kind", true, {"fmSQLPart"}, {true, false, false, true, false}},
        {"connected, version check", true, {"fmCheckVersion"}, {false, true, false, true, false}},
        {"connected, only a hidden item", true, {"fmKocka", "fmAly"}, {false, false, false, true, false}},
        {"connected, projects and installation records", true, {"fmProject", "fmInstUsers"},
         {false, true, false, true, false}},
        {"connected, grants", true, {"fmGrantAll"}, {false, false, true, true, false}},
        {"connected, monitor", true, {"fmOrviMonitor"}, {false, false, false, true, true}},
        {"connected, one of the lock pair", true, {"fmLockOra19"}, {false, false, false, true, false}},
    };
    for (const SubMenuCase& c : cases) {
        SCOPED_TRACE(c.title);
        shell::TfmMain& m = createMain();
        m.enableConnectedActions(c.connected);
        for (const QString& window : c.joined)
            join(window);
        // The menus are in the same order as the enabled array.
        const QMenu* menus[] = {m.mmWorkSheet, m.mmProject, m.mmStructures, m.mmCompare, m.mmLockAudit};
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(menus[i]->menuAction()->isEnabled(), c.enabled[i]) << menus[i]->objectName().toStdString();
        // The connect and disconnect menu is enabled in every case.
        EXPECT_TRUE(m.mmConnDisc->menuAction()->isEnabled());
    }
}

TEST_F(WindowOpenersTest, StatesFollowDisconnectAndVisibility) {
    shell::TfmMain& m = createMain();
    join(QStringLiteral("fmKocka"));
    join(QStringLiteral("fmScript"));
    m.enableConnectedActions(true);
    EXPECT_TRUE(m.mmExecScript->isEnabled());
    EXPECT_TRUE(m.tbExecScript->isEnabled());
    EXPECT_FALSE(m.mmLockAudit->menuAction()->isEnabled()) << "the cube item is hidden without a cube company";

    // Making the cube item visible is enough to enable its submenu.
    m.mmKocka->setVisible(true);
    EXPECT_TRUE(m.mmLockAudit->menuAction()->isEnabled());

    // Disconnecting disables items that need a connection, but System Jobs stays enabled through
    // the visible fmKocka item.
    m.mmDisconnectClick();
    EXPECT_FALSE(m.mmExecScript->isEnabled());
    EXPECT_FALSE(m.tbExecScript->isEnabled());
    EXPECT_TRUE(m.mmLockAudit->menuAction()->isEnabled()) << "System Jobs needs no connection";

    // These two items stay hidden even while connected.
    for (QAction* never : {m.mmSQLUtil, m.mmAnalyzeTable})
        EXPECT_FALSE(never->isVisible()) << never->objectName().toStdString();
    for (QAction* shown : {m.Project1, m.mmInstalations})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString() << ": the only way to its window";
}

TEST_F(WindowOpenersTest, DisabledToolButtonsLookGreyed) {
    shell::TfmMain& m = createMain();
    for (QAction* button : m.tbMain->actions()) {
        if (button->isSeparator())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        // Compares each toolbar icon's Normal and Disabled 24-pixel pixmaps: the disabled one must
        // differ from the normal one.
        const QImage normal = button->icon().pixmap(24, QIcon::Normal).toImage();
        const QImage disabled = button->icon().pixmap(24, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull());
        EXPECT_NE(normal, disabled);
        bool coloured = false;
        for (int y = 0; y < disabled.height(); ++y) {
            for (int x = 0; x < disabled.width(); ++x) {
                const QColor pixel = disabled.pixelColor(x, y);
                // Any visible pixel whose red, green and blue differ counts as colour; fully
                // transparent pixels are ignored.
                if (pixel.alpha() > 0 && (pixel.red() != pixel.green() || pixel.green() != pixel.blue()))
                    coloured = true;
            }
        }
        EXPECT_FALSE(coloured) << "the disabled form is grey";
    }
}

TEST_F(WindowOpenersTest, ChooserOffersTheOpenWindowsOfItsKindAndNew) {
    shell::TfmMain& m = createMain();
    m.enableConnectedActions(true);
    join(QStringLiteral("fmScript"));

    // With no fmScript open, the button opens one directly and shows no chooser.
    m.tbExecScript->trigger();
    EXPECT_EQ(testWindowNames(), QStringList{"fmScript"}) << "none open: opened at once";
    EXPECT_FALSE(m.pmOkna->isVisible());

    // The menu item opens another window even though one is open; processEvents lets the
    // activation order settle.
    m.mmExecScript->trigger();
    QCoreApplication::processEvents();
    m.tbExecScript->trigger();
    EXPECT_EQ(testWindowNames(), (QStringList{"fmScript", "fmScript_1"})) << "the button only offers";
    // The chooser lists the most recently activated window first and ends with New; each entry's
    // text is the window's caption.
    EXPECT_EQ(offered(), (QStringList{"fmScript_1", "fmScript", "New"}));
    EXPECT_EQ(m.pmOkna->actions().at(0)->text(), "Window fmScript");
    ASSERT_TRUE(m.pmOkna->isVisible());
    const QWidget* under = m.tbMain->widgetForAction(m.tbExecScript);
    // The pop-up's left edge lines up with the button, and its top is not above the bottom of the
    // toolbar.
    EXPECT_EQ(m.pmOkna->pos().x(), under->mapToGlobal(QPoint(0, 0)).x()) << "under the button";
    EXPECT_GE(m.pmOkna->pos().y(), m.tbMain->mapToGlobal(QPoint(0, m.tbMain->height())).y());

    // New opens a third window, which takes the next free number, _2.
    m.pmOkna->actions().last()->trigger();
    EXPECT_EQ(testWindowNames(), (QStringList{"fmScript", "fmScript_1", "fmScript_2"}));

    m.tbExecScript->trigger();
    m.pmOkna->hide();   // as a click on an item closes it
    m.pmOkna->actions().at(2)->trigger();   // the oldest: fmScript
    QCoreApplication::processEvents();
    // Picking an entry activates the window it names.
    EXPECT_EQ(QApplication::activeWindow(), windowNamed(QStringLiteral("fmScript")));
    m.pmOkna->hide();
}

TEST_F(WindowOpenersTest, ChooserMatchesTheNamePrefixAsWritten) {
    shell::TfmMain& m = createMain();
    m.enableConnectedActions(true);
    join(QStringLiteral("fmEditPL"));
    m.mmEditPL->trigger();
    m.mmEditPL->trigger();
    // fmeditor is an open TestTaskWindow whose name is not fmEditPL, so the chooser leaves it out.
    TestTaskWindow other(m, QStringLiteral("Other"), false);
    other.setObjectName(QStringLiteral("fmeditor"));
    other.show();
    QCoreApplication::processEvents();

    m.tbEditPL->trigger();
    EXPECT_EQ(offered(), (QStringList{"fmEditPL_1", "fmEditPL", "New"}));
    m.pmOkna->hide();

    // Grant/Revoke offers its windows too, under the structures button.
    join(QStringLiteral("fmGrantAll"));
    // With no fmGrantAll open, the first trigger opens one directly without a pop-up.
    m.mmGrantRevokerights->trigger();
    EXPECT_FALSE(m.pmOkna->isVisible());
    m.mmGrantRevokerights->trigger();
    EXPECT_EQ(offered(), (QStringList{"fmGrantAll", "New"}));
    // The Grant/Revoke chooser pops up under the structures button.
    EXPECT_EQ(m.pmOkna->pos().x(), m.tbMain->widgetForAction(m.tbStructures)->mapToGlobal(QPoint(0, 0)).x());
    m.pmOkna->actions().last()->trigger();
    EXPECT_NE(windowNamed(QStringLiteral("fmGrantAll_1")), nullptr);
}

TEST_F(WindowOpenersTest, SecondWindowOfAKindTakesTheLowestFreeNumber) {
    shell::TfmMain& m = createMain();
    join(QStringLiteral("fmScript"));
    QWidget* first = m.windowOpeners.open(QStringLiteral("fmScript"));
    QWidget* second = m.windowOpeners.open(QStringLiteral("fmScript"));
    EXPECT_EQ(first->objectName(), "fmScript");
    EXPECT_EQ(second->objectName(), "fmScript_1");
    closeAndFree(first);
    // Closing fmScript frees the bare name, so the next open takes it back, and the one after
    // skips the taken _1 and gets _2.
    EXPECT_EQ(m.windowOpeners.open(QStringLiteral("fmScript"))->objectName(), "fmScript");
    EXPECT_EQ(m.windowOpeners.open(QStringLiteral("fmScript"))->objectName(), "fmScript_2");

    join(QStringLiteral("WorkSheet"));
    // Each click advances workSheetStevec before the window is built, so the window's WorkStevec
    // and its _N suffix both match the counter, 1 and then 2.
    m.mmNormalClick();
    m.mmNormalClick();
    for (int counter : {1, 2}) {
        auto* sheet = dynamic_cast<TestTaskWindow*>(windowNamed(QStringLiteral("WorkSheet_%1").arg(counter)));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->WorkStevec, counter);
    }
    EXPECT_EQ(m.workSheetStevec, 2);
}

TEST_F(WindowOpenersTest, WindowListShowsEveryOtherWindowInActivationOrder) {
    shell::TfmMain& m = createMain();
    // With no other window to list, the button is disabled and a click shows nothing.
    EXPECT_FALSE(m.tbOkna->isEnabled()) << "nothing to list";
    m.tbOknaClick();
    EXPECT_FALSE(m.pmOkna->isVisible());

    join(QStringLiteral("fmA"));
    join(QStringLiteral("fmB"));
    // fmHides opens in Single mode and is not deleted on close, so closing it only hides it.
    join(QStringLiteral("fmHides"), OpenMode::Single, false);
    QWidget* a = m.windowOpeners.open(QStringLiteral("fmA"));
    m.windowOpeners.open(QStringLiteral("fmB"));
    QWidget* hides = m.windowOpeners.open(QStringLiteral("fmHides"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.tbOkna->isEnabled());

    // Bringing fmA to the front makes it the most recently activated, ahead of fmHides and fmB.
    shell::TaskWindows::bringToFront(a);
    QCoreApplication::processEvents();
    hides->close();
    m.tbOknaClick();
    // The list is in activation order: fmA was activated last, then fmHides, then fmB.
    EXPECT_EQ(offered(), (QStringList{"fmA", "fmHides", "fmB"})) << "hidden windows are listed, the main window never";
    EXPECT_EQ(m.pmOkna->actions().at(0)->text(), "Window fmA");

    m.pmOkna->hide();
    // Picking the hidden window shows it and activates it again.
    m.pmOkna->actions().at(1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hides->isVisible()) << "picked: shown again";
    EXPECT_EQ(QApplication::activeWindow(), hides);

    freeTestWindows();
    // Once every test window is freed, nothing is left to list and the button is disabled again.
    EXPECT_FALSE(m.tbOkna->isEnabled());
}

TEST_F(WindowOpenersTest, WindowsOpenOthersByNameWithoutKnowingThem) {
    shell::TfmMain& m = createMain();
    // Opening goes through the Workspace reference, as other windows would, knowing only the name.
    workspace::Workspace& shared = m;
    EXPECT_FALSE(shared.windowOpeners.isAvailable(QStringLiteral("fmErrors")));
    EXPECT_EQ(shared.windowOpeners.open(QStringLiteral("fmErrors")), nullptr);
    join(QStringLiteral("fmErrors"));
    QWidget* errors = shared.windowOpeners.open(QStringLiteral("fmErrors"));
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->objectName(), "fmErrors");
    EXPECT_TRUE(errors->isVisible());
}

struct SingleCase {
    const char* item;
    const char* plain;
    const char* ora19;
};

TEST_F(WindowOpenersTest, LockAndAuditWindowsExistOncePerServerKind) {
    for (const SingleCase& c : {SingleCase{"mmLock", "fmLock", "fmLockOra19"},
                                SingleCase{"mmAudit", "fmAudit", "fmAuditOra19"}}) {
        SCOPED_TRACE(c.item);
        shell::TfmMain& m = createMain();
        auto* item = m.findChild<QAction*>(QString::fromLatin1(c.item));
        const QString plain = QString::fromLatin1(c.plain);
        const QString ora19 = QString::fromLatin1(c.ora19);
        // Both kinds join in Single mode without deletion on close, so one window of each kind
        // persists.
        join(plain, OpenMode::Single, false);
        // The item needs both kinds to have joined, but no connection.
        EXPECT_FALSE(item->isEnabled()) << "both kinds must have joined";
        join(ora19, OpenMode::Single, false);
        EXPECT_TRUE(item->isEnabled()) << "no connection needed";

        // Version 19 selects the Ora19 kind, and the accessor for the item's kind returns that
        // same window.
        m.ORACLEVersion = QStringLiteral("19");
        item->trigger();
        QWidget* scheduler = windowNamed(ora19);
        ASSERT_NE(scheduler, nullptr);
        EXPECT_EQ(scheduler, std::string(c.item) == "mmLock" ? m.lockOra19() : m.auditOra19());
        scheduler->close();
        // Triggering again shows the existing window instead of creating a second one.
        item->trigger();
        EXPECT_TRUE(scheduler->isVisible()) << "the same window is shown again";
        EXPECT_EQ(testWindowNames(), QStringList{ora19});

        // A reconnect to an older server.
        m.ORACLEVersion = QStringLiteral("11");
        // Version 11 opens the plain kind; triggering twice still leaves one window of each kind.
        item->trigger();
        item->trigger();
        EXPECT_EQ(testWindowNames(), (QStringList{plain, ora19}));

        // An empty version fails integer conversion: the error message is shown, and the hidden
        // window stays hidden.
        m.ORACLEVersion.clear();
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("'' is not a valid integer value"));
        scheduler->close();
        item->trigger();
        EXPECT_FALSE(scheduler->isVisible());
        freeTestWindows();
        main.reset();
    }
}

TEST_F(WindowOpenersTest, MonitorAndTableSizePanelsOpenOnlyWhenTheirTablesAreReady) {
    shell::TfmMain& m = createMain();
    hooks();
    // The panels' readiness checks run on the main session, logged on as ORVI_UTIL.
    logonMain(QStringLiteral("ORVI_UTIL"), QStringLiteral("ORVI_UTIL"));
    join(QStringLiteral("fmOrviMonitor"));
    join(QStringLiteral("FmDolTabel"));
    auto run = [&m](const char* statement) {
        dbaccess::Query query(m.osOracle);
        query.setSqlText(QString::fromLatin1(statement));
        query.execute();
    };
    struct Step {
        const char* ddl;
        QAction* item;
        const char* window;   // nullptr: the message instead
        const char* message;
    };
    // The seed holds four IMON_ and three ORVI_DT_ tables.
    const Step steps[] = {
        {"drop table IMON_TRANS", m.mmMonitor, "fmOrviMonitor", nullptr},
        {"drop table IMON_LONGQU", m.mmMonitor, "fmOrviMonitor", nullptr},
        {"drop table IMON_WARNING", m.mmMonitor, nullptr, "Potrebna je nastavitev"},
        {"create table ORVI_DT_EXTRA (n number)", m.mmTableLength, nullptr, "INIT NEEDED"},
        {"drop table ORVI_DT_EXTRA", m.mmTableLength, "FmDolTabel", nullptr},
        {"drop table ORVI_DT_COL", m.mmTableLength, nullptr, "INIT NEEDED"},
    };
    // Starting from the seed, the monitor opens while two or three IMON_ tables remain and shows
    // its message at one; the table-size panel opens only with exactly three ORVI_DT_ tables and
    // shows INIT NEEDED with four or with two.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ddl);
        run(step.ddl);
        if (step.message)
            dialogs.answerMessage(platform::DialogResult::Ok, QString::fromUtf8(step.message));
        step.item->trigger();
        // The check finishes after the trigger returns, so the test waits until activationIdle
        // before looking at the windows.
        ASSERT_TRUE(uitest::waitUntil([&m] { return m.activationIdle(); }, 60000));
        EXPECT_EQ(testWindowNames(), step.window ? QStringList{QString::fromLatin1(step.window)} : QStringList());
        freeTestWindows();
    }

    // A failing readiness query shows its error and opens nothing.
    run("create table IMON_MORE (n number)");
    // The extra IMON_ table restores enough tables, so only the failing statement keeps the
    // monitor from opening.
    hooks().failExecution("IMON_", 1, 942);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-00942"));
    m.mmMonitor->trigger();
    ASSERT_TRUE(uitest::waitUntil([&m] { return m.activationIdle(); }, 60000));
    // After the ORA-00942 message, no window is open.
    EXPECT_EQ(testWindowNames(), QStringList());
}

} // namespace

// Task windows keep the place the user gave them, per window class, and stay wholly on the screen.
#include "ui/WindowPlacement.h"

#include "UiTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Stand-ins for two task windows and a widget that is no task window.
class TfmPlacedOne : public QWidget {
    Q_OBJECT
};
class TfmPlacedTwo : public QWidget {
    Q_OBJECT
};
class PlainPopup : public QWidget {
    Q_OBJECT
};

class WindowPlacementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::ensureApplication(); }
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        placement = std::make_unique<ui::WindowPlacement>(folder.filePath(QStringLiteral("windows.ini")));
        qApp->installEventFilter(placement.get());
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override { qApp->removeEventFilter(placement.get()); }

    QTemporaryDir folder;
    std::unique_ptr<ui::WindowPlacement> placement;
    QRect area;
};

TEST(WindowPlacementFit, MovesAndShrinksIntoTheArea) {
    uitest::ensureApplication();
    const QRect area(0, 0, 1600, 1000);
    struct Case {
        QRect frame;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},    // already inside
        {QRect(300, 495, 600, 520), QRect(300, 480, 600, 520)},    // below the bottom edge
        {QRect(-50, -20, 400, 300), QRect(0, 0, 400, 300)},        // left of and above the screen
        {QRect(200, 100, 2400, 300), QRect(0, 100, 1600, 300)},    // wider than the screen
        {QRect(5000, 5000, 400, 300), QRect(1200, 700, 400, 300)}, // far off
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::WindowPlacement::fitted(c.frame, area), c.expected) << c.frame.x() << "," << c.frame.y();
}

TEST_F(WindowPlacementTest, RemembersThePlacePerWindowClass) {
    const QRect placed(area.x() + 40, area.y() + 30, 320, 200);
    {
        TfmPlacedOne one;
        one.show();
        one.setGeometry(placed);
        one.close();
    }
    TfmPlacedOne again;
    again.resize(100, 100);
    again.show();
    EXPECT_EQ(again.geometry(), placed);

    TfmPlacedTwo other;
    other.setGeometry(area.x() + 10, area.y() + 10, 150, 120);
    other.show();
    EXPECT_EQ(other.geometry().size(), QSize(150, 120)) << "another class keeps its own size";
}

TEST_F(WindowPlacementTest, OpensWhollyOnTheScreen) {
    TfmPlacedOne window;
    window.setGeometry(area.right() - 50, area.bottom() - 40, 300, 200);
    window.show();
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "opened partly off the screen";
}

TEST_F(WindowPlacementTest, DoesNotWidenPastTheScreen) {
    TfmPlacedOne window;
    window.setGeometry(area.x() + 10, area.y() + 10, 200, 150);
    window.show();
    window.resize(area.width() * 2, 150);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << "widened past the screen";
}

TEST_F(WindowPlacementTest, LeavesOtherWidgetsAlone) {
    PlainPopup popup;
    popup.setGeometry(area.right() - 50, area.y() + 10, 300, 200);
    popup.show();
    EXPECT_EQ(popup.geometry().x(), area.right() - 50);
}

} // namespace

#include "WindowPlacementTest.moc"

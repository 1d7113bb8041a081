// The editor's macros headless: a short press of a macro key types the key, a hold inserts its macro once; pop-up macros insert their text.
#include "EditPLFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

class TfmEditPLMacrosTest : public EditPLFixture {
protected:
    void SetUp() override {
        EditPLFixture::SetUp();
        // The macro file as the main window holds it: one shortcut and one pop-up macro.
        main->currMacros = {QStringLiteral("#!"), QStringLiteral("BEGIN"), QStringLiteral("  NULL;"), QStringLiteral("END;"),
                            QStringLiteral("/Izpis"), QStringLiteral("dbms_output.put_line(:?);")};
        QGuiApplication::clipboard()->clear();
    }

    // A key event of the character `c` as the keyboard sends it.
    void key(QEvent::Type type, QChar c, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Exclam, Qt::NoModifier, QString(c), autoRepeat);
        QCoreApplication::sendEvent(window->mePLSQL, &event);
    }

    // Presses at the given times (ms after the first), with the repeats' releases, then lets go.
    void hold(QChar c, std::initializer_list<int> pressesAt) {
        bool first = true;
        for (int at : pressesAt) {
            now = start.addMSecs(at);
            if (!first)
                key(QEvent::KeyRelease, c, true);
            key(QEvent::KeyPress, c, !first);
            first = false;
        }
        key(QEvent::KeyRelease, c, false);
    }

    QDateTime start = QDateTime(QDate(2024, 5, 6), QTime(10, 0));
    QDateTime now = start;
};

TEST_F(TfmEditPLMacrosTest, AShortPressTypesTheKeyAndAHoldInsertsItsMacroOnce) {
    auto& w = createWindow();
    w.keyMacros.setClock([this] { return now; });
    hold(u'!', {0, 100});
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("!")) << "released within a quarter second";

    w.mePLSQL->clear();
    hold(u'!', {0, 100, 300, 350, 700});
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("BEGIN\r\n  NULL;\r\nEND;")) << "once per hold, the key itself not typed";
}

TEST_F(TfmEditPLMacrosTest, APopUpMacroIsInsertedBetweenLineBreaksWithItsSlotFilled) {
    auto& w = createWindow();
    ASSERT_EQ(w.pmMacros->actions().size(), 1);
    EXPECT_EQ(w.pmMacros->actions()[0]->objectName(), QStringLiteral("Macro1"));
    EXPECT_EQ(w.pmMacros->actions()[0]->text(), QStringLiteral("Izpis"));
    w.mePLSQL->setText(QStringLiteral("BEGIN\n"));
    w.mePLSQL->setCaretOffset(6);
    QGuiApplication::clipboard()->setText(QStringLiteral("vrsta"));
    w.pmMacros->actions()[0]->trigger();
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("BEGIN\n\ndbms_output.put_line(Vrsta);\n"));
    QGuiApplication::clipboard()->clear();
}

} // namespace

// Tests of the macro menu: each editor window gets one item per pop-up macro of the macro file, and a template's clipboard text.
#include "ui/MacroMenu.h"

#include "UiTestApplication.h"
#include "access/Environment.h"
#include "platform/ScriptedDialogs.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh environment, dialogs and workspace; C++ builds members in the order they
// are declared, so environment and dialogs already exist when main is built from them.
class MacroMenu : public ::testing::Test {
protected:
    void SetUp() override { uitest::ensureApplication(); }

    dbaccess::Environment environment;
    // Any failure text the scripted dialogs report becomes a non-fatal test failure, so the test
    // goes on and names it.
    platform::ScriptedDialogs dialogs{[](const QString& failure) { ADD_FAILURE() << failure.toStdString(); }};
    workspace::Workspace main{environment, dialogs};
};

TEST_F(MacroMenu, EveryEditorWindowGetsTheItemsNamedAfterTheirNumber) {
    // Of these lines only "/Block" and "/Loop" become menu items, so the test expects two. The
    // first macro is the lines "select *" and "from x", joined with CR LF.
    main.currMacros = {QStringLiteral("#s"), QStringLiteral("select *"), QStringLiteral("from x"),
                       QStringLiteral("/Block"), QStringLiteral("begin null; end;"), QStringLiteral("/Loop"),
                       QStringLiteral("loop")};
    QAction* chosen = nullptr;
    // Two editor windows are built in turn; each must get its own full set of items.
    for (int window = 0; window < 2; ++window) {
        auto editForma = std::make_unique<QWidget>();
        // The menu is a Qt child of the window, so when the unique_ptr deletes the window it
        // deletes the menu too.
        auto* pmMacros = new QMenu(editForma.get());
        ui::preberiMacroTipke(main, editForma.get(), pmMacros, [&chosen](QAction* item) { chosen = item; });
        ASSERT_EQ(pmMacros->actions().size(), 2) << "window " << window;
        QAction* second = pmMacros->actions()[1];
        EXPECT_EQ(pmMacros->actions()[0]->objectName(), "Macro1");
        EXPECT_EQ(pmMacros->actions()[0]->text(), "Block");
        EXPECT_EQ(second->objectName(), "Macro2");
        // The items belong to the editor window, not to the menu.
        EXPECT_EQ(second->parent(), editForma.get());
        second->trigger();
        EXPECT_EQ(chosen, second);
        // macroNumber leads from the chosen item back to its 1-based macro number.
        EXPECT_EQ(ui::macroNumber(pmMacros, chosen), 2);
    }
    EXPECT_EQ(main.mcMacro[0], "select *\r\nfrom x");
}

TEST_F(MacroMenu, TemplatesTakeAShortClipboardText) {
    QGuiApplication::clipboard()->setText(QStringLiteral("emps"));
    EXPECT_EQ(workspace::Workspace::getClipboard(), "emps");
    EXPECT_EQ(main.prepareInsertTemplate(true, QStringLiteral("select * from :?")), "\rselect * from emps\r");
    QGuiApplication::clipboard()->setText(QStringLiteral("a longer text"));
    EXPECT_EQ(workspace::Workspace::getClipboard(), "");
    EXPECT_EQ(main.prepareInsertTemplate(false, QStringLiteral(":?")), "?");
}

} // namespace

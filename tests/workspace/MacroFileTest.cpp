// Tests of the macro file: its entries, the main window's macro tables read from it, and writing it back.
#include "workspace/MacroFile.h"

#include "access/Environment.h"
#include "platform/ScriptedDialogs.h"
#include "workspace/Workspace.h"

#include <gtest/gtest.h>

using namespace workspace;

namespace {

QString caption51() {
    return QStringLiteral("123456789012345678901234567890123456789012345678901");
}

// The sample of the file's description, with a caption one character too long, an entry that
// no key opens, and lines before the first entry.
QStringList sample() {
    return {
        QStringLiteral("belongs to no entry"),
        QStringLiteral("#s ignored rest"),
        QStringLiteral("select *"),
        QStringLiteral("from :?"),
        QStringLiteral("/") + caption51(),
        QStringLiteral("begin null; end;"),
        QStringLiteral("#"),
        QStringLiteral("bare"),
        QStringLiteral("#w"),
        QString(),
        QStringLiteral("where"),
        QStringLiteral("/empty"),
    };
}

TEST(MacroFile, ParsesShortcutsAndPopUpMacrosWithTheirBodies) {
    const QList<MacroEntry> entries = MacroFile::parse(sample());
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0].kind, MacroEntry::Kind::Shortcut);
    EXPECT_EQ(entries[0].key, "s");
    EXPECT_EQ(entries[0].body, "select *\r\nfrom :?");
    EXPECT_EQ(entries[1].kind, MacroEntry::Kind::PopUp);
    EXPECT_EQ(entries[1].caption, caption51().left(50)) << "a caption keeps 50 characters";
    EXPECT_EQ(entries[1].body, "begin null; end;");
    EXPECT_EQ(entries[2].key, "") << "a bare # opens an entry no key opens";
    EXPECT_EQ(entries[2].body, "bare");
    EXPECT_EQ(entries[3].key, "w");
    EXPECT_EQ(entries[3].body, "\r\nwhere") << "an empty line is a body line";
    EXPECT_EQ(entries[4].body, "");
}

TEST(MacroFile, WrittenLinesParseToTheSameEntriesShortcutsFirst) {
    const QList<MacroEntry> entries = MacroFile::parse(sample());
    QList<MacroEntry> shortcuts, popUps;
    for (const MacroEntry& e : entries)
        (e.kind == MacroEntry::Kind::Shortcut ? shortcuts : popUps) << e;
    const QStringList written = MacroFile::lines(shortcuts, popUps);
    EXPECT_EQ(written.first(), "#s");
    EXPECT_EQ(written.last(), "") << "an empty body is written as one empty line";
    const QList<MacroEntry> again = MacroFile::parse(written);
    ASSERT_EQ(again.size(), entries.size());
    for (int i = 0; i < shortcuts.size(); ++i) {
        EXPECT_EQ(again[i].key, shortcuts[i].key);
        EXPECT_EQ(again[i].body, shortcuts[i].body);
    }
    for (int i = 0; i < popUps.size(); ++i) {
        EXPECT_EQ(again[shortcuts.size() + i].caption, popUps[i].caption);
        EXPECT_EQ(again[shortcuts.size() + i].body, popUps[i].body);
    }
}

class MacroTables : public ::testing::Test {
protected:
    dbaccess::Environment environment;
    platform::ScriptedDialogs dialogs{[](const QString& failure) { ADD_FAILURE() << failure.toStdString(); }};
    Workspace main{environment, dialogs};
};

TEST_F(MacroTables, KeepTheFirst50ShortcutsAnd25PopUpsAndAreReadOncePerRun) {
    QStringList file = sample();
    for (int i = 0; i < 50; ++i)
        file << QStringLiteral("#%1").arg(QChar(u'A' + i % 26)) << QStringLiteral("body %1").arg(i);
    for (int i = 0; i < 30; ++i)
        file << QStringLiteral("/pop %1").arg(i) << QStringLiteral("text %1").arg(i);
    main.currMacros = file;
    main.readMacroTables();

    EXPECT_EQ(main.mcUkaz, 50);
    ASSERT_EQ(main.mcKeys.size(), 50);
    EXPECT_EQ(main.mcKeys.mid(0, 4), (QStringList{"s", "", "w", "A"}));
    EXPECT_EQ(main.mcMacro[0], "select *\r\nfrom :?");
    EXPECT_EQ(main.mcMacro[49], "body 46") << "the 51st shortcut and later ones are dropped";
    EXPECT_EQ(main.nrMacros, 25);
    EXPECT_EQ(main.mcMacroHeader[0], caption51().left(50));
    EXPECT_EQ(main.stMacro[24], "text 22");

    main.currMacros = QStringList{QStringLiteral("#x"), QStringLiteral("changed")};
    main.readMacroTables();
    EXPECT_EQ(main.mcMacro[0], "select *\r\nfrom :?") << "a changed file takes effect at the next start";
}

TEST_F(MacroTables, AreReadByTheFirstEditorThatFindsEntries) {
    main.readMacroTables();
    EXPECT_EQ(main.nrMacros, 0);
    main.currMacros = QStringList{QStringLiteral("/one"), QStringLiteral("1")};
    main.readMacroTables();
    EXPECT_EQ(main.nrMacros, 1);
}

} // namespace

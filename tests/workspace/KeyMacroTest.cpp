// Tests of the key macros: a shortcut key typed briefly types itself, held down it inserts its text once.
#include "workspace/KeyMacro.h"

#include <gtest/gtest.h>

using namespace workspace;

namespace {

class KeyMacros : public ::testing::Test {
protected:
    KeyMacros() {
        macros[0] = QStringLiteral("select * from ");
        macros[1] = QStringLiteral("where ");
    }

    KeyMacro::Typed press(QChar c, qint64 atMs) {
        now = atMs;
        return keys.keyPress(c);
    }

    QStringList tables{QStringLiteral("s"), QStringLiteral("w")};
    std::array<QString, 50> macros;
    qint64 now = 0;
    KeyMacro keys{tables, macros, [this] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + now); }};
};

TEST_F(KeyMacros, ABriefPressTypesTheKeyOnRelease) {
    const KeyMacro::Typed typed = press(u's', 0);
    EXPECT_TRUE(typed.swallow);
    EXPECT_TRUE(typed.insert.isEmpty());
    EXPECT_EQ(keys.keyRelease(false), "s");
    EXPECT_FALSE(keys.pending());
}

TEST_F(KeyMacros, AHeldKeyInsertsItsMacroOnceAfterTheHoldTime) {
    press(u's', 0);
    EXPECT_TRUE(press(u's', 200).insert.isEmpty()) << "repeats within the hold time insert nothing";
    EXPECT_TRUE(press(u's', 259).insert.isEmpty());
    EXPECT_EQ(press(u's', 260).insert, QStringList{"select * from "});
    const KeyMacro::Typed later = press(u's', 1500);
    EXPECT_TRUE(later.swallow);
    EXPECT_TRUE(later.insert.isEmpty()) << "one macro per hold, however long";
    EXPECT_EQ(keys.keyRelease(false), "") << "the key itself is not typed after its macro";
}

TEST_F(KeyMacros, AnotherCharacterTypesThePendingKeyFirst) {
    press(u's', 0);
    const KeyMacro::Typed typed = press(u'x', 50);
    EXPECT_FALSE(typed.swallow);
    EXPECT_EQ(typed.insert, QStringList{"s"});
    EXPECT_EQ(keys.keyRelease(false), "");
}

TEST_F(KeyMacros, AnotherShortcutKeyTypesThePendingOneAndFiresAtItsFirstRepeat) {
    press(u's', 0);
    const KeyMacro::Typed second = press(u'w', 10);
    EXPECT_TRUE(second.swallow);
    EXPECT_EQ(second.insert, QStringList{"s"});
    EXPECT_EQ(press(u'w', 20).insert, QStringList{"where "});
}

TEST_F(KeyMacros, ReleaseWithCtrlOrAltAloneTypesNothingAndForgetsTheKey) {
    press(u's', 0);
    EXPECT_EQ(keys.keyRelease(true), "");
    EXPECT_FALSE(keys.pending());
    EXPECT_FALSE(keys.currNow.has_value());
}

TEST_F(KeyMacros, KeysWithoutAShortcutAndBareEntriesAreTypedAsUsual) {
    tables << QString();   // an entry no key opens
    EXPECT_FALSE(press(u'q', 0).swallow);
    EXPECT_FALSE(press(QChar(), 0).swallow);
    EXPECT_EQ(keys.keyRelease(false), "");
}

} // namespace

// Trim and TrimLeft: blanks and control characters go from the ends, a non-breaking space and inner blanks stay.
#include "platform/TrimText.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase {
    const char* what;
    QString text;
    QString both;
    QString left;
};

TEST(TrimText, RemovesEveryCharacterUpToTheSpaceFromTheEnds) {
    const TrimCase cases[] = {
        {"empty", QString(), QString(), QString()},
        {"only blanks", QStringLiteral(" \t\r\n"), QString(), QString()},
        {"blanks around", QStringLiteral("  a b  "), QStringLiteral("a b"), QStringLiteral("a b  ")},
        {"control characters", QStringLiteral("\x01\x1f" "x\x1a"), QStringLiteral("x"), QStringLiteral("x\x1a")},
        {"non-breaking space is text", QStringLiteral(" \u00a0x\u00a0 "), QStringLiteral("\u00a0x\u00a0"),
         QStringLiteral("\u00a0x\u00a0 ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::trimmed(c.text), c.both);
        EXPECT_EQ(platform::trimmedLeft(c.text), c.left);
    }
}

} // namespace

// Tests of the texts prepared for insertion: template slots filled from the clipboard, and the line breaks of pop-up macros.
#include "workspace/Templates.h"

#include <gtest/gtest.h>

using namespace workspace;

namespace {

struct TemplateCase {
    bool newline;
    const char* templ;
    const char* clipboard;
    const char* expected;
};

TEST(Templates, SlotsTakeTheClipboardAsItIsAfterABlankAndCapitalisedElsewhere) {
    const TemplateCase cases[] = {
        {false, "select * from :?", "emps", "select * from emps"},
        {false, ":? is", "emps", "Emps is"},
        {false, "x.:?,y(:?", "emps", "x.Emps,y(Emps"},
        {false, "from :?", "abcdefghijk", "from ?"},       // 11 characters
        {false, ":?", "abcdefghij", "Abcdefghij"},         // 10 still fit
        {false, "from :?", "", "from ?"},
        {false, ":?x", "1abc", "1abcx"},                   // only a to z are capitalised
        {false, ":?", "čeri", "čeri"},
        {false, "a :?", ":?", "a :?"},                     // filled text is not searched again
        {false, "no slot", "emps", "no slot"},
        {true, "begin", "emps", "\rbegin\r"},
        {false, "", "emps", ""},
    };
    for (const TemplateCase& c : cases)
        EXPECT_EQ(prepareInsertTemplate(c.newline, QString::fromUtf8(c.templ), QString::fromUtf8(c.clipboard),
                                        QStringLiteral("\r")),
                  QString::fromUtf8(c.expected))
            << c.templ << " / " << c.clipboard;
}

TEST(Templates, NothingOfALongTemplateIsCut) {
    const QString tail(50000, u'x');
    EXPECT_EQ(prepareInsertTemplate(false, QStringLiteral("a :?") + tail, QStringLiteral("t"), QStringLiteral("\r")),
              QStringLiteral("a t") + tail);
    const QString lines = QStringLiteral("line\r\n").repeated(10000);
    EXPECT_EQ(brezNL(lines), QStringLiteral("line\r").repeated(10000));
}

TEST(Templates, BrezNLTurnsEveryCrLfIntoACr) {
    EXPECT_EQ(brezNL(QStringLiteral("select *\r\nfrom dual")), "select *\rfrom dual");
    EXPECT_EQ(brezNL(QStringLiteral("a\nb\rc\r\n\r\n")), "a\nb\rc\r\r");
}

} // namespace

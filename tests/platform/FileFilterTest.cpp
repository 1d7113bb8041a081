// Tests of the conversion of the class library's file filters to Qt's.
#include "platform/FileFilter.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using platform::FileFilter;

TEST(FileFilter, ConvertsDescriptionPatternPairs) {
    struct Case {
        const char* filter;
        QStringList qt;
    };
    // A "description|pattern" pair becomes "description (pattern)", and semicolons between
    // patterns become spaces. A description that already shows its pattern, or equals it, is not
    // repeated, a lone pattern passes through, and empty input gives no filters.
    const Case cases[] = {
        {"Master/Detail FILES |*.mdq", {"Master/Detail FILES (*.mdq)"}},
        {"Scripts|*.sql|All files|*.*", {"Scripts (*.sql)", "All files (*.*)"}},
        {"SQL (*.sql)|*.sql", {"SQL (*.sql)"}},
        {"Text|*.txt;*.log", {"Text (*.txt *.log)"}},
        {"*.SQL", {"*.SQL"}},
        {"*.sql|*.sql", {"*.sql"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileFilter::toQt(c.filter), c.qt) << c.filter;
}

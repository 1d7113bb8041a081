// The violating-rows query of a disabled foreign key, built from the key as the dictionary describes it.
#include "maintenance/DisabledReferenceQuery.h"

#include <gtest/gtest.h>

namespace {

using maintenance::DisabledKey;
using maintenance::DisabledReferenceQuery;

// Each key column is tested for not null, and the referenced columns are paired with the key
// columns by position (X with A, Y with B). Owner, table and column names are quoted, and the
// double blanks are part of the built text.
TEST(DisabledReferenceQuery, TestsEveryKeyColumnAndPairsTheColumnsInOrder) {
    const DisabledKey key{QStringLiteral("PLOM"), QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")},
                          QStringLiteral("DIRERU"), QStringLiteral("R"), {QStringLiteral("X"), QStringLiteral("Y")}};
    EXPECT_EQ(DisabledReferenceQuery::build(key),
              QStringLiteral(R"(select * from "PLOM"."T" tbl  where "A"  is not null and "B"  is not null and not exists   )"
                             R"((select * from "DIRERU"."R" where "X"=tbl."A" and "Y"=tbl."B"))"));
}

TEST(DisabledReferenceQuery, HandlesKeysOfMoreThanFourColumns) {
    DisabledKey key{QStringLiteral("PLOM"), QStringLiteral("T"), {}, QStringLiteral("PLOM"), QStringLiteral("R"), {}};
    for (const char* column : {"C1", "C2", "C3", "C4", "C5"}) {
        key.columns << QString::fromLatin1(column);
        key.referencedColumns << QStringLiteral("R") + QString::fromLatin1(column);
    }
    const QString query = DisabledReferenceQuery::build(key);
    EXPECT_TRUE(query.contains(QStringLiteral(R"("C5"  is not null and not exists)"))) << query.toStdString();
    EXPECT_TRUE(query.endsWith(QStringLiteral(R"("RC4"=tbl."C4" and "RC5"=tbl."C5"))"))) << query.toStdString();
}

// A key with no referenced owner, table or columns gives an empty query.
TEST(DisabledReferenceQuery, IsEmptyWithoutAReferencedTable) {
    const DisabledKey key{QStringLiteral("PLOM"), QStringLiteral("T"), {QStringLiteral("A")}, {}, {}, {}};
    EXPECT_TRUE(DisabledReferenceQuery::build(key).isEmpty());
}

} // namespace

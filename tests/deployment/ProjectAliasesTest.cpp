// The project folder aliases: the root of "#DRIVE", aliases under it, unknown aliases, the way back from a folder, and where a path splits.
#include "deployment/ProjectAliases.h"

#include <gtest/gtest.h>

namespace {

using deployment::ProjectAliases;

ProjectAliases aliases() {
    ProjectAliases table;
    table.load({{QStringLiteral("#drive"), QStringLiteral("d:")},
                {QStringLiteral("#SRC"), QStringLiteral("#DRIVE\\KALVENDO\\SRC")},
                {QStringLiteral("#old"), QStringLiteral("c:\\stari\\izvor")},
                {QStringLiteral("#TOP"), QStringLiteral("#DRIVE")}});
    return table;
}

TEST(ProjectAliasesTest, FoldersResolveThroughTheAliasTable) {
    const ProjectAliases table = aliases();
    EXPECT_EQ(table.dirStevec(), 3) << "the #DRIVE row gives the root and is no alias";
    struct Case {
        const char* folder;
        const char* resolved;
    } cases[] = {
        {"#SRC", "D:\\KALVENDO\\SRC"},      // below the root
        {"#src", "D:\\KALVENDO\\SRC"},      // any case
        {"#TOP", "D:"},                      // the root itself
        {"#OLD", "C:\\STARI\\IZVOR"},        // a folder of its own, upper case
        {"#NOBODY", "#NOBODY"},              // an alias nobody defined stays, in upper case
        {"#nobody", "#NOBODY"},
        {"c:\\sql", "C:\\SQL"},              // no alias: the folder in upper case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(table.pretvoriDirektorij(QString::fromLatin1(c.folder)), QString::fromLatin1(c.resolved));
    }
    EXPECT_EQ(table.fileOf(QStringLiteral("#SRC"), QStringLiteral("pckDemo")), QStringLiteral("D:\\KALVENDO\\SRC\\pckDemo.SQL"));
}

TEST(ProjectAliasesTest, AFolderGoesBackToItsAlias) {
    const ProjectAliases table = aliases();
    EXPECT_EQ(table.AliasOfDir(QStringLiteral("d:\\kalvendo\\src")), QStringLiteral("#SRC"));
    EXPECT_EQ(table.AliasOfDir(QStringLiteral("C:\\STARI\\IZVOR")), QStringLiteral("#OLD"));
    EXPECT_EQ(table.AliasOfDir(QStringLiteral("c:\\drugje")), QStringLiteral("C:\\DRUGJE"));
    EXPECT_EQ(table.AliasOfDir(QString()), QString());
}

TEST(ProjectAliasesTest, APathSplitsAtItsLastSeparator) {
    EXPECT_EQ(ProjectAliases::desnaPozicija(QStringLiteral("C:\\SQL\\X.SQL")), 6);
    EXPECT_EQ(ProjectAliases::desnaPozicija(QStringLiteral("/home/ana/x.sql")), 9) << "a path outside every drive";
    EXPECT_EQ(ProjectAliases::desnaPozicija(QStringLiteral("X.SQL")), -1);
}

TEST(ProjectAliasesTest, TheTableTakesEveryAliasRow) {
    std::vector<ProjectAliases::AliasRow> rows;
    for (int i = 0; i < 150; ++i)
        rows.push_back({QStringLiteral("#A%1").arg(i), QStringLiteral("C:\\F%1").arg(i)});
    ProjectAliases table;
    table.load(rows);
    EXPECT_EQ(table.dirStevec(), 150);
    EXPECT_EQ(table.pretvoriDirektorij(QStringLiteral("#A149")), QStringLiteral("C:\\F149"));
}

} // namespace

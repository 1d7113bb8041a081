// The block compiler over plain lists of lines: how the text splits into blocks, where the server's lines land in the editor, which unit a block names.
#include "access/Environment.h"
#include "platform/ScriptedDialogs.h"
#include "workspace/PlSqlBlockCompiler.h"
#include "workspace/StringLines.h"
#include "workspace/Workspace.h"

#include <gtest/gtest.h>

namespace {

using workspace::PlSqlBlock;
using workspace::PlSqlBlockCompiler;

class PlSqlBlockCompilerTest : public ::testing::Test {
protected:
    PlSqlBlockCompilerTest() { main.connUser = QStringLiteral("PLOM"); }

    std::vector<PlSqlBlock> split(const QStringList& lines) {
        return compiler.splitBlocks(workspace::StringLines(lines));
    }

    dbaccess::Environment environment;
    platform::ScriptedDialogs dialogs{[](const QString& failure) { ADD_FAILURE() << failure.toStdString(); }};
    workspace::Workspace main{environment, dialogs};
    PlSqlBlockCompiler compiler{main};
};

QStringList texts(const std::vector<PlSqlBlock>& blocks) {
    QStringList out;
    for (const PlSqlBlock& block : blocks)
        out << block.text;
    return out;
}

TEST_F(PlSqlBlockCompilerTest, SeparatorsEndBlocksAndBlankLinesAreNeverSent) {
    struct Case {
        const char* what;
        QStringList lines;
        QStringList blocks;
    } cases[] = {
        {"no separator is one block", {"select 1", "from dual"}, {"select 1\r\nfrom dual\r\n"}},
        {"a trailing separator adds none", {"begin null; end;", "/"}, {"begin null; end;\r\n"}},
        {"a doubled separator adds none", {"A", "/", "/", "B", "/x"}, {"A\r\n", "B\r\n"}},
        {"a comment and an indented slash stay in the block", {"A", "/* note */", "  /", "B"},
         {"A\r\n/* note */\r\n  /\r\nB\r\n"}},
        {"a block of blank lines only is skipped", {"A", "/", "", " \t", "/", "B"}, {"A\r\n", "B\r\n"}},
        {"blank lines inside a block are left out", {"A", "", "   ", "B"}, {"A\r\nB\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(split(c.lines)), c.blocks);
    }
}

TEST_F(PlSqlBlockCompilerTest, AnErrorOfTheSecondBlockLandsOnItsEditorLine) {
    QStringList lines;
    for (int i = 1; i <= 10; ++i) {
        lines << QStringLiteral("line %1").arg(i);
        if (i % 3 == 0)
            lines << QString();   // blank lines count for nothing
    }
    lines << QStringLiteral("/") << QStringLiteral("declare") << QString() << QStringLiteral("  n number;")
          << QStringLiteral("begin  n := x; end;");
    const std::vector<PlSqlBlock> blocks = split(lines);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].blockOffset, 11) << "ten lines and the separator";
    EXPECT_EQ(blocks[1].vrstaOf(3), 14);
    compiler.addErrors(blocks[1], {{QStringLiteral("X"), 3, 12, QStringLiteral("PLS-00201")}});
    ASSERT_EQ(compiler.errors().size(), 1u);
    EXPECT_EQ(compiler.errors()[0].vrsta, 14);
    const workspace::StringLines editor(lines);
    const int line = PlSqlBlockCompiler::lineOfVrsta(editor, 14);
    EXPECT_EQ(editor.lineText(line), QStringLiteral("begin  n := x; end;"));
    EXPECT_EQ(PlSqlBlockCompiler::lineOfVrsta(editor, 15), -1) << "beyond the text";
}

TEST_F(PlSqlBlockCompilerTest, TheListKeepsAHundredErrors) {
    const std::vector<PlSqlBlock> blocks = split({"create procedure p is begin null; end;"});
    std::vector<PlSqlBlockCompiler::ErrorRow> rows(101, {QStringLiteral("P"), 1, 1, QStringLiteral("PLS-00201")});
    compiler.addErrors(blocks[0], rows);
    compiler.addErrors(blocks[0], rows);
    EXPECT_EQ(compiler.errors().size(), 100u);
    compiler.start();
    EXPECT_TRUE(compiler.errors().empty());
}

TEST_F(PlSqlBlockCompilerTest, TheBlockHeaderNamesTheUnitAndWhereItsLinesStart) {
    struct Case {
        const char* what;
        QStringList lines;
        QString owner;
        QString name;
        QString type;
        int lineOffset;
        bool trigger;
    } cases[] = {
        {"a version constant on line 2 names no owner",
         {"CREATE OR REPLACE PACKAGE PCKXYZ AS", "ORVI_VERSION CONSTANT VARCHAR2(6) := 'V01.02';", "END;"},
         "PLOM", "PCKXYZ", "PACKAGE", 0, false},
        {"another schema", {"create or replace package body direru.pck_x is", "end;"}, "DIRERU", "PCK_X", "PACKAGE BODY", 0, false},
        {"CREATE OR REPLACE alone on its line", {"-- header", "CREATE OR REPLACE", "  PROCEDURE p_alone IS", "BEGIN NULL; END;"},
         "PLOM", "P_ALONE", "PROCEDURE", 2, false},
        {"quoted names keep their case", {"create editionable function \"Plom\".\"f_q\" return number is begin return 1; end;"},
         "Plom", "f_q", "FUNCTION", 0, false},
        {"a forced view", {"CREATE OR REPLACE FORCE VIEW v_x AS SELECT * FROM no_table"}, "PLOM", "V_X", "VIEW", 0, false},
        {"BEGIN on line 4 of a trigger",
         {"CREATE OR REPLACE TRIGGER tr_a", "BEFORE INSERT ON t", "FOR EACH ROW", "BEGIN", "  NULL;", "END;"},
         "PLOM", "TR_A", "TRIGGER", 3, true},
        {"DECLARE on line 4, BEGIN on line 6",
         {"CREATE OR REPLACE TRIGGER tr_b", "BEFORE INSERT ON t", "FOR EACH ROW", "DECLARE", "  n NUMBER;", "BEGIN", "  NULL;",
          "END;"},
         "PLOM", "TR_B", "TRIGGER", 3, true},
        {"a WHEN clause that mentions BEGIN in a string",
         {"CREATE TRIGGER tr_c BEFORE INSERT ON t FOR EACH ROW", "WHEN (new.a = 'BEGIN')", "-- BEGIN here? no", "BEGIN", "NULL;",
          "END;"},
         "PLOM", "TR_C", "TRIGGER", 3, true},
        {"a procedure named after triggers is none",
         {"CREATE OR REPLACE PROCEDURE disable_triggers IS", "BEGIN", "  NULL;", "END;"}, "PLOM", "DISABLE_TRIGGERS", "PROCEDURE", 0, false},
        {"ALTER ... COMPILE BODY", {"alter package plom.pckx compile body"}, "PLOM", "PCKX", "PACKAGE BODY", 0, false},
        {"ALTER PACKAGE ... COMPILE compiles both", {"alter package pckx compile"}, "PLOM", "PCKX", "PACKAGE%", 0, false},
        {"ALTER TRIGGER ... ENABLE compiles nothing", {"alter trigger tr_a enable"}, "", "", "", 0, false},
        {"a table is no stored unit", {"create table t_x (a number)"}, "", "", "", 0, false},
        {"an anonymous block neither", {"begin", "  null;", "end;"}, "", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PlSqlBlock> blocks = split(c.lines);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].owner, c.owner);
        EXPECT_EQ(blocks[0].name, c.name);
        if (!c.name.isEmpty())
            EXPECT_EQ(blocks[0].type, c.type);
        EXPECT_EQ(blocks[0].lineOffset, c.lineOffset);
        EXPECT_EQ(blocks[0].trigger, c.trigger);
    }
}

TEST_F(PlSqlBlockCompilerTest, TranslateModePutsTheInstallationsOwnersInTheText) {
    main.currUserAsPlom = QStringLiteral("PLOM_2");
    main.currUserAsFaktur = QStringLiteral("DIRERU_2");
    workspace::StringLines lines({"create or replace procedure plom.p is", "begin delete from direru.t; end;"});
    compiler.translate(lines);
    EXPECT_EQ(lines.lines(),
              (QStringList{"create or replace procedure PLOM_2.p is", "begin delete from DIRERU_2.t; end;"}));
}

} // namespace

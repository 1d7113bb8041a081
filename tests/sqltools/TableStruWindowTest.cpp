// The table structure browser driven through its handlers on the embedded database: search, pages, commands, link.
#include "TableStruFixture.h"

#include "ui/TThemedDBGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// An empty subclass, so these tests report under their own suite name while using the fixture's
// open, search, show and database helpers.
class TableStruWindow : public TableStruFixture {};

// Returns one field of every row as text. fetchAll comes first so rows not yet fetched are
// included. The cursor is left at the end, which is why tests call first() on a dataset before
// running a command on its current row.
QStringList column(dbaccess::DataSet& dataSet, const QString& field) {
    QStringList values;
    dataSet.fetchAll();
    dataSet.first();
    // The loop runs only when the set is not empty, and it stops once next() reaches eof.
    for (bool more = !dataSet.isEmpty(); more; dataSet.next(), more = !dataSet.eof())
        values << dataSet.field(field).asString();
    return values;
}

// When tables are searched, the owner edit is matched as a pattern, so "PL" finds PLOM's ARTIKLI.
// The column search needs the exact owner: with "PL" it finds no column, and with "PLOM" it finds
// only ENOTA for "EN".
TEST_F(TableStruWindow, SearchFindsTablesByOwnerPatternAndColumnsByExactOwner) {
    auto& w = open();
    // The first checks fix the state open() leaves: the owner list, the current owner PLOM,
    // p_viewAll set, and the dataTypeSize for the ORACLEVersion in force.
    EXPECT_EQ(w.cbUser->itemText(6), "SORVANE");
    EXPECT_EQ(w.currOwner, "PLOM");
    EXPECT_TRUE(w.p_viewAll);
    EXPECT_EQ(w.dataTypeSize, 106);
    search(w, "PL", "ART");
    EXPECT_EQ(column(w.quTables, "OWNER"), QStringList{"PLOM"});
    EXPECT_EQ(w.currTableName, "ARTIKLI");

    // After setting the box, the test calls cbColClick itself, as a click would.
    w.cbCol->setChecked(true);
    w.cbColClick();
    w.edKolona->setText("EN");
    search(w, "PL", "ART");
    EXPECT_TRUE(column(w.quColumns, "COLUMN_NAME").isEmpty());
    search(w, "PLOM", "ART");
    EXPECT_EQ(column(w.quColumns, "COLUMN_NAME"), QStringList{"ENOTA"});
    EXPECT_EQ(column(w.quColumns, "DATA_DEFAULT"), QStringList{"'KOS'"});

    // dataTypeSize is fixed when a window opens, so with ORACLEVersion "7" a new window reports 9
    // instead of 106.
    main->ORACLEVersion = "7";
    EXPECT_EQ(open().dataTypeSize, 9);
}

// gridRows joins the chosen grid columns with '|', so an empty part stands for an empty cell, such
// as the one between 2 and 4 on the CENA row.
TEST_F(TableStruWindow, ColumnsPageShowsPrecisionCommentsAndSorts) {
    auto& w = open();
    search(w, "PLOM", "ARTIKLI");
    show(w, w.TabColumns);
    const QStringList rows = gridRows(w.sgColumns, {1, 2, 3, 4, 6, 7});
    EXPECT_TRUE(rows.contains("CENA|NUMBER|12|2||4")) << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains("ENOTA|VARCHAR2|3||Enota mere|3"));
    // The default is read from column 8 and compared after trimming.
    EXPECT_EQ(w.sgColumns->item(2, 8)->text().trimmed(), "'KOS'");
    // fillColumns re-reads the grid in the given order, and the test waits with waitIdle before
    // reading it; CENA then comes first.
    w.fillColumns("Column_name");
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w.sgColumns->item(0, 1)->text(), "CENA");
}

// The constraint page is read once per table. A constraint added outside the window stays unseen
// after leaving the page and coming back, and btRefreshClick reads it in.
TEST_F(TableStruWindow, ConstraintRowsAndTheCacheUntilRefresh) {
    auto& w = open();
    search(w, "PLOM", "T3");
    show(w, w.tabConstr);
    // PK_T3 folds into one row while UK_T3 keeps a row per column, the same rule constraintRows
    // follows.
    EXPECT_EQ(gridRows(w.sgConstraint, {0, 1, 2}),
              (QStringList{"PK_T3|A,B,C|PK", "UK_T3|  -  N|U", "UK_T3|  -  A|U"}));
    search(w, "PLOM", "ARTIKLI");
    show(w, w.tabConstr);
    const QStringList artikli = gridRows(w.sgConstraint, {0, 1, 2, 3});
    EXPECT_TRUE(artikli.contains("CK_ARTIKLI_CENA|CENA >= 0|Cons.|ENABLED")) << artikli.join('\n').toStdString();
    EXPECT_TRUE(artikli.contains("FK_ARTIKLI_PARTNERJI|PK_PARTNERJI  -  SIFRA_PARTNERJA|Ref.|ENABLED"));

    // dbaExecute works outside the window, so the window learns of the new check only by reading
    // again.
    dbaExecute("alter table PLOM.ARTIKLI add constraint CK_ARTIKLI_ENOTA check (ENOTA is not null)");
    show(w, w.tabIndexs);
    show(w, w.tabConstr);
    EXPECT_EQ(rowOf(w.sgConstraint, "CK_ARTIKLI_ENOTA"), -1);
    w.btRefreshClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_GE(rowOf(w.sgConstraint, "CK_ARTIKLI_ENOTA"), 0);
}

// The popup offers the opposite of the current status. An enabled check offers "Disable", and
// after pmEnDisClick both the grid and all_constraints say DISABLED, so the popup then offers
// "Enable".
TEST_F(TableStruWindow, ConstraintAndIndexCommands) {
    auto& w = open();
    search(w, "PLOM", "ARTIKLI");
    show(w, w.tabConstr);
    const int check = rowOf(w.sgConstraint, "CK_ARTIKLI_CENA");
    w.sgConstraint->setCurrentCell(check, 0);
    w.pmConstraintsPopup();
    EXPECT_EQ(w.pmEnDis->text(), "Disable");
    w.pmEnDisClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w.sgConstraint->item(check, 3)->text(), "DISABLED");
    w.pmConstraintsPopup();
    EXPECT_EQ(w.pmEnDis->text(), "Enable");
    EXPECT_EQ(dbaRows("select status from all_constraints where constraint_name='CK_ARTIKLI_CENA'"),
              QStringList{"DISABLED"});

    // A key with an orphan row cannot be switched on again; its status stays.
    const int key = rowOf(w.sgConstraint, "FK_ARTIKLI_PARTNERJI");
    w.sgConstraint->setCurrentCell(key, 0);
    // The key is disabled first, and then an orphan row is inserted, so the later enable must
    // fail.
    w.pmEnDisClick();
    ASSERT_TRUE(waitIdle(w));
    dbaExecute("insert into PLOM.ARTIKLI (SIFRA_ARTIKLA, NAZIV, SIFRA_PARTNERJA) values (900, 'Sirota', 77)");
    // The answer is queued before the click that raises ORA-02298, and the failed enable leaves
    // the grid cell at DISABLED.
    dialogs.answerMessage(platform::DialogResult::Ok, "ORA-02298");
    w.pmEnDisClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w.sgConstraint->item(key, 3)->text(), "DISABLED");

    w.sgConstraint->setCurrentCell(check, 0);
    // Deleting the check removes its row from the grid.
    w.pmDeleteClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(rowOf(w.sgConstraint, "CK_ARTIKLI_CENA"), -1);

    show(w, w.tabIndexs);
    // The first index row here is ARTIKLI_PARTNER, and dropping it leaves only PK_ARTIKLI.
    ASSERT_EQ(gridRows(w.sgIndex, {0, 1}), (QStringList{"ARTIKLI_PARTNER|SIFRA_PARTNERJA", "PK_ARTIKLI|SIFRA_ARTIKLA"}));
    w.sgIndex->setCurrentCell(0, 0);
    w.pmDropClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(gridRows(w.sgIndex, {0}), QStringList{"PK_ARTIKLI"});
}

// Each reference line holds the key, the table with its owner in parentheses, and the key column.
// Each level is indented two blanks, and "* " marks a table already shown above it. So SELFREF's
// only line is marked, and the cycle from CYC_A to CYC_B ends at a marked CYC_A.
TEST_F(TableStruWindow, ReferencesMarkTablesShownBeforeAndTellOwnersApart) {
    auto& w = open();
    search(w, "PLOM", "SELFREF");
    show(w, w.tabRef);
    EXPECT_EQ(treeLines(w.tvRef), QStringList{"* PK_SELFREF   SELFREF (PLOM)  ID"});
    search(w, "PLOM", "CYC_A");
    show(w, w.tabRef);
    EXPECT_EQ(treeLines(w.tvRef),
              (QStringList{"  PK_CYC_B   CYC_B (PLOM)  ID", "  * PK_CYC_A   CYC_A (PLOM)  ID"}));
    search(w, "PLOM", "TWO_OWNERS");
    show(w, w.tabRef);
    const QStringList lines = treeLines(w.tvRef);
    // TWO_OWNERS refers to a PARTNERJI in PLOM and another in DIRERU, and only the owner in
    // parentheses sets the two lines apart.
    EXPECT_TRUE(lines.contains("  PK_PARTNERJI   PARTNERJI (PLOM)  SIFRA_PARTNERJA")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("  PK_D_PARTNERJI   PARTNERJI (DIRERU)  ID"));
}

// The first line is the table's primary key with its owner and column, and the tables that refer
// to it follow one level in.
TEST_F(TableStruWindow, DependenciesListTheReferencingTables) {
    auto& w = open();
    search(w, "PLOM", "PARTNERJI");
    show(w, w.tabDep);
    const QStringList lines = treeLines(w.tvDep);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "PK_PARTNERJI (PLOM)   SIFRA_PARTNERJA");
    EXPECT_TRUE(lines.contains("  ARTIKLI"));
    EXPECT_TRUE(lines.contains("  RACUNI"));
}

// With the table named, the view page lists the view over ARTIKLI. With the table edit cleared, a
// refresh still lists at least one view.
TEST_F(TableStruWindow, ViewsMentioningTheTableAndTheFallbackWithoutTheFunction) {
    auto& w = open();
    search(w, "PLOM", "ARTIKLI");
    show(w, w.tabView);
    EXPECT_EQ(column(w.quViews, "VIEW_NAME"), QStringList{"V_ARTIKLI_PARTNERJI"});
    w.edTabela->clear();
    w.btRefreshClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_GE(column(w.quViews, "VIEW_NAME").size(), 1);

    // After PLOM.pckOrviMemo is dropped, a newly opened window starts with p_viewAll false. Its
    // view page, searched with "ISEC", still lists V_ARTIKLI_PARTNERJI.
    dbaExecute("drop package PLOM.pckOrviMemo");
    auto& plain = open();
    EXPECT_FALSE(plain.p_viewAll);
    search(plain, "PLOM", "ISEC");
    show(plain, plain.tabView);
    EXPECT_TRUE(column(plain.quViews, "VIEW_NAME").contains("V_ARTIKLI_PARTNERJI"));
}

// Choosing the link ORVIAUDT switches the owner box to ORVI_AUDIT, hides the constraint,
// dependency, enable-disable, reference and view pages, turns off drop and trigger disabling, and
// routes the trigger statement through the link.
TEST_F(TableStruWindow, ALinkHidesTheLocalPagesAndReadsThroughIt) {
    auto& w = open();
    ASSERT_GE(w.cbDBLink->findText("ORVIAUDT"), 0);
    w.cbDBLink->setEditText("ORVIAUDT");
    EXPECT_EQ(w.cbUser->currentText(), "ORVI_AUDIT");
    for (QWidget* page : {w.tabConstr, w.tabDep, w.tabEnDis, w.tabRef, w.tabView})
        EXPECT_FALSE(w.pcTable->isTabVisible(w.pcTable->indexOf(page)));
    EXPECT_FALSE(w.pmDrop->isEnabled());
    EXPECT_FALSE(w.mmDisableTrigger->isEnabled());
    EXPECT_TRUE(w.statements().triggers().contains("all_triggers@ORVIAUDT"));

    search(w, "PLOM", "ARTIKLI");
    EXPECT_TRUE(w.quTables.sqlText().contains("ALL_TABLES@ORVIAUDT"));
    show(w, w.TabColumns);
    // ARTIKLI shows five columns read through the link.
    EXPECT_EQ(w.sgColumns->rowCount(), 5);
    show(w, w.tabData);
    // Through a link the data query takes the plain form, without alias or ROWID. The set cannot
    // be modified, and its grid cells are not editable.
    EXPECT_EQ(w.quData.sqlText(), R"(SELECT * FROM "PLOM"."ARTIKLI"@ORVIAUDT)");
    EXPECT_FALSE(w.quData.canModify());
    EXPECT_FALSE(w.dbgData->dataModel()->flags(w.dbgData->dataModel()->index(0, 0)).testFlag(Qt::ItemIsEditable));

    // The loopback read leaves the local DDL free.
    w.cbDBLink->setEditText("");
    // With the link cleared, the same search works on the local database: disabling the check
    // reaches all_constraints, and the hidden pages come back.
    search(w, "PLOM", "ARTIKLI");
    show(w, w.tabConstr);
    w.sgConstraint->setCurrentCell(rowOf(w.sgConstraint, "CK_ARTIKLI_CENA"), 0);
    w.pmEnDisClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(dbaRows("select status from all_constraints where constraint_name='CK_ARTIKLI_CENA'"),
              QStringList{"DISABLED"});
    for (QWidget* page : {w.tabConstr, w.tabDep, w.tabEnDis, w.tabRef, w.tabView})
        EXPECT_TRUE(w.pcTable->isTabVisible(w.pcTable->indexOf(page)));
    // The owner box ends either empty or on PLOM, and the test accepts both.
    EXPECT_TRUE(w.cbUser->currentText().isEmpty() || w.cbUser->currentText() == "PLOM");
}

// The owner and table are patterns bound as values: a quote there finds nothing and breaks
// nothing. The link goes into the statements' text, so one that is no name is refused.
TEST_F(TableStruWindow, PatternsAreBoundAndALinkThatIsNoNameIsRefused) {
    // A quote and a comment in the table pattern yield an open, empty result rather than an error.
    auto& w = open();
    search(w, "PLOM", "X' or 1=1 --");
    EXPECT_TRUE(w.quTables.isOpen());
    EXPECT_TRUE(w.quTables.isEmpty());

    // Two answers are queued because the bad link is refused twice: once when typed into the box,
    // and again when the structure button is pressed.
    dialogs.answerMessage(platform::DialogResult::Ok, "DB_link: a name is a letter");
    w.cbDBLink->setEditText("ORVIAUDT X'");
    ASSERT_TRUE(waitIdle(w));
    dialogs.answerMessage(platform::DialogResult::Ok, "DB_link: a name is a letter");
    w.btStruClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_TRUE(w.quTables.isEmpty()) << "nothing was read through it";
}

// A table named with blanks, a quote, SQL words and mixed case, with a constraint, an index and
// a trigger of such names: each page and command works on exactly that table and those objects.
TEST_F(TableStruWindow, CraftedNamesReachExactlyTheirObjects) {
    // The objects are created through the DBA session, with quoted names holding blanks, a quote,
    // a semicolon, "--" and mixed case.
    for (const char* sql : {
             R"(create table PLOM."Zz O'x; ARTIKLI --" ("Col one" number constraint "Ck x" check ("Col one" > 0), N number))",
             R"(create index PLOM."Ix PK_ARTIKLI" on PLOM."Zz O'x; ARTIKLI --" (N))",
             R"(create trigger PLOM."Trg z --" before insert on PLOM."Zz O'x; ARTIKLI --" for each row begin null; end;)",
             R"(insert into PLOM."Zz O'x; ARTIKLI --" values (1, 2))",
         })
        dbaExecute(QString::fromUtf8(sql));
    auto& w = open();
    // The table edit takes upper case: the pattern "Z" finds the mixed-case name.
    search(w, "PLOM", "Z");
    // ASSERT stops the test here if the search found another table, since every later step works
    // on the current table.
    ASSERT_EQ(w.currTableName, "Zz O'x; ARTIKLI --");

    show(w, w.TabColumns);
    show(w, w.tabData);
    // The data query keeps the stored name as one quoted identifier, with its single quote
    // unchanged.
    EXPECT_EQ(w.quData.sqlText(), R"(SELECT XX.*,ROWID FROM "PLOM"."Zz O'x; ARTIKLI --" XX)");
    ASSERT_TRUE(w.quData.isOpen());
    // The first row's "Col one" holds the 1 from the insert above.
    EXPECT_EQ(w.quData.field("Col one").asString(), "1");

    show(w, w.tabConstr);
    // Each command finds its row by the constraint's own name. The status, and later the absence,
    // are checked in all_constraints and not only in the grid.
    w.sgConstraint->setCurrentCell(rowOf(w.sgConstraint, "Ck x"), 0);
    w.pmEnDisClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(dbaRows(R"(select status from all_constraints where constraint_name='Ck x')"), QStringList{"DISABLED"});
    // The row is looked up again by name before the delete, rather than reusing the first lookup.
    w.sgConstraint->setCurrentCell(rowOf(w.sgConstraint, "Ck x"), 0);
    w.pmDeleteClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_TRUE(dbaRows(R"(select status from all_constraints where constraint_name='Ck x')").isEmpty());

    show(w, w.tabIndexs);
    w.sgIndex->setCurrentCell(rowOf(w.sgIndex, "Ix PK_ARTIKLI"), 0);
    w.pmDropClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_TRUE(dbaRows(R"(select index_name from all_indexes where index_name='Ix PK_ARTIKLI')").isEmpty());

    show(w, w.tabTrigg);
    // first() puts the trigger set on its only row, the one the trigger command acts on.
    w.quTrigg.first();
    w.mmDisableTriggerClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(dbaRows(R"(select status from all_triggers where trigger_name='Trg z --')"), QStringList{"DISABLED"});

    // ARTIKLI kept everything the crafted names mention.
    EXPECT_EQ(dbaRows("select count(*) from all_indexes where table_name='ARTIKLI' and index_name='PK_ARTIKLI'"),
              QStringList{"1"});
    EXPECT_EQ(dbaRows("select count(*) from PLOM.ARTIKLI"), QStringList{"3"});
}

// With the audit trigger dropped, ARTIKLI's trigger list holds one trigger, DISABLED. Enabling it
// updates the list, and disabling it again is checked in all_triggers.
TEST_F(TableStruWindow, TriggerCommands) {
    // Only the demo's own trigger on ARTIKLI: without its audit trigger beside it.
    dbaExecute("drop trigger plom.audit_artikli");
    auto& w = open();
    search(w, "PLOM", "ARTIKLI");
    show(w, w.tabTrigg);
    ASSERT_EQ(column(w.quTrigg, "STATUS"), QStringList{"DISABLED"});
    // column() left the cursor past the end, so first() picks the trigger row for the command.
    w.quTrigg.first();
    w.mmEnableTriggerClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(column(w.quTrigg, "STATUS"), QStringList{"ENABLED"});
    w.quTrigg.first();
    w.mmDisableTriggerClick();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(dbaRows("select status from all_triggers where trigger_name='TRG_ARTIKLI_NAZIV'"), QStringList{"DISABLED"});
}

// The language and the refresh caption are set on main before open(). The expected title joins
// user and database as "PLOM@DEMO".
TEST_F(TableStruWindow, SlovenianTexts) {
    main->currLanguage = "SLO";
    main->nizRefresh = "Osveži";
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), "TABELE-strukture,podatki...  (PLOM@DEMO)");
    EXPECT_EQ(w.pcTable->tabText(w.pcTable->indexOf(w.tabData)), "P O D A T K I");
    EXPECT_EQ(w.pcTable->tabText(w.pcTable->indexOf(w.tabView)), "VIEWS");
    EXPECT_EQ(w.btRefresh->text(), "Osveži");
    EXPECT_EQ(w.sgConstraint->horizontalHeaderItem(1)->text(), "Primarni ključ /Vrednost");
    EXPECT_EQ(w.nizUnSucc, "NEUSPEŠNO");
    // btPrepare starts disabled, and checking cbDrop, with its handler called, changes the
    // btDisable caption.
    EXPECT_FALSE(w.btPrepare->isEnabled());
    w.cbDrop->setChecked(true);
    w.cbDropClick();
    EXPECT_EQ(w.btDisable->text(), "Briši reference");
}

} // namespace

// Tests of the constraint and reference trees: what the dictionary reads group and walk, and the two windows the PL/SQL editor opens.
#include "../platform/QtPrinters.h"
#include "EditPLFixture.h"
#include "../ui/UiTestSupport.h"

#include "sqltools/ConstraintTree.h"
#include "sqltools/SessionReferenceLookup.h"
#include "sqltools/TfmRef.h"
#include "sqltools/TfmTableContent.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using sqltools::ConstraintGroups;
using sqltools::ConstraintTree;
using sqltools::TreeNode;

namespace {

// Each test works on a fresh seeded database through the editor fixture's main session.
class ReferenceTrees : public EditPLFixture {
protected:
    void run(std::initializer_list<const char*> statements) {
        for (const char* sql : statements)
            execute(QString::fromLatin1(sql));
    }

    // A child with a two-column cascading foreign key, a unique key, NOT NULL, a check, a trigger and an index.
    void makeChild() {
        run({"create table rt_parent (a number, b number, constraint rt_parent_pk primary key (a, b))",
             "create table rt_child (id number constraint rt_child_pk primary key, a number, b number,"
             " name varchar2(10) constraint rt_name_nn not null, qty number constraint rt_qty_ck check (qty > 0),"
             " code varchar2(5) constraint rt_code_uk unique,"
             " constraint rt_child_fk foreign key (a, b) references rt_parent on delete cascade)",
             "create index rt_child_name_ix on rt_child (name, qty)",
             "create trigger rt_child_trg before insert on rt_child for each row begin null; end;"});
    }

    // Used for the groups whose order the test does not fix.
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }

    // Each node's text behind two "|" per level below the top.
    static QStringList lines(const std::vector<TreeNode>& nodes, int depth = 0) {
        QStringList out;
        for (const TreeNode& node : nodes)
            out << QString(2 * depth, u'|') + node.text << lines(node.children, depth + 1);
        return out;
    }

    // Walks the keys that a table's foreign keys point to, reading the dictionary through the main
    // session.
    std::vector<TreeNode> references(const QString& owner, const QString& table) {
        return sqltools::referenceTree(sqltools::sessionReferenceLookup(main->osOracle), owner, table);
    }

    // Walks from a table's primary key to the tables that reference it.
    std::vector<TreeNode> dependants(const QString& owner, const QString& table) {
        return sqltools::dependencyTree(sqltools::sessionReferenceLookup(main->osOracle), owner, table);
    }
};

TEST_F(ReferenceTrees, TheConstraintGroupsOfATable) {
    makeChild();
    const ConstraintGroups groups = ConstraintTree::read(main->osOracle, "PLOM", "RT_CHILD");
    EXPECT_EQ(groups.primaryKey, QStringList{"PLOM.RT_CHILD_PK    (ID)"});
    // The indices include those behind the primary key and the unique key, each marked UNIQUE or
    // NONUNIQUE.
    EXPECT_EQ(sorted(groups.indices), QStringList({"PLOM.RT_CHILD_NAME_IX  (NAME,QTY)  NONUNIQUE",
                                                   "PLOM.RT_CHILD_PK  (ID)  UNIQUE", "PLOM.RT_CODE_UK  (CODE)  UNIQUE"}));
    // A referential entry shows its columns, the key it references and its delete rule.
    EXPECT_EQ(groups.referential, QStringList{"PLOM.RT_CHILD_FK      (A,B)   RT_PARENT_PK  (CASCADE)"});
    EXPECT_EQ(groups.unique, QStringList{"PLOM.RT_CODE_UK  (CODE)"});
    // NOT NULL is listed with the checks, as the condition text the dictionary holds, with the
    // column in quotes.
    EXPECT_EQ(sorted(groups.check), QStringList({"PLOM.RT_NAME_NN        \"NAME\" IS NOT NULL", "PLOM.RT_QTY_CK        qty > 0"}));
    EXPECT_EQ(groups.triggers, QStringList{"PLOM.RT_CHILD_TRG"});

    const ConstraintGroups parent = ConstraintTree::read(main->osOracle, "PLOM", "RT_PARENT");
    // The columns of a two-column key are joined by a comma into one entry.
    EXPECT_EQ(parent.primaryKey, QStringList{"PLOM.RT_PARENT_PK    (A,B)"}) << "a two-column key is one entry";
}

TEST_F(ReferenceTrees, ATableWithoutPrimaryKeyAndOneWithAQuoteInItsName) {
    run({"create table rt_key (id number primary key)",
         "create table rt_nopk (k number constraint rt_nopk_fk references rt_key, u number constraint rt_nopk_uk unique)",
         "create table \"RT'Q\" (id number constraint \"RT'Q_PK\" primary key)"});
    const ConstraintGroups nopk = ConstraintTree::read(main->osOracle, "PLOM", "RT_NOPK");
    EXPECT_TRUE(nopk.primaryKey.isEmpty());
    EXPECT_EQ(nopk.referential.size(), 1);
    EXPECT_EQ(nopk.unique, QStringList{"PLOM.RT_NOPK_UK  (U)"});
    // A quote inside a table or constraint name is passed through and shown as it stands.
    const ConstraintGroups quoted = ConstraintTree::read(main->osOracle, "PLOM", "RT'Q");
    EXPECT_EQ(quoted.primaryKey, QStringList{"PLOM.RT'Q_PK    (ID)"});
}

TEST_F(ReferenceTrees, TheReferenceWalkFollowsChainsAndStopsAtTablesAlreadyShown) {
    run({"create table rt_c (id number constraint rt_c_pk primary key)",
         "create table rt_b (id number constraint rt_b_pk primary key, c number constraint rt_b_c references rt_c)",
         "create table rt_a (id number constraint rt_a_pk primary key, b number constraint rt_a_b references rt_b)",
         // rt_c leads back to rt_a: a cycle.
         "alter table rt_c add (a number constraint rt_c_a references rt_a)",
         "create table rt_self (id number constraint rt_self_pk primary key,"
         " up number constraint rt_self_up references rt_self)"});
    // Each line has a two-character mark, the referenced key, the table with its owner, and the
    // key's columns. The cycle returns to RT_A, which is already shown, so it gets the "*" mark
    // and is not walked further.
    const QStringList expected{"  RT_B_PK   RT_B (PLOM)  ID", "||  RT_C_PK   RT_C (PLOM)  ID",
                               "||||* RT_A_PK   RT_A (PLOM)  ID"};
    EXPECT_EQ(lines(references("PLOM", "RT_A")), expected);
    // A self-reference meets its own table straight away, so it is shown once and flagged.
    EXPECT_EQ(lines(references("PLOM", "RT_SELF")), QStringList{"* RT_SELF_PK   RT_SELF (PLOM)  ID"})
        << "a self-reference is shown once, flagged";
    EXPECT_EQ(lines(references("PLOM", "RT_A")), expected) << "each walk starts with an empty visited list";
}

TEST_F(ReferenceTrees, SameNamedTablesOfTwoOwnersAreDifferentTablesAndManyKeysAreAllShown) {
    auto dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    const auto dbaRun = [&dba](const QString& sql) {
        dbaccess::Query query(*dba);
        query.setSqlText(sql);
        query.execute();
    };
    dbaRun("create table system.rt_same (id number constraint rt_same_sys_pk primary key)");
    dbaRun("grant references on system.rt_same to plom");
    run({"create table rt_same (id number constraint rt_same_pk primary key,"
         " s number constraint rt_same_sys references system.rt_same)",
         "create table rt_one (id number constraint rt_one_pk primary key)"});
    QStringList columns;
    for (int i = 1; i <= 25; ++i)
        columns << QStringLiteral("c%1 number constraint rt_many_%1 references rt_one").arg(i);
    execute("create table rt_many (" + columns.join(u',') + u')');

    // The referenced owner is taken from the constraint, so PLOM's own RT_SAME does not take the
    // place of SYSTEM's.
    EXPECT_EQ(lines(references("PLOM", "RT_SAME")), QStringList{"  RT_SAME_SYS_PK   RT_SAME (SYSTEM)  ID"})
        << "SYSTEM's table is not PLOM's";
    const QStringList many = lines(references("PLOM", "RT_MANY"));
    // All 25 foreign keys are listed. Only the first reaches RT_ONE unflagged, and the other 24
    // are flagged because RT_ONE is already shown.
    ASSERT_EQ(many.size(), 25);
    EXPECT_EQ(many.count("  RT_ONE_PK   RT_ONE (PLOM)  ID"), 1);
    EXPECT_EQ(many.count("* RT_ONE_PK   RT_ONE (PLOM)  ID"), 24);
}

TEST_F(ReferenceTrees, DependantsOfAPrimaryKey) {
    makeChild();
    run({"create table rt_lone (id number constraint rt_lone_pk primary key)", "create table rt_bare (id number)"});
    // The root is the primary key with its owner and columns, and each referencing table is a
    // child. A key with no referencing tables has no children, and a table with no primary key
    // gives no root.
    EXPECT_EQ(lines(dependants("PLOM", "RT_PARENT")), QStringList({"RT_PARENT_PK (PLOM)   A,B", "||RT_CHILD"}));
    EXPECT_EQ(lines(dependants("PLOM", "RT_LONE")), QStringList{"RT_LONE_PK (PLOM)   ID"});
    EXPECT_TRUE(dependants("PLOM", "RT_BARE").empty());
}

TEST_F(ReferenceTrees, TheEditorOpensBothWindowsForTheChosenTable) {
    makeChild();
    auto& w = createWindow();
    // The table list fills only after a user is chosen, and both steps read in the background, so
    // each is followed by settle.
    w.spDataBaseClick();
    settle(w);
    w.spUtilStructureClick();
    w.lcbUsers->setCurrentIndex(w.lcbUsers->findText("PLOM"));
    w.lcbUsersExit();
    settle(w);
    w.lcbTables->setCurrentIndex(w.lcbTables->findText("RT_CHILD"));
    ASSERT_TRUE(w.btConstraints->isEnabled());
    ASSERT_TRUE(w.btRef->isEnabled());

    // The constraints window opens window-modal and is given the owner and table chosen in the
    // editor.
    QPointer<sqltools::TfmTableContent> content = w.btConstraintsClick();
    EXPECT_EQ(content->windowModality(), Qt::WindowModal);
    EXPECT_EQ(content->cUpor, "PLOM");
    EXPECT_EQ(content->cTabela, "RT_CHILD");
    // Activating twice must not add groups twice. The counts match the groups of RT_CHILD read in
    // the first test: primary key, indices, referential, unique, check and triggers.
    for (int activation = 0; activation < 2; ++activation) {
        content->FormActivate();
        ASSERT_TRUE(uitest::waitUntil([&] { return !content->isReading(); }));
        const QList<QTreeWidgetItem*> groups = content->groups();
        ASSERT_EQ(groups.size(), 6);
        EXPECT_EQ(groups[0]->text(0), "primary key ");
        QList<int> counts;
        for (QTreeWidgetItem* group : groups)
            counts << group->childCount();
        EXPECT_EQ(counts, QList<int>({1, 3, 1, 1, 2, 1})) << "each group once, also after another activation";
    }
    content->btShowExitClick();
    // Closing only schedules deletion, so deferred deletes must be served before the pointer
    // becomes null.
    serveDeletes();
    EXPECT_TRUE(content.isNull()) << "the window frees itself";

    QPointer<sqltools::TfmRef> ref = w.btRefClick();
    // Activation copies the editor's user and table into the reference window's fields.
    ref->FormActivate();
    EXPECT_EQ(ref->edUser->text(), "PLOM");
    EXPECT_EQ(ref->edTabela->text(), "RT_CHILD");
    ref->btPrikaziClick();
    EXPECT_FALSE(ref->btDep->isEnabled()) << "the buttons wait for the walk";
    ASSERT_TRUE(uitest::waitUntil([&] { return !ref->isReading(); }));
    ASSERT_EQ(ref->tvRef->topLevelItemCount(), 1);
    EXPECT_EQ(ref->tvRef->topLevelItem(0)->text(0), "  RT_PARENT_PK   RT_PARENT (PLOM)  A,B");
    // The dependants walk reads its table from the field, so switching it to RT_PARENT shows
    // RT_CHILD as the child of the parent's key.
    ref->edTabela->setText("RT_PARENT");
    ref->btDepClick();
    ASSERT_TRUE(uitest::waitUntil([&] { return !ref->isReading(); }));
    ASSERT_EQ(ref->tvRef->topLevelItemCount(), 1);
    EXPECT_EQ(ref->tvRef->topLevelItem(0)->child(0)->text(0), "RT_CHILD");
    ref->btExitClick();
}

} // namespace

// The script window's list changes without a window: the deleted toggle, the edited statement, the delete of the
// listed rows, going to a found statement, the search's filters and the automatic mode's decision.
#include "ScriptListFixture.h"

#include "deployment/ScriptListEdits.h"
#include "deployment/ScriptRun.h"
#include "deployment/ScriptStore.h"
#include "deployment/ScriptWindowReads.h"

namespace {

namespace edits = deployment::ScriptListEdits;

// Opens the script list the way the window does and finds rows in it by counter, so the edit
// functions can be driven without a window.
class ScriptListEditsTest : public ScriptListFixture {
protected:
    // The list as the window opens it: `script`'s rows of `stat`, PLOM's only, fetched `buffer` at a time.
    void openList(dbaccess::DataSet& list, const QString& script, const QString& stat, int buffer = 25) {
        deployment::ScriptRunSettings settings;
        settings.script = script;
        settings.listOwner = QStringLiteral("PLOM");
        // The list is set up for PLOM's rows of the script in the given status, and the read
        // buffer is set between setup and open(). Small buffers let a test open a list whose rows
        // are fetched in pieces, as the delete test needs.
        deployment::ScriptRun::setUpList(list, settings, stat, false);
        list.setReadBuffer(buffer);
        list.open();
    }

    // Scans the rows by index for the one with `counter`. When none matches, the test is marked
    // failed and row 0 is returned so the test can go on.
    static int rowOf(const dbaccess::DataSet& list, qint64 counter) {
        for (int row = 0; row < list.recordCount(); ++row)
            if (deployment::ScriptRun::rowAt(list, row).counter == counter)
                return row;
        ADD_FAILURE() << "no listed row " << counter;
        return 0;
    }

};

TEST_F(ScriptListEditsTest, TheRulesOfTheToggleAndOfAnEdit) {
    // D turns back into N, and every other status in the table, the empty one included, turns into
    // D.
    const std::pair<const char*, const char*> toggles[] = {{"N", "D"}, {"X", "D"}, {"E", "D"}, {"D", "N"}, {"", "D"}};
    for (const auto& [from, to] : toggles)
        EXPECT_EQ(edits::toggledStatus(QString::fromLatin1(from)), QString::fromLatin1(to)) << from;

    // Lone CR, lone LF and CRLF each become CRLF, so the four parts come back joined by three
    // CRLFs.
    EXPECT_EQ(edits::withCrLf(QStringLiteral("a\rb\nc\r\nd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
    // An edit is judged after the line ends are made alike, so only a change of text, such as the
    // trailing space below, counts.
    EXPECT_FALSE(edits::statementEdited(QStringLiteral("a\nb"), QStringLiteral("a\r\nb"))) << "line ends aside";
    EXPECT_TRUE(edits::statementEdited(QStringLiteral("a\nb "), QStringLiteral("a\r\nb")));

    using Step = edits::AutomaticStep;
    // The counts are in the order not executed, errors, executed, deleted. All zero asks for a
    // load and run, a nonzero not-executed or error count leaves the script unfinished, and
    // executed or deleted rows alone make it done.
    const std::pair<deployment::ScriptStatuses, Step> steps[] = {
        {{0, 0, 0, 0}, Step::LoadAndRun}, {{1, 0, 5, 0}, Step::Unfinished}, {{0, 1, 5, 0}, Step::Unfinished},
        {{0, 0, 5, 2}, Step::Done},       {{0, 0, 0, 1}, Step::Done},
    };
    for (const auto& [stored, step] : steps)
        EXPECT_EQ(edits::automaticStep(stored), step) << stored.notExecuted << stored.errors << stored.executed << stored.deleted;
}

TEST_F(ScriptListEditsTest, ToggleAndEditCommitTheirRowAndALockedRowStaysAsItWas) {
    storeFixture();
    dbaccess::DataSet list(main->osOracle);
    openList(list, kFix, QStringLiteral("A"));
    // In the FIX fixture row 2 is X, so the toggle gives D; the statement comes back with CRLF
    // line ends.
    EXPECT_EQ(edits::toggleDeleted(list, rowOf(list, 2)), QStringLiteral("D"));
    EXPECT_EQ(edits::writeStatement(list, rowOf(list, 1), QStringLiteral("select 1\nfrom dual")),
              QStringLiteral("select 1\r\nfrom dual"));
    // The main session's open work is rolled back before the check, so the D and the new text seen
    // below show that each edit committed its own row.
    dropUncommitted();
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), QStringList({"N", "D", "E", "D", "E"}));
    EXPECT_EQ(storedText(1), QStringLiteral("select 1\r\nfrom dual"));
    // Row 4 was D in the fixture, so it goes back to N; the status list after the lock shows this
    // too was committed.
    EXPECT_EQ(edits::toggleDeleted(list, rowOf(list, 4)), QStringLiteral("N"));

    // The dba session holds row 3 until its rollback, so both the toggle and the write must fail,
    // the toggle with Oracle error 54.
    lockRow(3);
    try {
        edits::toggleDeleted(list, rowOf(list, 3));
        ADD_FAILURE() << "a locked row is toggled";
    } catch (const dbaccess::OracleError& error) {
        EXPECT_EQ(error.code(), 54) << error.message().toStdString();
    }
    EXPECT_THROW(edits::writeStatement(list, rowOf(list, 3), QStringLiteral("x")), dbaccess::OracleError);
    // Rolling back the dba session frees row 3; the list must be back in Browse with the row's old
    // E status and its stored text unchanged.
    dba->rollback();
    EXPECT_EQ(list.state(), dbaccess::DataSetState::Browse);
    EXPECT_EQ(deployment::ScriptRun::rowAt(list, rowOf(list, 3)).stat, QStringLiteral("E"));
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), QStringList({"N", "D", "E", "N", "E"}));
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.no_such values (3)"));
}

TEST_F(ScriptListEditsTest, DeleteOfTheListedRowsTakesThemAllNotOnlyTheFetched) {
    storeRows(QStringLiteral("MANY"), QStringList(12, QStringLiteral("select 1 from dual")));
    // Counters 5 to 12 become E, eight rows, and the list is opened with a buffer of 2; the delete
    // must return 8 and leave only the four N rows.
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_stat='E' where script_name='MANY' and script_counter>4"));
    dbaccess::DataSet list(main->osOracle);
    openList(list, QStringLiteral("MANY"), QStringLiteral("E"), 2);
    deployment::ScriptStore store(main->osOracle);
    EXPECT_EQ(edits::deleteListedRows(list, store), 8);
    dropUncommitted();
    EXPECT_EQ(statusesOf(QStringLiteral("MANY")), QStringList({"N", "N", "N", "N"}));
}

TEST_F(ScriptListEditsTest, GoingToAFoundStatementStopsAtItOrTheNearestBefore) {
    storeRows(QStringLiteral("GO"), QStringList(8, QStringLiteral("select 1 from dual")));
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_stat='X' where script_name='GO' and script_counter in (3,4)"));
    // The N list holds counters 1 2 5 6 7 8. A listed counter is reached itself, while 3 and 4,
    // now X, land on 2, the nearest listed counter before them.
    const std::pair<qint64, qint64> cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 5}, {8, 8}};
    for (const auto& [found, current] : cases) {
        dbaccess::DataSet list(main->osOracle);
        openList(list, QStringLiteral("GO"), QStringLiteral("N"), 1);   // counters 1 2 5 6 7 8
        edits::goToCounter(list, found);
        EXPECT_EQ(deployment::ScriptRun::rowAt(list, list.recNo() - 1).counter, current) << found;
    }
}

TEST_F(ScriptListEditsTest, TheSearchsFiltersAndItsStatement) {
    using deployment::FindFilter;
    // Empty or blank edits become "A", a status choice keeps its letter before " - ", a script
    // name gets a trailing % and an empty owner stays empty.
    const FindFilter none = FindFilter::fromEdits({}, QStringLiteral("   "), {}, QStringLiteral("A - ALL"), {});
    EXPECT_EQ(QStringList({none.script, none.filter, none.napaka, none.stat, none.owner}),
              QStringList({"A", "A", "A", "A", ""}));
    const FindFilter some = FindFilter::fromEdits(QStringLiteral("FI"), QStringLiteral("no_such "), QStringLiteral("ORA-00942"),
                                                  QStringLiteral("E - ERRORS"), QStringLiteral("PLOM"));
    EXPECT_EQ(QStringList({some.script, some.filter, some.napaka, some.stat, some.owner}),
              QStringList({"FI%", "no_such ", "ORA-00942", "E", "PLOM"}));

    storeFixture();
    // Only FIX rows in E with ORA-00942 match: PLOM's row 3, and with no owner also the second
    // installation's row 2. Row 5's ORA-01722 does not match.
    const std::pair<QString, QStringList> owners[] = {{QStringLiteral("PLOM"), {"3"}}, {QString(), {"3", "2"}}};
    for (const auto& [owner, counters] : owners) {
        dbaccess::DataSet quFind(main->osOracle);
        FindFilter filter = FindFilter::fromEdits(QStringLiteral("FI"), {}, QStringLiteral("ORA-00942"),
                                                  QStringLiteral("E - ERRORS"), owner);
        deployment::ScriptWindowReads::setUpFind(quFind, filter);
        quFind.setQueryAllRecords(true);
        quFind.open();
        QStringList found;
        for (int row = 0; row < quFind.recordCount(); ++row)
            found << quFind.field(row, quFind.fieldIndex(QStringLiteral("SCRIPT_COUNTER"))).asString();
        found.sort();
        QStringList expected = counters;
        expected.sort();
        EXPECT_EQ(found, expected) << owner.toStdString();
    }
}

} // namespace

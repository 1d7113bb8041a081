// The script window's search and statistics pages, the script-list filter and the window's texts in both languages.
#include "ScriptListFixture.h"

#include <QCheckBox>
#include <QLabel>

namespace {

using platform::DialogResult;

class TfmScriptPagesTest : public ScriptListFixture {
protected:
    // storeFixture runs after the base SetUp, so every test here starts from the same stored
    // scripts (FIX, SECOND, THIRD and the database's own script). The expected names and counters
    // below all come from those rows.
    void SetUp() override {
        ScriptListFixture::SetUp();
        storeFixture();
    }

    // Script name and counter of every found row.
    static QStringList found(deployment::TfmScript& w) {
        QStringList rows;
        dbaccess::DataSet& quFind = w.quFind;
        quFind.fetchAll();
        for (int row = 0; row < quFind.recordCount(); ++row)
            rows << quFind.field(row, quFind.fieldIndex(QStringLiteral("SCRIPT_NAME"))).asString() + u'/'
                    + quFind.field(row, quFind.fieldIndex(QStringLiteral("SCRIPT_COUNTER"))).asString();
        return rows;
    }

    // Reads the first seven cells of one statistics row. A cell with no item gives an empty
    // string, so a count the page leaves blank compares equal to QString(). Column 0 holds the
    // name, 1 the owner, 2 the date, and 3 to 6 the OK, not executed, errors and deleted counts.
    static QStringList statRow(deployment::TfmScript& w, int row) {
        QStringList cells;
        for (int column = 0; column < 7; ++column) {
            const QTableWidgetItem* item = w.sgStat->item(row, column);
            cells << (item ? item->text() : QString());
        }
        return cells;
    }

    // Takes column 0 of every grid row. When nothing matches, the page's single blank row comes
    // back as {""}, which the end of the statistics test relies on.
    static QStringList statNames(deployment::TfmScript& w) {
        QStringList names;
        for (int row = 0; row < w.sgStat->rowCount(); ++row)
            names << statRow(w, row)[0];
        return names;
    }
};

TEST_F(TfmScriptPagesTest, SearchFiltersByScriptTextErrorAndStatus) {
    auto& w = createWindow();
    // The search button switches to the search tab and hides the header panel. Its first search
    // shows FIX twice and SECOND once, all at counter 1.
    w.tbSearchClick();
    settle(w);
    EXPECT_EQ(w.pcExec->currentWidget(), w.TabSearch);
    EXPECT_TRUE(w.paGlava->isHidden());
    EXPECT_EQ(found(w), (QStringList{QStringLiteral("FIX/1"), QStringLiteral("FIX/1"), QStringLiteral("SECOND/1")}))
        << "the first search shows what has not run yet";

    // Each case sets all four filters, so nothing typed in an earlier case carries over. The
    // status goes in as the combo's edit text, e.g. "E - ERRORS".
    struct Case {
        const char* script;
        const char* text;
        const char* error;
        const char* status;
        QStringList expected;
    } cases[] = {
        {"SEC", "", "", "A - ALL", {QStringLiteral("SECOND/1")}},
        {"", "FIX_T VALUES ('X", "", "A - ALL", {QStringLiteral("FIX/5")}},
        {"", "", "ORA-01722", "A - ALL", {QStringLiteral("FIX/5")}},
        {"", "", "invalid number", "A - ALL", {QStringLiteral("FIX/5")}},
        {"", "", "INVALID NUMBER", "A - ALL", {}},   // the search's error filter is case-sensitive
        {"FIX", "", "", "D - DELETED", {QStringLiteral("FIX/4")}},
        {"FIX", "", "ORA-00942", "E - ERRORS", {QStringLiteral("FIX/2"), QStringLiteral("FIX/3")}},
    };
    for (const Case& c : cases) {
        // Joins the four inputs with bars so that a failing case names itself, e.g.
        // "FIX||ORA-00942|E - ERRORS".
        SCOPED_TRACE(std::string(c.script) + "|" + c.text + "|" + c.error + "|" + c.status);
        w.edFindScript->setText(QString::fromLatin1(c.script));
        // The text filter finds FIX/5, whose statement is lower case, from an upper-case pattern.
        // The error filter finds the same row only with "invalid number" in the case the error
        // holds.
        w.edFindFlt->setText(QString::fromLatin1(c.text));
        w.edFindErr->setText(QString::fromLatin1(c.error));
        w.cbFIndStat->setEditText(QString::fromLatin1(c.status));
        w.btFindClick();
        settle(w);
        QStringList rows = found(w);
        // The order of found rows is not part of what the cases check, so both sides are compared
        // sorted.
        rows.sort();
        EXPECT_EQ(rows, c.expected);
    }
}

TEST_F(TfmScriptPagesTest, SearchOnAServerWithSeveralInstallationsShowsTheConnectedUsersRows) {
    // With ownerRestricted only the connected user's rows are searched. Of the E rows that the
    // unrestricted case found (FIX/2 and FIX/3), FIX/2 drops out, and FIX/5 is listed. The status
    // is set before the button, so the first search already uses it.
    ownerRestricted();
    auto& w = createWindow();
    w.cbFIndStat->setEditText(QStringLiteral("E - ERRORS"));
    w.tbSearchClick();
    settle(w);
    EXPECT_EQ(found(w), (QStringList{QStringLiteral("FIX/3"), QStringLiteral("FIX/5")}));
}

TEST_F(TfmScriptPagesTest, DoubleClickOnAFoundRowLandsOnItsCounter) {
    ownerRestricted();
    auto& w = createWindow();
    w.edFindErr->setText(QStringLiteral("ORA-01722"));
    w.cbFIndStat->setEditText(QStringLiteral("A - ALL"));
    w.tbSearchClick();
    settle(w);
    ASSERT_EQ(found(w), QStringList{QStringLiteral("FIX/5")});
    // The double-click switches back to the statement list and shows the header. It selects FIX as
    // the current script, loads all five of its rows and puts the cursor on counter 5, whose
    // statement text fills meLong.
    w.dbgSearchDblClick();
    settle(w);
    EXPECT_EQ(w.pcExec->currentWidget(), w.tabExec);
    EXPECT_FALSE(w.paGlava->isHidden());
    EXPECT_EQ(w.cbAllScripts->currentText(), kFix);
    EXPECT_EQ(main->currentScript, kFix);
    EXPECT_EQ(w.cbShowType->currentText(), QStringLiteral("A-VSI"));
    EXPECT_EQ(w.rowCount(), 5);
    ASSERT_GE(w.currentRow(), 0);
    EXPECT_EQ(w.rowAt(w.currentRow()).counter, 5);
    EXPECT_EQ(w.meLong->text(), QStringLiteral("insert into plom.fix_t values ('x')"));
}

// A statement of 100,000 characters is found by a text near its end and by one across two of the
// pieces in which the server reads it.
TEST_F(TfmScriptPagesTest, TextFilterFindsALongStatementNearItsEndAndAcrossAPieceBorder) {
    // Gives 100,000 'x' characters. NEAREND covers positions 99990 to 99996, ending three
    // characters before the end. ACROSSB covers 27997 to 28003, so the match straddles position
    // 28000.
    QString text(100000, u'x');
    text.replace(99990, 7, QStringLiteral("NEAREND"));
    text.replace(27997, 7, QStringLiteral("ACROSSB"));
    // Stored as one N row without an error. The text holds only Latin-1 characters, so toLatin1
    // keeps it whole.
    storeScript(QStringLiteral("LONGTEXT"), QStringLiteral("PLOM"), {{"N", text.toLatin1().constData(), ""}});
    auto& w = createWindow();
    w.cbFIndStat->setEditText(QStringLiteral("A - ALL"));
    // Both filters are lower case and the stored markers upper case, so each match also shows that
    // the text filter ignores case.
    for (const char* filter : {"nearend", "acrossb"}) {
        w.edFindFlt->setText(QString::fromLatin1(filter));
        w.btFindClick();
        settle(w);
        EXPECT_EQ(found(w), QStringList{QStringLiteral("LONGTEXT/1")}) << filter;
    }
    // The statement list's own text filter uses the same search.
    w.edFilter->setText(QStringLiteral("nearend"));
    // The current script and the A - ALL status are set directly, so neither the script choice nor
    // a status filter hides the row; only edFilter narrows the list that tbRunClick loads.
    main->currentScript = QStringLiteral("LONGTEXT");
    w.cbShowType->setEditText(QStringLiteral("A - ALL"));
    w.tbRunClick();
    settle(w);
    EXPECT_EQ(w.rowCount(), 1);
}

TEST_F(TfmScriptPagesTest, StatisticsSumAScriptsSecondsIntoOneRow) {
    // Two more loads of FIX's PLOM rows at other seconds, with another script's in between.
    storeScript(kFix, QStringLiteral("PLOM"), {{"N", "a", ""}, {"X", "b", ""}}, 5);
    storeScript(QStringLiteral("SECOND"), QStringLiteral("PLOM"), {{"N", "c", ""}}, 7);
    storeScript(kFix, QStringLiteral("PLOM"), {{"E", "d", "ORA-1"}}, 9);
    ownerRestricted();
    auto& w = createWindow();
    w.tbStatClick();
    settle(w);
    EXPECT_EQ(w.pcExec->currentWidget(), w.tabStat);
    // The demo database's own script, loaded long ago, comes last.
    ASSERT_EQ(statNames(w), (QStringList{QStringLiteral("THIRD"), QStringLiteral("SECOND"), kFix, QStringLiteral("DEMO_2024_1")}));
    const QStringList fix = statRow(w, 2);
    EXPECT_EQ(fix[1], QStringLiteral("PLOM"));
    EXPECT_FALSE(fix[2].isEmpty()) << "the date of the newest group";
    // The FIX counts after both loads and the owner restriction: 2 OK, 2 not executed, 3 with
    // errors, 1 deleted.
    EXPECT_EQ(fix.mid(3), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}))
        << "OK, not executed, errors, deleted";
    // SECOND has only its two not-executed rows; the other counts stay blank instead of showing
    // zero.
    EXPECT_EQ(statRow(w, 1).mid(3), (QStringList{QString(), QStringLiteral("2"), QString(), QString()}));

    // Each checkbox keeps the scripts with not-executed, error or deleted rows. N and E together
    // give SECOND and FIX, the same as N alone, so two boxes keep scripts that match either box
    // and not only both.
    struct Case {
        bool n, e, d;
        QStringList names;
    } cases[] = {
        {true, false, false, {QStringLiteral("SECOND"), kFix}},
        {false, true, false, {kFix}},
        {false, false, true, {kFix}},
        {true, true, false, {QStringLiteral("SECOND"), kFix}},
        {false, false, false, {QStringLiteral("THIRD"), QStringLiteral("SECOND"), kFix, QStringLiteral("DEMO_2024_1")}},
    };
    for (const Case& c : cases) {
        w.cbN->setChecked(c.n);
        w.cbE->setChecked(c.e);
        w.cbD->setChecked(c.d);
        w.btStatRefreshClick();
        settle(w);
        EXPECT_EQ(statNames(w), c.names) << c.n << c.e << c.d;
    }
    // All boxes are cleared first, so the name filter alone decides that nothing matches.
    w.cbN->setChecked(false);
    w.cbE->setChecked(false);
    w.cbD->setChecked(false);
    w.edStatScript->setText(QStringLiteral("NOTHING_LIKE_IT"));
    w.btStatRefreshClick();
    settle(w);
    EXPECT_EQ(statNames(w), QStringList{QString()}) << "an empty data row";
}

// "&Put into Table" and the statistics' "&Refresh" carry a modal result: in a modally shown window
// (the unattended run's) they do their work and close it; a window opened from the menu stays.
TEST_F(TfmScriptPagesTest, ButtonsWithAModalResultCloseOnlyAModalWindow) {
    struct Case {
        bool modal;
        bool put;   // else the statistics' Refresh
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    // Numbers the loads, so each case stores its own script (MODAL1 to MODAL4) and statusesOf
    // never sees an earlier case's rows.
    int load = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modal ? "modal " : "") + (c.put ? "put" : "refresh"));
        // QPointer, because a modal window may be gone once it closes; the checks below allow for
        // that with isNull.
        QPointer<deployment::TfmScript> w = &createWindow();
        // Stays -1 unless finished fires, which is how the non-modal cases prove the window did
        // not close.
        int result = -1;
        QObject::connect(w, &QDialog::finished, [&result](int r) { result = r; });
        w->setModal(c.modal);
        w->show();
        const QString name = QStringLiteral("MODAL%1").arg(++load);
        if (c.put) {
            // Opens the file page, names the script and leaves the name field so the name is taken
            // up. A statement ended by a "/" line is then put into the table as one N row.
            w->tbOpenFClick();
            w->edSkripta->setText(name);
            w->edSkriptaExit();
            w->meVse->setText(QStringLiteral("select 1 from dual\n/\n"));
            w->btScriptPut->click();
            // A modal window is waited on until finished delivers its result. A non-modal one only
            // needs its pending work settled.
            if (c.modal)
                serveEventsWhile([&result] { return result == -1; });
            else
                settle(*w);
            EXPECT_EQ(statusesOf(name), QStringList{QStringLiteral("N")}) << "the work is done first";
        } else {
            w->tbStatClick();
            settle(*w);
            // What the grid holds when the window's result comes: a modal window closes only
            // once its rows are in.
            QStringList namesWhenDone;
            // A second finished handler records the grid at the moment of closing, so the check
            // below sees what the modal window held before it closed.
            QObject::connect(w, &QDialog::finished, [&w, &namesWhenDone] { namesWhenDone = statNames(*w); });
            w->btStatRefresh->click();
            if (c.modal)
                serveEventsWhile([&result] { return result == -1; });
            else
                settle(*w);
            // Rows loaded above may fall into a later second than the fixture, so only the presence is certain.
            EXPECT_TRUE((c.modal ? namesWhenDone : statNames(*w)).contains(QStringLiteral("THIRD"))) << "the work is done first";
        }
        if (c.modal) {
            // Put ends with Accepted; the statistics' Refresh ends with 4.
            EXPECT_EQ(result, c.put ? int(QDialog::Accepted) : 4) << "OK, or Retry";
            EXPECT_TRUE(w.isNull() || !w->isVisible());
        } else {
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(result, -1);
        }
        // Deletes the window, or does nothing when the QPointer is already null, since deleting a
        // null pointer is a no-op.
        delete w.data();
    }
}

TEST_F(TfmScriptPagesTest, StatisticsWithoutTheOptionalColumnsShowTheServersError) {
    dropOptionalColumns();
    auto& w = createWindow();
    // The answer is queued before the click, for the message box that shows the server's ORA-00904
    // error after the optional columns are dropped.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00904"));
    w.tbStatClick();
    settle(w);
}

TEST_F(TfmScriptPagesTest, ShowScriptListsTheStatisticsRowsScript) {
    ownerRestricted();
    auto& w = createWindow();
    // With only the errors box ticked and the owner restricted, FIX is the grid's single row.
    w.cbE->setChecked(true);
    w.tbStatClick();
    settle(w);
    ASSERT_EQ(statNames(w), QStringList{kFix});
    w.sgStat->setCurrentCell(0, 0);
    // Show Script moves to the statement list on the chosen row's script. It sets both the
    // header's status combo and the list's show type to E - ERRORS, so only FIX's error rows 3 and
    // 5 are listed.
    w.btShowScriptClick();
    settle(w);
    EXPECT_EQ(w.pcExec->currentWidget(), w.tabExec);
    EXPECT_EQ(w.cbAllScripts->currentText(), kFix);
    EXPECT_EQ(w.cbStat->currentText(), QStringLiteral("E - ERRORS"));
    EXPECT_EQ(w.cbShowType->currentText(), QStringLiteral("E - ERRORS"));
    EXPECT_EQ(listedCounters(w), (QStringList{QStringLiteral("3"), QStringLiteral("5")}));
}

TEST_F(TfmScriptPagesTest, ScriptListFilterFindsTheScriptsAndListsTheFirst) {
    auto& w = createWindow();
    w.cbAllScripts->setEditText(QStringLiteral("S"));
    // Of the stored scripts only SECOND matches "S". The filter makes it the current script and
    // lists its one row under ALL.
    w.spFltScriptClick();
    settle(w);
    EXPECT_EQ(scriptListEntries(w), QStringList{QStringLiteral("SECOND")});
    EXPECT_EQ(w.cbAllScripts->currentText(), QStringLiteral("SECOND"));
    EXPECT_EQ(main->currentScript, QStringLiteral("SECOND"));
    EXPECT_EQ(w.cbShowType->currentText(), QStringLiteral("ALL"));
    EXPECT_EQ(w.rowCount(), 1);

    // The error filter narrows the scripts, and the status combo of the header the list.
    w.cbAllScripts->setEditText(QString());
    w.edNapaka->setText(QStringLiteral("INVALID"));
    w.spFltScriptClick();
    settle(w);
    EXPECT_EQ(scriptListEntries(w), QStringList{kFix});
    EXPECT_EQ(listedCounters(w), QStringList{QStringLiteral("5")});

    w.edNapaka->clear();
    w.cbAllScripts->setEditText(QStringLiteral("NOTHING_LIKE_IT"));
    w.spFltScriptClick();
    settle(w);
    // With no match the list is empty, yet the typed text is kept in the combo so that it can be
    // corrected.
    EXPECT_TRUE(scriptListEntries(w).isEmpty());
    EXPECT_EQ(w.cbAllScripts->currentText(), QStringLiteral("NOTHING_LIKE_IT")) << "the typed text stays to be changed";
}

TEST_F(TfmScriptPagesTest, ScriptListFilterWithoutTheOptionalColumnsShowsTheServersError) {
    dropOptionalColumns();
    auto& w = createWindow();
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00904"));
    w.spFltScriptClick();
    settle(w);
}

TEST_F(TfmScriptPagesTest, FirstChoiceOfAScriptShowsAllItsRowsAndAChosenStatusStays) {
    ownerRestricted();
    auto& w = createWindow();
    // Before any script is chosen, the list opens with NOT EXECUTED as its show type.
    w.tbRunClick();
    settle(w);
    EXPECT_EQ(w.cbShowType->currentText(), QStringLiteral("NOT EXECUTED"));
    // Typed in lower case, "fix" still selects FIX. The first choice of a script switches the show
    // type to A - ALL, so all five rows are listed.
    w.cbAllScripts->setEditText(QStringLiteral("fix"));
    w.cbAllScriptsClick();
    settle(w);
    EXPECT_EQ(w.cbAllScripts->currentText(), kFix);
    EXPECT_EQ(w.cbShowType->currentText(), QStringLiteral("A - ALL"));
    EXPECT_EQ(w.rowCount(), 5);

    // The lower-case status is normalized to the combo's own "E - ERRORS".
    w.cbShowType->setEditText(QStringLiteral("e - errors"));
    w.cbShowTypeChange();
    settle(w);
    EXPECT_EQ(w.cbShowType->currentText(), QStringLiteral("E - ERRORS"));
    EXPECT_EQ(listedCounters(w), (QStringList{QStringLiteral("3"), QStringLiteral("5")}));
    // Choosing another script keeps the chosen status; SECOND has no E rows, so the list is empty.
    w.cbAllScripts->setEditText(QStringLiteral("SECOND"));
    w.cbAllScriptsClick();
    settle(w);
    EXPECT_EQ(w.cbShowType->currentText(), QStringLiteral("E - ERRORS")) << "the filters belong to the window";
    EXPECT_EQ(w.rowCount(), 0);
}

TEST_F(TfmScriptPagesTest, ErrorsButtonOpensTheErrorsWindowOnceItHasJoined) {
    // With no opener registered for fmErrors the button is disabled. The window is deleted so that
    // the next one is created after the opener is added.
    EXPECT_FALSE(createWindow().ToolButton2->isEnabled());
    delete window.data();
    int opened = 0;
    // The opener only counts its calls and returns a plain widget, so the test shows that the
    // click reaches the opener once.
    main->windowOpeners.add(QStringLiteral("fmErrors"), [&opened](workspace::Workspace&, platform::Dialogs&) {
        ++opened;
        return new QWidget;
    });
    auto& w = createWindow();
    ASSERT_TRUE(w.ToolButton2->isEnabled());
    w.ToolButton2->click();
    EXPECT_EQ(opened, 1);
    // Deletes every top-level widget named like fmErrors, so none outlives the test.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName().startsWith(QStringLiteral("fmErrors")))
            delete top;
}

// One language's expected window texts. texts and hints pair a child's object name with its shown
// text or tooltip. firstStatus is the show-type combo's first entry, and statTitle is the heading
// of statistics column 4.
struct LanguageCase {
    const char* language;
    const char* caption;
    std::vector<std::pair<const char*, const char*>> texts;   // component, text
    std::vector<std::pair<const char*, const char*>> hints;
    const char* firstStatus;
    const char* statTitle;
};

class TfmScriptLanguageTest : public ScriptListFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(TfmScriptLanguageTest, CaptionsHintsAndTitles) {
    const LanguageCase& c = GetParam();
    // The language is set before the window is created, so the window takes its texts from this
    // value when it is built.
    main->currLanguage = QString::fromLatin1(c.language);
    auto& w = createWindow();
    EXPECT_TRUE(w.windowTitle().startsWith(QString::fromUtf8(c.caption))) << w.windowTitle().toStdString();
    for (const auto& [name, text] : c.texts) {
        auto* widget = w.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(widget) << name;
        // Reads the "text" property, so labels, buttons and checkboxes are all checked the same
        // way.
        const QVariant shown = widget->property("text");
        EXPECT_EQ(shown.toString(), QString::fromUtf8(text)) << name;
    }
    for (const auto& [name, hint] : c.hints) {
        auto* widget = w.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(widget) << name;
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(hint)) << name;
    }
    EXPECT_EQ(w.cbShowType->itemText(0), QString::fromUtf8(c.firstStatus));
    // cbStat's first entry is the English one in every language case.
    EXPECT_EQ(w.cbStat->itemText(0), QStringLiteral("N - NOT EXECUTED")) << "the header's combo stays English";
    // Column 4 is the not-executed count (columns 3 to 6 are OK, not executed, errors, deleted),
    // hence "Not Executed" and "Neizvedene".
    EXPECT_EQ(w.sgStat->horizontalHeaderItem(4)->text(), QString::fromUtf8(c.statTitle));
}

// Each instance is named by its language code, so a failure names ANG or SLO.
INSTANTIATE_TEST_SUITE_P(
    Languages, TfmScriptLanguageTest,
    ::testing::Values(
        LanguageCase{"ANG", "EXECUTE SCRIPT  (PLOM@DEMO)",
                     {{"btDelete", "DELETE CHOSEN SCRIPTS"}, {"spFltScript", "Refresh"}, {"cbN", "Scripts with Not Executed"},
                      {"cbE", "Script with Errors"}, {"cbD", "Script with Deleted"}, {"btStatRefresh", "&Refresh"},
                      {"btShowScript", "&Show Script"}, {"Label12", "Script filter :"}, {"btFind", "&Refresh"}},
                     {{"sbNeizvedeno", "Set status \"NOT EXECUTED\" on choosen scripts"},
                      {"spDelete", "Set status to deleted (on current script)"},
                      {"spDeleteAll", "Delete choosen scripts(permanet)"}, {"ToolButton2", "Errors"},
                      {"tbDeleteMore", "Delete scripts"}, {"spFltScript", "Izberi skripte"}},
                     "N - NOT EXECUTED", "Not Executed"},
        LanguageCase{"SLO", "IZVAJANJE SKRIPT",
                     {{"btDelete", "BRISANJE IZBRANIH SKRIPT"}, {"spFltScript", "Osveži"},
                      {"cbN", "Skripte z neizvršenimi ukazi"}, {"cbE", "Skripte z ukazi z napakami"},
                      {"cbD", "Skripte z brisanimi ukazi"}, {"btStatRefresh", "&Osveži"},
                      {"btShowScript", "Prikaži skripto"}, {"Label12", "Filter za ime skripte:"}, {"Label5", " Tip:"}},
                     {{"sbNeizvedeno", "Postavi status neizvedeno na vseh izbranih skriptah"},
                      {"spDelete", "Postavi status brisan na trenutni skripti"},
                      {"spDeleteAll", "Postavi status brisan na vse izbranih skriptah"}, {"ToolButton2", "Napake"},
                      {"tbDeleteMore", "Brisanje skript"}, {"cbAllScripts", "Delete - brisanje izbrane skripte"}},
                     "N - NEIZVRŠENI", "Neizvedene"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.language); });

} // namespace

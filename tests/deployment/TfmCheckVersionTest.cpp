// The version check window driven headless: first activation, creating a file, comparing, showing versions, languages.
#include "DeploymentFixture.h"
#include "../ui/UiTestSupport.h"

#include "deployment/TfmCheckVersion.h"

#include <QFile>
#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using deployment::TfmCheckVersion;

class TfmCheckVersionTest : public DeploymentFixture {
protected:
    // Runs before each test: main's version settings are what the window's first activation copies
    // into its edits. Writing an empty KEEP.TXT into C:\VER and swapping the name in the returned
    // path gives the path where the window will write PLOM.VER, without creating PLOM.VER itself.
    void SetUp() override {
        DeploymentFixture::SetUp();
        main->currVerOwner = QStringLiteral("PLOM");
        main->currVerFile = QStringLiteral("C:\\VER\\PLOM.VER");
        main->currVerType = QStringLiteral("PROCEDURE,FUNCTION");
        versionFile = writeScriptFile(QStringLiteral("C:\\VER\\KEEP.TXT"), "").replace(QStringLiteral("KEEP.TXT"),
                                                                                      QStringLiteral("PLOM.VER"));
        // V02.00 is the version the created file records for VC_PROC; the compare test later
        // re-tags it V02.01 so that the two disagree.
        tag(QStringLiteral("VC_PROC"), QStringLiteral("V02.00"));
    }

    // check is a QPointer, so it is null if the window was already destroyed, and it is then not
    // deleted a second time.
    void TearDown() override {
        if (check)
            delete check.data();
        DeploymentFixture::TearDown();
    }

    // Creates or replaces a procedure in PLOM whose ORVI_VERSION constant holds the given text.
    // The tests change the versions the window reports only through this constant.
    void tag(const QString& procedure, const QString& version) {
        dbaExecute(QStringLiteral("create or replace procedure plom.%1 is\n  ORVI_VERSION constant varchar2(6) := '%2';\n"
                                  "begin null; end;")
                       .arg(procedure, version));
    }

    // FormActivate is called by hand because the window is never shown. Only the first call loads
    // main's settings into the edits.
    TfmCheckVersion& open() {
        check = new TfmCheckVersion(*main);
        check->FormActivate();
        return *check;
    }

    // Buttons start work that the window finishes later, as the "PREPARING" text right after a
    // click shows. waitUntil returns false on a time-out, so callers can ASSERT on it.
    static bool waitForCommand(TfmCheckVersion& w) {
        return uitest::waitUntil([&w] { return w.idle(); });
    }

    // Joins the first four cells of each row with '|' and uses an empty text for a cell with no
    // item, e.g. "PROCEDURE|VC_NEW|not EXIST|V01.00".
    static QStringList gridRows(TfmCheckVersion& w) {
        QStringList rows;
        for (int row = 0; row < w.sgRes->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << (w.sgRes->item(row, column) ? w.sgRes->item(row, column)->text() : QString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Both answers are queued before the click because the click asks the question and then
    // reports the prepared file.
    void createFile(TfmCheckVersion& w) {
        dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("Creating New Version File"));
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("File is Prepared"));
        w.btCrVerFileClick();
        ASSERT_TRUE(waitForCommand(w));
    }

    QString versionFile;
    QPointer<TfmCheckVersion> check;
};

TEST_F(TfmCheckVersionTest, FirstActivationTakesTheSettingsAndLeavingAnEditWritesThemBack) {
    TfmCheckVersion& w = open();
    EXPECT_EQ(w.edOwner->text(), QStringLiteral("PLOM"));
    EXPECT_EQ(w.edVerFile->text(), QStringLiteral("C:\\VER\\PLOM.VER"));
    EXPECT_EQ(w.edType->text(), QStringLiteral("PROCEDURE,FUNCTION"));
    EXPECT_TRUE(w.sgRes->isHidden());

    // Emitting editingFinished is what leaving the edit does, and it writes the value back into
    // main's settings.
    w.edOwner->setText(QStringLiteral("DIRERU"));
    emit w.edOwner->editingFinished();
    w.edType->setText(QStringLiteral("PROCEDURE"));
    emit w.edType->editingFinished();
    EXPECT_EQ(main->currVerOwner, QStringLiteral("DIRERU"));
    EXPECT_EQ(main->currVerType, QStringLiteral("PROCEDURE"));
    w.FormActivate();   // later activations change nothing
    EXPECT_EQ(w.edOwner->text(), QStringLiteral("DIRERU"));
}

// With currVerType "ALL", the type edit and pObjects both get the five-type list. An empty
// currVerFile falls back to C:\ORVI_OSN.VER.
TEST_F(TfmCheckVersionTest, AllTypesKeepTheTypeEditsOwnListAndNothingSavedKeepsTheDefinitionTexts) {
    main->currVerType = QStringLiteral("ALL");
    main->currVerFile.clear();
    TfmCheckVersion& w = open();
    EXPECT_EQ(w.edType->text(), QStringLiteral("PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY,TRIGGER"));
    EXPECT_EQ(w.pObjects, w.edType->text());
    EXPECT_EQ(w.edVerFile->text(), QStringLiteral("C:\\ORVI_OSN.VER"));
}

TEST_F(TfmCheckVersionTest, CreatedFileComparesEqualAndAChangedTagIsReported) {
    TfmCheckVersion& w = open();
    createFile(w);
    ASSERT_TRUE(QFile::exists(versionFile));
    EXPECT_TRUE(w.laStat->text().isEmpty());

    // Equal versions end with a message and no grid. VersionOK stays false because the test drives
    // the window by hand.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Object Versions are Equal"));
    w.btStartClick();
    EXPECT_EQ(w.laStat->text(), QStringLiteral("PREPARING"));
    ASSERT_TRUE(waitForCommand(w));
    EXPECT_TRUE(w.sgRes->isHidden());
    EXPECT_FALSE(main->VersionOK) << "only the automatic mode sets it";

    tag(QStringLiteral("VC_PROC"), QStringLiteral("V02.01"));
    tag(QStringLiteral("VC_NEW"), QStringLiteral("V01.00"));
    w.btStartClick();
    ASSERT_TRUE(waitForCommand(w));
    EXPECT_FALSE(w.sgRes->isHidden());
    // Column 2 holds the file's version ("Expected Version") and column 3 the database's. VC_NEW
    // is absent from the file, so column 2 shows "not EXIST".
    EXPECT_EQ(gridRows(w), (QStringList{"PROCEDURE|VC_PROC|V02.00|V02.01", "PROCEDURE|VC_NEW|not EXIST|V01.00"}));
    EXPECT_EQ(w.sgRes->horizontalHeaderItem(2)->text(), QStringLiteral("Expected Version"));
}

TEST_F(TfmCheckVersionTest, NoToTheQuestionWritesNothing) {
    TfmCheckVersion& w = open();
    // With "No", nothing is started: the window is idle at once and no file is written.
    dialogs.answerProgramMessage(platform::DialogResult::No, QStringLiteral("Are You Sure?"));
    w.btCrVerFileClick();
    EXPECT_TRUE(w.idle());
    EXPECT_FALSE(QFile::exists(versionFile));
}

TEST_F(TfmCheckVersionTest, MissingFileStopsTheCompareWithAMessageThatNamesIt) {
    TfmCheckVersion& w = open();
    // The expected message contains the missing file's path. The compare stops there, so the
    // status stays "PREPARING" and the grid stays hidden.
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("C:\\VER\\PLOM.VER"));
    w.btStartClick();
    ASSERT_TRUE(waitForCommand(w));
    EXPECT_EQ(w.laStat->text(), QStringLiteral("PREPARING"));
    EXPECT_TRUE(w.sgRes->isHidden());
}

TEST_F(TfmCheckVersionTest, ShowVersionListsTheDatabaseVersions) {
    tag(QStringLiteral("VC_OTHER"), QStringLiteral("V07.00"));
    TfmCheckVersion& w = open();
    w.brShowVersionClick();
    ASSERT_TRUE(waitForCommand(w));
    const QStringList rows = gridRows(w);
    // Column 2 is empty in this listing and the database version sits in column 3. Only the first
    // row of a type group names the type, so exactly one row starts with "PROCEDURE|".
    EXPECT_TRUE(rows.contains(QStringLiteral("|VC_OTHER||V07.00")));
    EXPECT_TRUE(rows.contains(QStringLiteral("|VC_PROC||V02.00")));
    EXPECT_TRUE(rows.front().startsWith(QStringLiteral("FUNCTION|GETSEQUENCE||V01.00")));
    EXPECT_EQ(rows.filter(QRegularExpression(QStringLiteral("^PROCEDURE\\|"))).size(), 1);
}

TEST_F(TfmCheckVersionTest, TextsByLanguage) {
    struct Case {
        const char* language;
        const char* missing;
        const char* title0;
        const char* title3;
        const char* question;
    };
    const Case cases[] = {
        {"ANG", "not EXIST", "Object Type", "", "Creating New Version File. Are You Sure?"},
        {"SLO", "ne OBSTAJA", "Tip objekta", "Verzija", "Kreiranje nove verzije. Ali si prepričan?"},
        {"DEU", "", "", "", ""},
    };
    // SCOPED_TRACE labels any failure with the language. Each window is built on the stack without
    // activation, so only the constructor sets these texts. For DEU every text is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        main->currLanguage = QString::fromUtf8(c.language);
        TfmCheckVersion w(*main);
        EXPECT_EQ(w.nizNeObstaja, QString::fromUtf8(c.missing));
        EXPECT_EQ(w.sgRes->horizontalHeaderItem(0)->text(), QString::fromUtf8(c.title0));
        EXPECT_EQ(w.sgRes->horizontalHeaderItem(3)->text(), QString::fromUtf8(c.title3));
        EXPECT_EQ(w.MessCre, QString::fromUtf8(c.question));
    }
}

} // namespace

// The editor's files headless: Load with the history list and the dialog, missing files, Save and Save As, "Save Changes", the window's size rule.
#include "EditPLFixture.h"

#include <QListWidget>
#include <QToolButton>

namespace {

class TfmEditPLFilesTest : public EditPLFixture {
protected:
    QString historyFile() const { return config.filePath(QStringLiteral("KALVENDO/PL_SQL.INI")); }

    // Loads `path` through the open dialog, as a first Load with an empty history does.
    void loadThroughDialog(sqltools::TfmEditPL& w, const QString& path) {
        dialogs.answerOpenFile(path);
        w.spLoadClick();
    }
};

TEST_F(TfmEditPLFilesTest, LoadShowsTheHistoryListFirstAndTheDialogSecond) {
    const QString proc = writeFile(QStringLiteral("proc.sql"), "create procedure p is begin null; end;\r\n");
    auto& w = createWindow();
    loadThroughDialog(w, proc);   // an empty history opens the dialog at once
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("create procedure p is begin null; end;\r\n"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("proc.sql"));
    EXPECT_EQ(w.CurrentFile, proc);
    EXPECT_EQ(main->TmpCurrentEditInitDir, folderOfFiles());
    EXPECT_TRUE(QFile::exists(historyFile())) << "PL_SQL.INI in the configuration folder";

    w.spLoadClick();   // the history is not empty: the list
    ASSERT_FALSE(w.lbHistFile->isHidden());
    ASSERT_EQ(w.lbHistFile->count(), 1);
    EXPECT_EQ(w.lbHistFile->item(0)->text(), QStringLiteral("PROC") + QString(9, u' ') + folderOfFiles());

    const QString other = writeFile(QStringLiteral("other.sql"), "select 1 from dual\r\n");
    loadThroughDialog(w, other);   // a second Load while the list shows: the dialog
    EXPECT_TRUE(w.lbHistFile->isHidden());
    EXPECT_EQ(w.currFName, QStringLiteral("other.sql"));
    w.history.read();
    EXPECT_EQ(w.history.count(), 2);
}

TEST_F(TfmEditPLFilesTest, AHistoryEntryWhoseFileIsGoneIsRenewedAndSaysSo) {
    const QString gone = writeFile(QStringLiteral("gone.sql"), "x\r\n");
    auto& w = createWindow();
    loadThroughDialog(w, gone);
    w.history.touch(QStringLiteral("gone.sql"), folderOfFiles(), QStringLiteral("2001.01.01 00:00:00"));
    QFile::remove(gone);
    w.mePLSQL->setText(QStringLiteral("kept"));
    w.snapshotText();

    w.spLoadClick();
    ASSERT_EQ(w.lbHistFile->count(), 1);
    w.lbHistFile->setCurrentRow(0);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("File does not exists"));
    w.lbHistFileDblClick();
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("kept")) << "the text stays";
    EXPECT_EQ(w.CurrentFile, gone);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("gone.sql"));
    w.history.read();
    ASSERT_EQ(w.history.count(), 1);
    EXPECT_NE(w.history.entries()[0].datumUra, QStringLiteral("2001.01.01 00:00:00"));
}

TEST_F(TfmEditPLFilesTest, DeleteRemovesTheEntryAndLoadGoesOn) {
    const QString a = writeFile(QStringLiteral("a.sql"), "a\r\n");
    const QString b = writeFile(QStringLiteral("b.sql"), "b\r\n");
    auto& w = createWindow();
    loadThroughDialog(w, a);
    w.history.touch(QStringLiteral("b.sql"), folderOfFiles(), QStringLiteral("2001.01.01 00:00:00"));
    w.spLoadClick();
    ASSERT_EQ(w.lbHistFile->count(), 2);
    w.lbHistFile->setCurrentRow(0);
    w.miHistFileDeleteClick();
    EXPECT_FALSE(w.lbHistFile->isHidden()) << "Load runs again and shows the rest";
    ASSERT_EQ(w.lbHistFile->count(), 1);
    EXPECT_TRUE(w.lbHistFile->item(0)->text().startsWith(QStringLiteral("B ")));

    w.lbHistFile->setCurrentRow(0);
    dialogs.answerOpenFile(QString());
    w.miHistFileDeleteClick();   // the last one: Load opens the dialog
    EXPECT_TRUE(w.lbHistFile->isHidden());
    Q_UNUSED(b);
}

TEST_F(TfmEditPLFilesTest, SaveWritesTheCurrentFileAndSaveAsAddsNothingToTheHistory) {
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("begin null; end;\r\n"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("NO ACTIVE FILE!  USE \"SAVE AS\" OPTION"));
    w.spSaveClick();

    const QString target = files.filePath(QStringLiteral("saved.sql"));
    dialogs.answerSaveFile(target);
    w.spSaveAsClick();
    EXPECT_EQ(w.CurrentFile, target);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("saved.sql"));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("begin null; end;\r\n"));
    EXPECT_FALSE(QFile::exists(historyFile())) << "Save As leaves the history";

    w.mePLSQL->setText(QStringLiteral("begin dbms_output.put_line('č'); end;\r\n"));
    w.spSaveClick();
    saved.close();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("begin dbms_output.put_line('\xe8'); end;\r\n")) << "Windows-1250, as it was read";
    EXPECT_FALSE(QFile::exists(historyFile()));
}

TEST_F(TfmEditPLFilesTest, SaveChangesAsksOnlyForAChangedText) {
    const QString file = writeFile(QStringLiteral("keep.sql"), "\xef\xbb\xbf" "select 'ž' from dual\n");
    {
        auto& w = createWindow();
        ASSERT_TRUE(w.naloziFile(file));
        w.close();   // unchanged: no question
        serveDeletes();
        EXPECT_FALSE(window);
    }
    {
        auto& w = createWindow();
        w.setSourceText(QStringLiteral("PROCEDURE p IS BEGIN NULL; END;"));
        dialogs.answerMessage(platform::DialogResult::No, QStringLiteral("Save Changes"));
        w.close();
        serveDeletes();
        EXPECT_FALSE(window);
    }
    {
        auto& w = createWindow();
        ASSERT_TRUE(w.naloziFile(file));
        w.mePLSQL->insertAtCaret(QStringLiteral("-- "));
        dialogs.answerMessage(platform::DialogResult::Yes, QStringLiteral("Save Changes"));
        w.spNewClick();   // Yes saves to the current file
        EXPECT_TRUE(w.mePLSQL->text().isEmpty());
        EXPECT_TRUE(w.CurrentFile.isEmpty());
    }
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("\xef\xbb\xbf" "-- select 'ž' from dual\n")) << "its byte-order mark kept";
}

TEST_F(TfmEditPLFilesTest, NaloziFileOfAMissingFileSaysSoAndKeepsTheText) {
    auto& w = createWindow();
    w.mePLSQL->setText(QStringLiteral("kept"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("File does not exists"));
    EXPECT_FALSE(w.naloziFile(QStringLiteral("C:\\SQL\\NONE.SQL")));
    EXPECT_EQ(w.mePLSQL->text(), QStringLiteral("kept"));
    EXPECT_TRUE(w.CurrentFile.isEmpty());
}

TEST_F(TfmEditPLFilesTest, TheWindowOpens620PixelsWideWithTheStoredHeight) {
    main->currEditWidth = 900;
    main->currEditHeight = 700;
    auto& w = createWindow();
    EXPECT_EQ(w.width(), 620);
    EXPECT_EQ(w.height(), 700);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit PL/SQL  (PLOM@DEMO)"));
    w.close();
    EXPECT_EQ(main->currEditWidth, 620 - 140);
    EXPECT_EQ(main->currEditHeight, 700);
}

TEST_F(TfmEditPLFilesTest, SlovenianTexts) {
    main->currLanguage = QStringLiteral("SLO");
    auto& w = createWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("PL/SQL Urejevalnik  (PLOM@DEMO)"));
    EXPECT_EQ(w.nizVTrans, QStringLiteral("Odprta transakcija. Prevajanje ni možno!"));
    EXPECT_EQ(w.spCompile->toolTip(), QStringLiteral("Prevedi"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("Ni aktivne datoteke!  Izberi \"SHRANI KOT\" OPCIJO"));
    w.spSaveClick();
}

} // namespace

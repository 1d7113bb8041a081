// Tests of the user comments notepad and its file sqlComm.txt.
#include "TfmMainFixture.h"

#include "shell/TfmComments.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::DialogResult;

namespace {

// commentsFileContent reads the raw bytes of sqlComm.txt in the home folder, or an empty array if
// the file cannot be opened, so the checks see the exact encoding and line ends on disk.
class CommentsTest : public TfmMainFixture {
protected:
    QByteArray commentsFileContent() const {
        QFile file(home.filePath(QStringLiteral("sqlComm.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Saving writes the text back in the same single-byte encoding with CR LF after every line, the
// last one included. A second window then reads the saved text.
TEST_F(CommentsTest, OpensTheFileOfTheCommentsFolderAndSavesItBack) {
    writeProgramFile(QStringLiteral("sqlComm.txt"), "first line\r\n\xe8\x9a\x9e line\r\n");   // Windows-1250 čšž
    createMain();
    shell::TfmComments comments(*main);
    EXPECT_EQ(comments.windowTitle(), "User Comments");
    EXPECT_EQ(comments.meComments->toPlainText(), QStringLiteral("first line\nčšž line"));

    comments.meComments->setPlainText(QStringLiteral("first line\nčšž line\nadded"));
    comments.spSaveCommentsClick();
    EXPECT_EQ(commentsFileContent(), QByteArray("first line\r\n\xe8\x9a\x9e line\r\nadded\r\n"));

    shell::TfmComments reopened(*main);
    EXPECT_EQ(reopened.meComments->toPlainText(), QStringLiteral("first line\nčšž line\nadded"));
}

// currCommentsFile points into a folder that does not exist. Opening finds no file and shows an
// empty text, and saving fails with a message naming sqlComm.txt.
TEST_F(CommentsTest, MissingFileOpensEmptyAndUnwritableFileIsReported) {
    createMain();
    main->currCommentsFile = home.filePath(QStringLiteral("no/such/folder")) + QStringLiteral("\\");
    shell::TfmComments comments(*main);
    EXPECT_TRUE(comments.meComments->toPlainText().isEmpty());

    comments.meComments->setPlainText(QStringLiteral("keep me"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("sqlComm.txt"));
    comments.spSaveCommentsClick();
    EXPECT_EQ(comments.meComments->toPlainText(), "keep me") << "the text stays in the window";
}

// CURR_LANGUAGE=SLO in MONITOR.INI switches the window title and the button captions.
TEST_F(CommentsTest, SlovenianCaptions) {
    writeProgramFile(QStringLiteral("MONITOR.INI"), "[PL/SQL]\r\nCURR_LANGUAGE=SLO\r\n");
    createMain();
    shell::TfmComments comments(*main);
    EXPECT_EQ(comments.windowTitle(), "Uporabniške pripombe");
    EXPECT_EQ(comments.spSaveComments->text(), "&Shrani");
    EXPECT_EQ(comments.spExit->text(), "&Izhod");
}

} // namespace

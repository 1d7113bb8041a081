// Tests of the worksheet's keyboard and files: Execute and history keys, editor shortcuts, key and pop-up macros, Open, Save and the file caption.
#include "WorkSheetFixture.h"

#include "platform/TextFile.h"
#include "ui/MacroMenu.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

namespace {

class WorkSheetKeys : public WorkSheetFixture {
protected:
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(WorkSheetKeys, CtrlEnterAndF9RunTheEditorTextWithoutReachingTheEditor) {
    auto& w = sheet();
    w.meWork->setText(QStringLiteral("select 1 x from dual"));
    w.meWork->setCaretOffset(6);
    keyClick(w.meWork, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w.meWork->text(), "select 1 x from dual") << "the Enter does not reach the editor";
    EXPECT_EQ(w.ring.iSQLUkazi, 1);
    w.meWork->setText(QStringLiteral("select 2 x from dual"));
    keyClick(w.meWork, Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w.ring.iSQLUkazi, 2) << "F9 runs in any shift state";
    EXPECT_EQ(w.meWork->text(), "select 2 x from dual");
}

TEST_F(WorkSheetKeys, CtrlPAndCtrlNStepThroughTheRing) {
    auto& w = sheet();
    for (const char* text : {"select 1 a from dual", "select 2 b from dual"})
        run(w, QString::fromUtf8(text));
    keyClick(w.meWork, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w.meWork->text(), "select 1 a from dual\r\n");
    keyClick(w.meWork, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.meWork->text(), "select 2 b from dual\r\n");
}

TEST_F(WorkSheetKeys, CtrlDClearsTheEditorAndCtrlTWritesTheRollbackSegmentLine) {
    main->currLargeRBName = QStringLiteral("RBBIG");
    auto& w = sheet();
    w.meWork->setText(QStringLiteral("something"));
    keyClick(w.meWork, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.meWork->text(), "");
    w.meWork->setText(QStringLiteral("other"));
    keyClick(w.meWork, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(w.meWork->textLines(), QStringList{"SET TRANSACTION USE ROLLBACK SEGMENT RBBIG"});
}

TEST_F(WorkSheetKeys, AMacroKeyTypedBrieflyTypesItselfAndHeldInsertsItsMacro) {
    main->currMacros = {QStringLiteral("#q"), QStringLiteral("select * from "), QStringLiteral("/Block"),
                        QStringLiteral("begin"), QStringLiteral("  null;"), QStringLiteral("end;")};
    auto& w = sheet();
    qint64 now = 1'700'000'000'000;
    w.keyMacro.setClock([&now] { return QDateTime::fromMSecsSinceEpoch(now); });
    w.meWork->clear();
    keyClick(w.meWork, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    EXPECT_EQ(w.meWork->text(), "q") << "a brief press types the key at its release";

    w.meWork->clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(w.meWork, &press);
    now += 300;
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"), true);
    QApplication::sendEvent(w.meWork, &repeat);
    now += 300;
    QApplication::sendEvent(w.meWork, &repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(w.meWork, &release);
    EXPECT_EQ(w.meWork->text(), "select * from ") << "held, it inserts its macro once";

    w.meWork->clear();
    ASSERT_EQ(w.pmWorkMacros->actions().size(), 1);
    w.pmWorkMacros->actions()[0]->trigger();
    EXPECT_EQ(w.meWork->textLines(), (QStringList{"", "begin", "  null;", "end;"}))
        << "a pop-up macro comes with line breaks around it";
}

TEST_F(WorkSheetKeys, SaveWritesTheFocusedOutputIntoTheCurrentFileAndTheCaptionNamesIt) {
    auto& w = sheet();
    const QString path = home.filePath(QStringLiteral("Out.SQL"));
    dialogs.answerSaveFile(path);
    w.meWork->setText(QStringLiteral("select 1 from dual"));
    w.meWork->setFocus();
    w.Save2Click();
    EXPECT_EQ(fileBytes(path), QByteArray("select 1 from dual"));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("  FILE:") + path.toLower())) << w.windowTitle().toStdString();

    main->currUnicode = true;
    w.meRespSQL->setPlainText(QStringLiteral("Čas\nend"));
    w.meRespSQL->setFocus();
    w.Save2Click();
    EXPECT_EQ(fileBytes(path), platform::TextFile::encode(QStringLiteral("Čas\r\nend\r\n"), platform::TextEncoding::Utf16Le));
    EXPECT_FALSE(fileBytes(path).startsWith("\xFF\xFE")) << "no byte-order mark";

    dialogs.answerOpenFile(path);
    w.meWork->setFocus();
    w.Open2Click();
    w.spClearMemoClick();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("  FILE:")));
    EXPECT_EQ(w.meWork->text(), "");
}

} // namespace

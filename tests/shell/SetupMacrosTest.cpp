// Tests of the settings editor's macro page: the file read into the grids, edited, and written back with every body beside its row.
#include "TfmMainFixture.h"

#include "platform/TextFile.h"
#include "shell/TFmSetup.h"
#include "workspace/MacroFile.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>

using platform::DialogResult;

namespace {

class SetupMacros : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        writeProgramFile(QStringLiteral("KALVENDO.MCR"),
                         "#s\r\nselect *\r\nfrom :?\r\n/First\r\nbody one\r\n/Second\r\nbody two\r\nline two\r\n/Third\r\nbody three\r\n");
        createMain();
        setup = std::make_unique<shell::TFmSetup>(*main);
        setup->mmMacrosPopUpClick();
    }

    void TearDown() override {
        setup.reset();
        TfmMainFixture::TearDown();
    }

    QStringList captions() const {
        QStringList out;
        for (int r = 0; r < setup->sgMC->rowCount(); ++r)
            out << (setup->sgMC->item(r, 0) ? setup->sgMC->item(r, 0)->text() : QString());
        return out;
    }

    // Selects a pop-up row as a click does; the memo shows its body.
    QString select(int row) {
        setup->sgMC->setCurrentCell(row, 0);
        return setup->meMacro->toPlainText();
    }

    QList<workspace::MacroEntry> written() const {
        return workspace::MacroFile::parse(platform::TextFile::read(home.filePath(QStringLiteral("KALVENDO.MCR")))->lines);
    }

    std::unique_ptr<shell::TFmSetup> setup;
};

TEST_F(SetupMacros, OpensWithTheFilesEntriesInItsGrids) {
    EXPECT_TRUE(setup->mmShortCuts->isEnabled());
    EXPECT_EQ(setup->pcSetup->currentWidget(), setup->TabSM);
    EXPECT_EQ(setup->pcSM->currentWidget(), setup->Tab1Macro);
    EXPECT_EQ(setup->laStat->text(), setup->nizMacro);
    ASSERT_EQ(setup->sgMacro->rowCount(), 1);
    EXPECT_EQ(setup->sgMacro->item(0, 0)->text(), "s");
    EXPECT_EQ(setup->sgMacro->item(0, 1)->text(), "select *\r\nfrom :?");
    EXPECT_EQ(setup->sgMacro->horizontalHeaderItem(1)->text(), "ShortCut Value");
    EXPECT_EQ(captions(), (QStringList{"First", "Second", "Third"}));
    EXPECT_EQ(select(1), "body two\nline two");
}

TEST_F(SetupMacros, BodiesStayWithTheirRowsThroughMovesNewDeleteAndSave) {
    // The third row dragged to the top: the rows between shift down, the bodies with them.
    setup->sgMC->verticalHeader()->moveSection(2, 0);
    EXPECT_EQ(captions(), (QStringList{"Third", "First", "Second"}));
    EXPECT_EQ(select(0), "body three");
    EXPECT_EQ(select(2), "body two\nline two");

    setup->spNewClick();
    EXPECT_EQ(setup->sgMC->currentRow(), 3);
    EXPECT_EQ(setup->meMacro->toPlainText(), "");
    setup->sgMC->setItem(3, 0, new QTableWidgetItem(QStringLiteral("Fourth")));
    setup->meMacro->setPlainText(QStringLiteral("begin\nnull;\nend;"));

    select(1);
    setup->spDeleteClick();
    EXPECT_EQ(captions(), (QStringList{"Third", "Second", "Fourth"}));
    EXPECT_EQ(select(2), "begin\nnull;\nend;");

    dialogs.answerMessage(DialogResult::Ok, setup->nizMcrOK);
    setup->spSaveClick();
    const QList<workspace::MacroEntry> entries = written();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].key, "s") << "shortcuts first";
    EXPECT_EQ(entries[1].caption, "Third");
    EXPECT_EQ(entries[1].body, "body three");
    EXPECT_EQ(entries[2].caption, "Second");
    EXPECT_EQ(entries[2].body, "body two\r\nline two");
    EXPECT_EQ(entries[3].caption, "Fourth");
    EXPECT_EQ(entries[3].body, "begin\r\nnull;\r\nend;");

    setup->btReadClick();
    EXPECT_EQ(captions(), (QStringList{"Third", "Second", "Fourth"}));
    EXPECT_EQ(select(2), "begin\nnull;\nend;");
}

TEST_F(SetupMacros, ReadingAndSavingWritesTheSameEntries) {
    dialogs.answerMessage(DialogResult::Ok, setup->nizMcrOK);
    setup->spSaveClick();
    const QList<workspace::MacroEntry> entries = written();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].body, "select *\r\nfrom :?");
    EXPECT_EQ(entries[2].body, "body two\r\nline two");
}

TEST_F(SetupMacros, AFailedSaveKeepsTheGrids) {
    select(0);
    setup->meMacro->setPlainText(QStringLiteral("edited"));
    setup->edShortFile->setText(home.filePath(QStringLiteral("missing/folder/X.MCR")));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("X.MCR !"));
    setup->spSaveClick();
    EXPECT_EQ(captions(), (QStringList{"First", "Second", "Third"}));
    EXPECT_EQ(select(0), "edited");
    EXPECT_EQ(main->currMacroFile, "KALVENDO.MCR");
}

TEST_F(SetupMacros, TheShortcutGridKeepsItsLastRow) {
    setup->mmShortCutsClick();
    EXPECT_EQ(setup->laStat->text(), setup->nizShortcuts);
    setup->sgMacro->setCurrentCell(0, 0);
    setup->spDeleteClick();
    EXPECT_EQ(setup->sgMacro->rowCount(), 1);
    setup->spNewClick();
    EXPECT_EQ(setup->sgMacro->rowCount(), 2);
    setup->spDeleteClick();
    EXPECT_EQ(setup->sgMacro->rowCount(), 1);
}

} // namespace

// The tool bar bound to a code editor: font size, undo, copy, cut, paste, select all, find, replace.
#include "ui/CodeEditorToolBar.h"

#include "platform/Dialogs.h"
#include "ui/CodeEditor.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QIntValidator>

namespace ui {

namespace {

const QString kFindCaption = QStringLiteral("Find");
const QString kReplaceCaption = QStringLiteral("Replace");
const QString kFindPrompt = QStringLiteral("Text to find:");
const QString kReplacePrompt = QStringLiteral("Replace with:");

} // namespace

CodeEditorToolBar::CodeEditorToolBar(CodeEditor& editor, platform::Dialogs& dialogs,
                                     Commands commands, QWidget* parent)
    : QToolBar(parent), editor_(editor), dialogs_(dialogs), commands_(commands)
{
    setObjectName(QStringLiteral("CodeEditorToolBar"));
    setToolButtonStyle(Qt::ToolButtonFollowStyle);
    setIconSize(QSize(16, 16));

    if (commands_ & Command::FontSize) {
        cbFontSize_ = new QComboBox(this);
        cbFontSize_->setObjectName(QStringLiteral("cbFontSize"));
        cbFontSize_->setEditable(true);
        cbFontSize_->setValidator(new QIntValidator(4, 72, cbFontSize_));
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
            cbFontSize_->addItem(QString::number(size));
        cbFontSize_->setCurrentText(QString::number(editor_.fontSize()));
        cbFontSize_->setToolTip(QStringLiteral("Font size"));
        addWidget(cbFontSize_);
        connect(cbFontSize_, &QComboBox::currentTextChanged, this, &CodeEditorToolBar::fontSizeChosen);
    }
    acUndo_ = addCommand(Command::Undo, QStringLiteral("edit-undo"), QStringLiteral("Undo"));
    acCopy_ = addCommand(Command::Copy, QStringLiteral("edit-copy"), QStringLiteral("Copy"));
    acCut_ = addCommand(Command::Cut, QStringLiteral("edit-cut"), QStringLiteral("Cut"));
    acPaste_ = addCommand(Command::Paste, QStringLiteral("edit-paste"), QStringLiteral("Paste"));
    acSelectAll_ = addCommand(Command::SelectAll, QStringLiteral("edit-select-all"),
                              QStringLiteral("Select all"));
    acFind_ = addCommand(Command::Find, QStringLiteral("edit-find"), QStringLiteral("Find"));
    acReplace_ = addCommand(Command::Replace, QStringLiteral("edit-find-replace"),
                            QStringLiteral("Replace"));

    if (acUndo_)
        connect(acUndo_, &QAction::triggered, &editor_, [this] { editor_.undo(); });
    if (acCopy_)
        connect(acCopy_, &QAction::triggered, &editor_, [this] { editor_.copy(); });
    if (acCut_)
        connect(acCut_, &QAction::triggered, &editor_, [this] { editor_.cut(); });
    if (acPaste_)
        connect(acPaste_, &QAction::triggered, &editor_, [this] { editor_.paste(); });
    if (acSelectAll_)
        connect(acSelectAll_, &QAction::triggered, &editor_, [this] { editor_.selectAll(); });
    if (acFind_) {
        acFind_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        connect(acFind_, &QAction::triggered, this, &CodeEditorToolBar::findClick);
        acFindNext_ = new QAction(QStringLiteral("Find next"), this);
        acFindNext_->setObjectName(QStringLiteral("acFindNext"));
        acFindNext_->setShortcut(QKeySequence(Qt::Key_F3));
        connect(acFindNext_, &QAction::triggered, this, &CodeEditorToolBar::findNextClick);
    }
    if (acReplace_) {
        acReplace_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
        connect(acReplace_, &QAction::triggered, this, &CodeEditorToolBar::replaceClick);
    }
    // The keys act in the editor they belong to, also where a window holds two editors.
    for (QAction* action : {acFind_, acFindNext_, acReplace_}) {
        if (action) {
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            editor_.addAction(action);
        }
    }

    connect(&editor_, &CodeEditor::textChanged, this, &CodeEditorToolBar::updateCommands);
    connect(&editor_, &CodeEditor::selectionChanged, this, &CodeEditorToolBar::updateCommands);
    connect(&editor_, &CodeEditor::readOnlyChanged, this, &CodeEditorToolBar::updateCommands);
    updateCommands();
}

QAction* CodeEditorToolBar::addCommand(Command command, const QString& icon, const QString& text)
{
    if (!(commands_ & command))
        return nullptr;
    QAction* action = addAction(QIcon::fromTheme(icon), text);
    action->setObjectName(QStringLiteral("ac") + QString(text).remove(u' '));
    action->setToolTip(text);
    return action;
}

QAction* CodeEditorToolBar::action(Command command) const
{
    switch (command) {
    case Command::Undo: return acUndo_;
    case Command::Copy: return acCopy_;
    case Command::Cut: return acCut_;
    case Command::Paste: return acPaste_;
    case Command::SelectAll: return acSelectAll_;
    case Command::Find: return acFind_;
    case Command::Replace: return acReplace_;
    case Command::FontSize: break;
    }
    return nullptr;
}

void CodeEditorToolBar::fontSizeChosen(const QString& text)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    if (ok)
        editor_.setFontSize(size);
}

void CodeEditorToolBar::findClick()
{
    const auto what = dialogs_.inputQuery(kFindCaption, kFindPrompt, lastFind_);
    if (!what || what->isEmpty())
        return;
    lastFind_ = *what;
    if (!editor_.findText(lastFind_))
        notFound(kFindCaption, lastFind_);
}

void CodeEditorToolBar::findNextClick()
{
    if (lastFind_.isEmpty()) {
        findClick();
        return;
    }
    if (!editor_.findText(lastFind_))
        notFound(kFindCaption, lastFind_);
}

void CodeEditorToolBar::replaceClick()
{
    if (editor_.isReadOnly())
        return;
    const auto what = dialogs_.inputQuery(kReplaceCaption, kFindPrompt, lastFind_);
    if (!what || what->isEmpty())
        return;
    const auto replacement = dialogs_.inputQuery(kReplaceCaption, kReplacePrompt, lastReplacement_);
    if (!replacement)
        return;
    lastFind_ = *what;
    lastReplacement_ = *replacement;
    const int count = editor_.replaceAll(lastFind_, lastReplacement_);
    if (count == 0) {
        notFound(kReplaceCaption, lastFind_);
        return;
    }
    platform::MessageRequest request;
    request.caption = kReplaceCaption;
    request.text = QStringLiteral("%1 occurrence(s) of \"%2\" replaced.").arg(count).arg(lastFind_);
    dialogs_.messageBox(request);
}

void CodeEditorToolBar::notFound(const QString& caption, const QString& what)
{
    platform::MessageRequest request;
    request.caption = caption;
    request.text = QStringLiteral("Text \"%1\" not found.").arg(what);
    dialogs_.messageBox(request);
}

void CodeEditorToolBar::updateCommands()
{
    const bool writable = !editor_.isReadOnly();
    const bool selected = editor_.hasSelectedText();
    if (acUndo_)
        acUndo_->setEnabled(writable && editor_.isUndoAvailable());
    if (acCopy_)
        acCopy_->setEnabled(selected);
    if (acCut_)
        acCut_->setEnabled(writable && selected);
    if (acPaste_)
        acPaste_->setEnabled(writable);
    if (acReplace_)
        acReplace_->setEnabled(writable);
}

} // namespace ui

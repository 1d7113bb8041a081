// The user comments notepad: free text kept in sqlComm.txt in the comments folder.
#include "shell/TfmComments.h"

#include "platform/TextFile.h"
#include "platform/Windows1250Codec.h"
#include "platform/WindowsPath.h"
#include "workspace/Workspace.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Windows-1250 holds only central European letters; a comment with any other character is
// written as UTF-8 with a byte-order mark instead, so that nothing typed is lost.
platform::TextEncoding encodingFor(const QString& text, platform::TextEncoding wanted)
{
    // The wanted encoding is kept when it is not Windows-1250 (a Unicode file is written back as
    // read) or when every character fits. A comment with a Cyrillic "Ж" in a file read as
    // Windows-1250 is saved as UTF-8 with a BOM. Its next reading then keeps that encoding.
    if (wanted != platform::TextEncoding::Windows1250 || platform::Windows1250Codec::canEncode(text))
        return wanted;
    return platform::TextEncoding::Utf8Bom;
}

} // namespace

TfmComments::TfmComments(workspace::Workspace& main, QWidget* parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("fmComments"));
    resize(640, 480);

    meComments = new QPlainTextEdit(this);
    meComments->setObjectName(QStringLiteral("meComments"));
    // No wrapping, so the lines in the file stay the lines on screen.
    meComments->setLineWrapMode(QPlainTextEdit::NoWrap);
    meComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    spSaveComments = new QPushButton(QStringLiteral("Save"), this);
    spSaveComments->setObjectName(QStringLiteral("spSaveComments"));
    spExit = new QPushButton(QStringLiteral("Exit"), this);
    spExit->setObjectName(QStringLiteral("spExit"));
    // No button becomes the default, so Enter elsewhere in the dialog does not press Save or Exit.
    spSaveComments->setAutoDefault(false);
    spExit->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(spSaveComments);
    buttons->addWidget(spExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(meComments);
    layout->addLayout(buttons);

    connect(spSaveComments, &QPushButton::clicked, this, &TfmComments::spSaveCommentsClick);
    connect(spExit, &QPushButton::clicked, this, &TfmComments::spExitClick);

    // Called after the controls exist, because it sets their captions and fills the editor.
    FormCreate();
}

void TfmComments::FormCreate()
{
    setCaptions();
    // A missing or unreadable file leaves the editor empty and encoding_ at Windows-1250.
    const auto content = platform::TextFile::read(commentsFile());
    if (!content) {
        meComments->clear();
        return;
    }
    // The read encoding is remembered so that Save writes the file back in it.
    encoding_ = content->encoding;
    meComments->setPlainText(content->lines.join(QLatin1Char('\n')));
}

void TfmComments::setCaptions()
{
    setWindowTitle(QStringLiteral("User Comments"));
    // Only "SLO" changes the captions, and the button texts come from the workspace. Any other
    // language keeps the English texts.
    if (main_.currLanguage == QStringLiteral("SLO")) {
        setWindowTitle(QStringLiteral("Uporabniške pripombe"));
        spSaveComments->setText(main_.nizSave);
        spExit->setText(main_.nizExit);
    }
}

QString TfmComments::commentsFile() const
{
    // The comments path held by the workspace is turned into a path of this machine.
    return platform::WindowsPath::fromEnvironment().toLocal(main_.commentsFilePath());
}

void TfmComments::spSaveCommentsClick()
{
    const QString path = commentsFile();
    const QString text = meComments->toPlainText();
    // An empty editor writes no lines rather than one empty line.
    const QStringList lines = text.isEmpty() ? QStringList() : platform::TextFile::splitLines(text);
    // On failure the error names the local path, and the text stays in the editor so the user can
    // try again.
    if (!platform::TextFile::write(path, lines, encodingFor(text, encoding_))) {
        platform::MessageRequest request;
        request.text = QStringLiteral("Cannot create file \"%1\".").arg(path);
        request.kind = platform::MessageKind::Error;
        main_.dialogs().messageBox(request);
    }
}

void TfmComments::spExitClick()
{
    // Exit does not save, so text typed since the last Save is not written.
    close();
}

} // namespace shell

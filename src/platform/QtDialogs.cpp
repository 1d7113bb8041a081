// The dialogs seam shown with Qt's message boxes, file dialogs and input dialog.
#include "platform/QtDialogs.h"

#include "platform/FileFilter.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <array>
#include <utility>
#include <vector>

namespace platform {

namespace {

// One row per button kind; show walks kButtons in this order, so a row's place decides where its
// button stands, and captionOf picks one of its three captions for each box.
struct ButtonText {
    DialogButton button;
    const char* library;   // the class library's boxes
    const char* english;   // the program's own dialog
    const char* slovenian; // the program's own dialog in "SLO"
};

// Left to right.
constexpr std::array<ButtonText, 13> kButtons = {{
    {DialogButton::Yes, "&Yes", "&Yes", "&Da"},
    {DialogButton::No, "&No", "&No", "&Ne"},
    {DialogButton::Ok, "OK", "&OK", "&OK"},
    {DialogButton::Cancel, "Cancel", "&Cancel", "&Prekliči"},
    {DialogButton::Abort, "&Abort", "&Abort", "Pre&kini"},
    {DialogButton::Retry, "&Retry", "&Repeat", "Po&novi"},
    {DialogButton::Ignore, "&Ignore", "&Ignore", "Prez&ri"},
    {DialogButton::All, "&All", "A&ll", "&Vse"},
    {DialogButton::Help, "&Help", "&Help", "Po&moč"},
    {DialogButton::Edit, "&Edit", "&Edit", "&Popravi"},
    {DialogButton::NoToAll, "N&o to All", "N&o to All", "N&o to All"},
    {DialogButton::YesToAll, "Yes to &All", "Yes to &All", "Yes to &All"},
    {DialogButton::Close, "&Close", "&Close", "&Close"},
}};

// A library box ignores the language: Retry reads "&Retry" there, "&Repeat" in an English program
// dialog and "Po&novi" in a Slovenian one.
const char* captionOf(const ButtonText& b, bool programDialog, bool slovenian) {
    if (!programDialog)
        return b.library;
    return slovenian ? b.slovenian : b.english;
}

// Custom gets no icon; the return after the switch covers a value outside the listed kinds.
QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Custom: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// Only used when the request has no caption; Custom, or a value outside the switch, falls through
// to the application's name.
QString standardTitle(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Confirmation: return QStringLiteral("Confirm");
    case MessageKind::Custom: break;
    }
    return QApplication::applicationName();
}

// filterIndex counts from 1: with three filters, filterIndex 2 selects filters.at(1), while 0 or 4
// leaves Qt's own selection. No filters sets none.
void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    const QStringList filters = FileFilter::toQt(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters.at(index));
    }
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // An empty defaultExtension leaves typed names as they are; otherwise Qt adds it to a name
    // typed without a suffix.
    dialog.setDefaultSuffix(request.defaultExtension);
}

} // namespace

// The buttons are added by hand with one role so their captions come from kButtons; the answer is
// therefore found by matching clickedButton against the created list, not by role.
DialogResult QtDialogs::show(const MessageRequest& request, Captions captions) {
    QMessageBox box(parent_);
    box.setIcon(iconOf(request.kind));
    box.setWindowTitle(request.caption.isEmpty() ? standardTitle(request.kind) : request.caption);
    box.setText(request.text);

    const bool programDialog = captions != Captions::Library;
    const bool slovenian = captions == Captions::Slovenian;
    QPushButton* defaultButton = nullptr;
    std::vector<std::pair<QAbstractButton*, DialogButton>> created;
    for (const ButtonText& b : kButtons) {
        if (!request.buttons.testFlag(b.button))
            continue;
        QPushButton* button =
            box.addButton(QString::fromUtf8(captionOf(b, programDialog, slovenian)), QMessageBox::ActionRole);
        created.emplace_back(button, b.button);
        // The requested default wins if it is among the buttons, else the first one added stays:
        // buttons Yes|No with default No picks Yes first, then No replaces it.
        if (b.button == request.defaultButton || !defaultButton)
            defaultButton = button;
        // Escape then answers Cancel.
        if (b.button == DialogButton::Cancel)
            box.setEscapeButton(button);
    }
    if (defaultButton)
        box.setDefaultButton(defaultButton);
    // A negative top or left keeps that coordinate; the box is sized first so that it is placed at
    // its final size.
    if (request.top >= 0 || request.left >= 0) {
        box.adjustSize();
        box.move(request.left >= 0 ? request.left : box.x(), request.top >= 0 ? request.top : box.y());
    }
    box.exec();
    // A box closed by none of the created buttons matches nothing and counts as Cancel.
    for (const auto& [button, kind] : created)
        if (box.clickedButton() == button)
            return resultOf(kind);
    return DialogResult::Cancel;
}

DialogResult QtDialogs::messageBox(const MessageRequest& request) {
    return show(request, Captions::Library);
}

// The caption is always the application's name, whatever the request says; any language other than
// exactly "SLO" gets the English captions.
DialogResult QtDialogs::programMessage(const MessageRequest& request, const QString& language) {
    MessageRequest titled = request;
    titled.caption = QApplication::applicationName();
    return show(titled, language == QLatin1String("SLO") ? Captions::Slovenian : Captions::English);
}

// Only one existing file can be accepted; cancelling, or accepting with no selection, gives an
// empty string.
QString QtDialogs::openFile(const FileDialogRequest& request) {
    QFileDialog dialog(parent_, request.title);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}

QStringList QtDialogs::openFiles(const FileDialogRequest& request) {
    QFileDialog dialog(parent_, request.title);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

// AnyFile lets the user name a file that does not exist yet.
QString QtDialogs::saveFile(const FileDialogRequest& request) {
    QFileDialog dialog(parent_, request.title);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                  : QString();
}

// nullopt tells a cancel apart from an accepted empty text.
std::optional<QString> QtDialogs::inputQuery(const QString& caption, const QString& prompt, const QString& value) {
    bool accepted = false;
    const QString text = QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, value, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

// QCoreApplication::exit returns to the caller; the program ends only once control gets back to
// the event loop.
void QtDialogs::terminate(int exitCode) {
    QCoreApplication::exit(exitCode);
}

// An invalid QSize when there is no primary screen, as on a platform without a display.
QSize QtDialogs::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace platform

// The dialogs seam shown with Qt's message boxes, file dialogs and input dialog.
#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace platform {

class QtDialogs : public Dialogs {
public:
    // Boxes are modal to `parent` (the main window), or application-modal without one.
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    DialogResult messageBox(const MessageRequest& request) override;
    // Until the program's own dialog exists it is shown as a message box with its captions.
    DialogResult programMessage(const MessageRequest& request, const QString& language) override;
    QString openFile(const FileDialogRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    std::optional<QString> inputQuery(const QString& caption, const QString& prompt,
                                      const QString& value) override;
    void terminate(int exitCode = 0) override;
    QSize screenSize() const override;

private:
    enum class Captions { Library, English, Slovenian };
    DialogResult show(const MessageRequest& request, Captions captions);

    QWidget* parent_;
};

} // namespace platform

// The dialogs seam of the running program: Qt's boxes, and the program's own message dialog.
#include "ui/ProgramDialogs.h"

#include "ui/LangMessageDlg.h"

#include <QGuiApplication>

#include <utility>

namespace ui {

ProgramDialogs::ProgramDialogs(QWidget* parent)
    : ProgramDialogs(parent, QGuiApplication::applicationDisplayName())
{
}

ProgramDialogs::ProgramDialogs(QWidget* parent, QString title) : QtDialogs(parent), title_(std::move(title))
{
}

platform::DialogResult ProgramDialogs::programMessage(const platform::MessageRequest& request,
                                                      const QString& language)
{
    const MessageDialogLook look{request.caption.isEmpty() ? title_ : request.caption, language};
    return LangMessageDlgPosHelp(request.text, request.kind, request.buttons, request.top, request.left, 0, look);
}

} // namespace ui

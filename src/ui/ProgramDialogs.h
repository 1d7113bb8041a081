// The dialogs seam of the running program: Qt's boxes, and the program's own message dialog.
#pragma once

#include "platform/QtDialogs.h"

#include <QString>

namespace ui {

// The program constructs one at start-up, so the title it keeps is the application's title at
// that moment, as the program's dialog has always shown it.
class ProgramDialogs : public platform::QtDialogs {
public:
    explicit ProgramDialogs(QWidget* parent = nullptr);
    ProgramDialogs(QWidget* parent, QString title);

    // Shows LangMessageDlg; a caption given with the request replaces the title.
    platform::DialogResult programMessage(const platform::MessageRequest& request,
                                          const QString& language) override;

private:
    QString title_;
};

} // namespace ui

// The window of the program's own message dialog: fixed-position icon, text and buttons.
#include "ui/TMessageForm.h"

#include "platform/DialogTypes.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ui {

TMessageForm::TMessageForm(QWidget* parent) : QDialog(parent)
{
}

void TMessageForm::setDefaultButton(QPushButton* button)
{
    defaultButton_ = button;
    if (button) {
        button->setDefault(true);
        button->setFocus();
    }
}

void TMessageForm::reject()
{
    done(static_cast<int>(platform::DialogResult::Cancel));
}

void TMessageForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Escape; here Escape means "the cancel button", and without one
    // the key is simply ignored, as the dialog's users expect.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ && cancelButton_->isEnabled())
            cancelButton_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui

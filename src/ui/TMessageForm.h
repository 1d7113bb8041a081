// The window of the program's own message dialog: fixed-position icon, text and buttons.
#pragma once

#include <QDialog>

class QPushButton;

namespace ui {

// Built and laid out by LangCreateMessageDialog. Escape presses the cancel button (and does
// nothing when there is none); closing the window any other way answers 2 (cancel), whatever
// buttons the dialog has.
class TMessageForm : public QDialog {
    Q_OBJECT

public:
    explicit TMessageForm(QWidget* parent = nullptr);

    QPushButton* defaultButton() const { return defaultButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    void setDefaultButton(QPushButton* button);
    void setCancelButton(QPushButton* button) { cancelButton_ = button; }

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace ui

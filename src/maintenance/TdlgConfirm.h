// The dialog in which whoever starts, stops or kills a server job gives a name and a reason.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace maintenance {

struct TConfirmOutput {
    QString SurnameName;
    QString Reason;
    bool Confirm = false;
};

// Slovenian only, as the application's operators fill it in.
class TdlgConfirm : public QDialog {
    Q_OBJECT

public:
    explicit TdlgConfirm(QWidget* parent = nullptr);

    // Shows the dialog modally; `ANeededReason`: the reason must be filled in too.
    static TConfirmOutput GetConfirmation(bool ANeededReason);

    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
    QLineEdit* edNameSurname = nullptr;
    QLineEdit* edReason = nullptr;
    QLabel* laNameSurname = nullptr;
    QLabel* laReason = nullptr;
    bool FNeededReason = false;

    void edNameSurnameChange() { CanConfirm(); }
    void edReasonChange() { CanConfirm(); }
    // OK is enabled once the name (and, when needed, the reason) holds any text at all.
    void CanConfirm();
};

} // namespace maintenance

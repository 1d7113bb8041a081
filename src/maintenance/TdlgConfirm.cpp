// Blanks count as text: nothing is trimmed, as the log keeps what was typed.
#include "maintenance/TdlgConfirm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace maintenance {

// Builds a two-row form, name then reason, above an OK/Cancel row. Each edit of either field
// re-checks whether OK may be enabled.
TdlgConfirm::TdlgConfirm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgConfirm"));
    setWindowTitle(QStringLiteral("Confirmation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout(this);
    laNameSurname = new QLabel(QStringLiteral("Priimek in ime:"), this);
    laNameSurname->setObjectName(QStringLiteral("laNameSurname"));
    edNameSurname = new QLineEdit(this);
    edNameSurname->setObjectName(QStringLiteral("edNameSurname"));
    // Both fields take at most 200 characters.
    edNameSurname->setMaxLength(200);
    laReason = new QLabel(QStringLiteral("Razlog:"), this);
    laReason->setObjectName(QStringLiteral("laReason"));
    edReason = new QLineEdit(this);
    edReason->setObjectName(QStringLiteral("edReason"));
    edReason->setMaxLength(200);
    edNameSurname->setMinimumWidth(320);
    grid->addWidget(laNameSurname, 0, 0);
    grid->addWidget(edNameSurname, 0, 1);
    grid->addWidget(laReason, 1, 0);
    grid->addWidget(edReason, 1, 1);
    auto* buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("V redu"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // As the default button OK answers Enter, but only once CanConfirm has enabled it.
    btOK->setEnabled(false);
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Prekliči"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(edNameSurname, &QLineEdit::textChanged, this, [this] { edNameSurnameChange(); });
    connect(edReason, &QLineEdit::textChanged, this, [this] { edReasonChange(); });
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgConfirm::CanConfirm() {
    // Example: a name "A" with an empty reason enables OK when no reason is needed and keeps it
    // disabled when one is. A single blank already counts as text.
    btOK->setEnabled(!edNameSurname->text().isEmpty() && (!FNeededReason || !edReason->text().isEmpty()));
}

TConfirmOutput TdlgConfirm::GetConfirmation(bool ANeededReason) {
    // A stack dialog with no parent, destroyed when this function returns.
    TdlgConfirm dialog;
    // The flag is set before the first check and before any typing, so every check uses it.
    dialog.FNeededReason = ANeededReason;
    dialog.CanConfirm();
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // The texts are returned even on Cancel, so callers must look at Confirm.
    return TConfirmOutput{dialog.edNameSurname->text(), dialog.edReason->text(), confirmed};
}

} // namespace maintenance

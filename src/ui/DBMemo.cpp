// The field's whole text, as the cell editor would start with it.
#include "ui/DBMemo.h"

#include "ui/FieldText.h"

namespace ui {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent),
      follower_([this](const std::optional<dbaccess::Field>& field) { setPlainText(field ? FieldText::edit(*field) : QString()); }) {
    setReadOnly(true);
}

} // namespace ui

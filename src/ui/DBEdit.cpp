// The field's text as a grid cell would show it.
#include "ui/DBEdit.h"

#include "ui/FieldText.h"

namespace ui {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), follower_([this](const std::optional<dbaccess::Field>& field) {
          setText(field ? FieldText::display(*field) : QString());
          setCursorPosition(0);
      }) {
    setReadOnly(true);
}

} // namespace ui

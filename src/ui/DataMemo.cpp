// A memo that shows one field of a grid's current record and writes what is typed into it.
#include "ui/DataMemo.h"

#include "platform/TextFile.h"

namespace ui {

DataMemo::DataMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::typed);
}

void DataMemo::bind(DataSetModel* model, const QString& fieldName) {
    model_ = fieldName.isEmpty() ? nullptr : model;
    fieldName_ = model_ ? fieldName : QString();
    follower_.follow(model_, this, [this] { showField(); });
    showField();
}

void DataMemo::showField() {
    QString text;
    if (model_ && model_->currentRow() >= 0)
        text = model_->field(model_->currentRow(), fieldName_).asMemo();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // What this memo has just written needs no redisplay (it would move the caret).
    if (text == toPlainText())
        return;
    showing_ = true;
    setPlainText(text);
    showing_ = false;
}

void DataMemo::typed() {
    if (showing_ || !model_ || isReadOnly())
        return;
    QString value = toPlainText();
    value.replace(u'\n', QStringLiteral("\r\n"));
    if (!model_->setFieldValue(fieldName_, value))
        showField();
}

bool DataMemo::loadFromFile(const QString& path) {
    const auto file = platform::TextFile::readText(path);
    if (!file) {
        emit errorOccurred(dbaccess::OracleError(0, QStringLiteral("Cannot open file \"%1\"").arg(path)));
        return false;
    }
    if (!model_ || !model_->setFieldValue(fieldName_, file->text))
        return false;
    showField();
    return true;
}

} // namespace ui

// A memo that shows one field of a grid's current record and writes what is typed into it.
#include "ui/DataMemo.h"

#include "access/DataSet.h"
#include "platform/TextFile.h"
#include "ui/DataSetModel.h"

namespace ui {

DataMemo::DataMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::typed);
}

void DataMemo::bind(DataSetModel* model, const QString& fieldName) {
    for (const QMetaObject::Connection& c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    model_ = fieldName.isEmpty() ? nullptr : model;
    fieldName_ = model_ ? fieldName : QString();
    if (model_) {
        const auto refresh = [this] { showField(); };
        connections_ << connect(model_, &DataSetModel::currentRowChanged, this, refresh)
                     << connect(model_, &QAbstractItemModel::modelReset, this, refresh)
                     << connect(model_, &DataSetModel::dataSetStateChanged, this, refresh)
                     << connect(model_, &QAbstractItemModel::dataChanged, this, refresh);
    }
    showField();
}

void DataMemo::showField() {
    // What this memo itself has just written needs no redisplay (and would move the caret).
    QString text;
    if (model_ && model_->currentRow() >= 0)
        text = model_->field(model_->currentRow(), fieldName_).asMemo();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text == toPlainText())
        return;
    showing_ = true;
    setPlainText(text);
    showing_ = false;
}

bool DataMemo::writeField(const QString& value) {
    dbaccess::DataSet* dataSet = model_ ? model_->dataSet() : nullptr;
    if (!dataSet || model_->currentRow() < 0)
        return false;
    try {
        if (dataSet->state() == dbaccess::DataSetState::Browse)
            dataSet->edit();
        dataSet->setFieldValue(fieldName_, value);
        return true;
    } catch (const dbaccess::OracleError& error) {
        emit errorOccurred(error);
        return false;
    }
}

void DataMemo::typed() {
    if (showing_ || !model_ || isReadOnly())
        return;
    QString value = toPlainText();
    value.replace(u'\n', QStringLiteral("\r\n"));
    if (!writeField(value))
        showField();
}

bool DataMemo::loadFromFile(const QString& path) {
    const auto file = platform::TextFile::readText(path);
    if (!file) {
        emit errorOccurred(dbaccess::OracleError(0, QStringLiteral("Cannot open file \"%1\"").arg(path)));
        return false;
    }
    if (!writeField(file->text))
        return false;
    showField();
    return true;
}

} // namespace ui

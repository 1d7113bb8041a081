// The BLOB viewer: shows a picture or text column of a worksheet's result and loads a file into it.
#include "sqltools/TfmGetPict.h"

#include "platform/Dialogs.h"
#include "ui/DataImage.h"
#include "ui/DataMemo.h"
#include "ui/DataSetModel.h"
#include "ui/WindowMessages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sqltools {

TfmGetPict::TfmGetPict(platform::Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fmGetPict"));
    setWindowTitle(QStringLiteral("Show/Load Blob"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    resize(520, 420);

    auto* layout = new QVBoxLayout(this);
    DBImage = new ui::DataImage(this);
    DBImage->setObjectName(QStringLiteral("DBImage"));
    DBMemo = new ui::DataMemo(this);
    DBMemo->setObjectName(QStringLiteral("DBMemo"));
    layout->addWidget(DBImage, 1);
    layout->addWidget(DBMemo, 1);
    auto* bottom = new QHBoxLayout;
    LoadButton = new QToolButton(this);
    LoadButton->setObjectName(QStringLiteral("LoadButton"));
    LoadButton->setText(QStringLiteral("Load picture..."));
    btExit = new QPushButton(QStringLiteral("&Exit"), this);
    btExit->setObjectName(QStringLiteral("btExit"));
    bottom->addWidget(LoadButton);
    bottom->addStretch();
    bottom->addWidget(btExit);
    layout->addLayout(bottom);

    OpenPictureDialog.filter = QStringLiteral("Bitmaps (*.bmp,*.jpg)|*.jpg;*.bmp");
    OpenMemoDialog.defaultExtension = QStringLiteral("txt");
    OpenMemoDialog.filter = QStringLiteral("teksti|*.txt");
    nizErr = QStringLiteral("This result cannot be changed: only a query that selects the ROWID can take a file.");

    connect(LoadButton, &QToolButton::clicked, this, &TfmGetPict::LoadButtonClick);
    connect(btExit, &QPushButton::clicked, this, &TfmGetPict::btExitClick);
    connect(DBImage, &ui::DataImage::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(dialogs_, error); });
    connect(DBMemo, &ui::DataMemo::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(dialogs_, error); });
}

void TfmGetPict::bindPicture(ui::DataSetModel* model, const QString& field) {
    model_ = model;
    pImage = true;
    LoadButton->setText(QStringLiteral("Load Image"));
    DBMemo->hide();
    DBMemo->bind(nullptr, QString());
    DBImage->show();
    DBImage->bind(model, field);
}

void TfmGetPict::bindText(ui::DataSetModel* model, const QString& field) {
    model_ = model;
    pImage = false;
    LoadButton->setText(QStringLiteral("Load text"));
    DBImage->hide();
    DBImage->bind(nullptr, QString());
    DBMemo->show();
    DBMemo->bind(model, field);
    DBMemo->setReadOnly(!popravljanje);
}

void TfmGetPict::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfmGetPict::FormActivate() {
    DBMemo->setReadOnly(!popravljanje);
    // Typing into the text edits the record; only a result that keeps its changes for Commit may.
    if (!pImage && popravljanje && model_ && model_->state() == dbaccess::DataSetState::Browse)
        model_->editRecord();
}

void TfmGetPict::LoadButtonClick() {
    if (!popravljanje) {
        platform::MessageRequest request;
        request.text = nizErr;
        request.kind = platform::MessageKind::Warning;
        dialogs_.messageBox(request);
        return;
    }
    if (pImage) {
        if (model_ && model_->state() == dbaccess::DataSetState::Browse && !model_->editRecord())
            return;
        const QString path = dialogs_.openFile(OpenPictureDialog);
        if (!path.isEmpty())
            DBImage->loadFromFile(path);
        return;
    }
    const QString path = dialogs_.openFile(OpenMemoDialog);
    if (!path.isEmpty())
        DBMemo->loadFromFile(path);
}

void TfmGetPict::btExitClick() {
    close();
}

} // namespace sqltools

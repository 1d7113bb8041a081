// The BLOB viewer: shows a picture or text column of a worksheet's result and loads a file into it.
#pragma once

#include "access/OracleError.h"
#include "platform/DialogTypes.h"

#include <QDialog>

class QToolButton;
class QPushButton;

namespace platform {
class Dialogs;
}

namespace ui {
class DataImage;
class DataMemo;
class DataSetModel;
}

namespace sqltools {

// English only. Modal while shown, without a nested event loop; it frees itself when closed.
// The worksheet binds it to the result's field: picture mode for a BLOB, text mode for a memo.
// What Load puts into the field reaches the table with the worksheet's Commit.
class TfmGetPict : public QDialog {
    Q_OBJECT

public:
    TfmGetPict(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    // Picture mode (pImage) or text mode, on the field of the model's current record.
    void bindPicture(ui::DataSetModel* model, const QString& field);
    void bindText(ui::DataSetModel* model, const QString& field);

    bool pImage = false;
    bool popravljanje = false;   // the result keeps its changes for Commit
    QString nizErr;

    ui::DataImage* DBImage = nullptr;
    ui::DataMemo* DBMemo = nullptr;
    QToolButton* LoadButton = nullptr;
    QPushButton* btExit = nullptr;
    platform::FileDialogRequest OpenPictureDialog;
    platform::FileDialogRequest OpenMemoDialog;

    void FormActivate();
    void LoadButtonClick();
    void btExitClick();

protected:
    void showEvent(QShowEvent* event) override;

private:

    platform::Dialogs& dialogs_;
    ui::DataSetModel* model_ = nullptr;
};

} // namespace sqltools

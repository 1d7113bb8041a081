// The system parameters editor: the parameter definitions of ORVI_UTIL.SISTEMSKI_PARAMETRI, their copy to a partner and a partner's values.
#pragma once

#include "access/DataSet.h"
#include "ui/DataSetNavigator.h"
#include "ui/SessionQueue.h"

#include <QDialog>

#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui {
class DataComboBox;
class DataMemo;
class DataSetLineEdit;
class TThemedDBGrid;
}

namespace workspace {
class Workspace;
}

namespace shell {

// Both pages show the one data set `quSisPar`: refreshing either page changes the rows of the
// other. Every post is committed at once. Refreshing and the copy to a partner run on the
// window's session queue, which shows whom it waits for while another window holds the session.
// Slovenian texts only. The window frees itself when it closes.
class TfmSistemskiParametri : public QDialog {
    Q_OBJECT

public:
    explicit TfmSistemskiParametri(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmSistemskiParametri() override;

    void btOsveziClick();
    void btVnosOsveziClick();
    void btNovPartnerClick();
    // True when `value` fits the current row's definition; otherwise the refusals are shown.
    bool checkValue(const QString& value);
    void showValueFields();
    void dbeParVred1Exit();
    void dbeParVred2Exit();
    void dbeParVred3Exit();
    // Before the Post button of the input page: false stops the post, keeping what was typed.
    bool DBNVnosBeforeAction();
    void dbnSisParClick(ui::DataSetNavigator::Button button);
    void DBGrid2CellClick();
    void DBGrid2KeyUp(int key);
    void btKonecClick();

    // No read or copy of the window waits for the session or runs.
    bool sessionWorkIdle() const { return sessionWork_->isIdle(); }

    dbaccess::DataSet quSisPar;

    QTabWidget* pcSisPar = nullptr;
    QWidget* tabVnos = nullptr;
    ui::TThemedDBGrid* DBGrid2 = nullptr;
    ui::DataSetLineEdit* DBEParameter = nullptr;
    ui::DataComboBox* DBComboBox1 = nullptr;
    ui::DataSetLineEdit* DBEMoznostIzbire = nullptr;
    ui::DataSetLineEdit* dbeParVred1 = nullptr;
    ui::DataSetLineEdit* dbeParVred2 = nullptr;
    ui::DataSetLineEdit* dbeParVred3 = nullptr;
    ui::DataMemo* DBEParMemo = nullptr;
    ui::DataSetLineEdit* dbeDatumIplVnos = nullptr;
    ui::DataSetLineEdit* dbeUserIplVnos = nullptr;
    QLineEdit* edParamFLT = nullptr;
    QLineEdit* edPartner = nullptr;
    QPushButton* btKonecVnos = nullptr;
    QPushButton* btVnosOsvezi = nullptr;
    ui::DataSetNavigator* DBNVnos = nullptr;
    QPushButton* btNovPartner = nullptr;

    QWidget* tabDefinicija = nullptr;
    ui::TThemedDBGrid* DBGrid1 = nullptr;
    ui::DataSetLineEdit* dbeParIme = nullptr;
    ui::DataComboBox* dbeParTip = nullptr;
    ui::DataSetLineEdit* dbeIzbira = nullptr;
    ui::DataSetLineEdit* dbeVnosDef = nullptr;
    ui::DataSetLineEdit* dbePartner = nullptr;
    ui::DataSetLineEdit* dbeDatumIpl = nullptr;
    ui::DataSetLineEdit* dbeUserIpl = nullptr;
    QLineEdit* edParam = nullptr;
    QPushButton* btKonec = nullptr;
    QPushButton* btOsvezi = nullptr;
    ui::DataSetNavigator* dbnSisPar = nullptr;
    QLabel* laSession = nullptr;   // whom the window's waiting work waits for

private:
    void buildInputPage();
    void buildDefinitionPage();
    void reopen(const QString& partner, const QString& namePattern);
    bool checkField(const ui::DataSetLineEdit* edit);
    void fieldExit(const ui::DataSetLineEdit* edit);

    workspace::Workspace& main_;
    // The value each field was refused with when it was left: the post that follows refuses it
    // without telling the user a second time.
    std::map<const ui::DataSetLineEdit*, QString> refusedOnExit_;
    // Reads posted and not yet ended: the grids show the rows again after the last one.
    int readsPending_ = 0;
    // Last: it ends its work before the data set that work uses goes.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace shell

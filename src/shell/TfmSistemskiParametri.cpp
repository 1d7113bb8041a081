// TfmSistemskiParametri: the two pages over quSisPar, the value checks before a post and the copy of the definitions.
#include "shell/TfmSistemskiParametri.h"

#include "access/OracleError.h"
#include "platform/DialogTypes.h"
#include "platform/Dialogs.h"
#include "shell/SystemParameters.h"
#include "ui/DataComboBox.h"
#include "ui/DataMemo.h"
#include "ui/DataSetLineEdit.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

using Button = ui::DataSetNavigator::Button;

namespace {

const QList<ui::GridColumn> kColumns{{QStringLiteral("PARAM_PARTNER"), QStringLiteral("PARAM_PARTNER"), 90},
                                     {QStringLiteral("PARAM_IME"), QStringLiteral("PARAM_IME"), 200},
                                     {QStringLiteral("PARAM_TIP"), QStringLiteral("PARAM_TIP"), 60},
                                     {QStringLiteral("PARAM_NABOR"), QStringLiteral("PARAM_NABOR"), 140},
                                     {QStringLiteral("PARAM_VNOS_VREDNOSTI"), QStringLiteral("PARAM_VNOS_VREDNOSTI"), 60},
                                     {QStringLiteral("PARAM_VRED1"), QStringLiteral("PARAM_VRED1"), 120},
                                     {QStringLiteral("PARAM_VRED2"), QStringLiteral("PARAM_VRED2"), 120},
                                     {QStringLiteral("PARAM_VRED3"), QStringLiteral("PARAM_VRED3"), 120}};

ui::TThemedDBGrid* parameterGrid(QWidget* parent, const char* name) {
    auto* grid = ui::named(new ui::TThemedDBGrid(parent), name);
    grid->setRowSelect(true);
    grid->setColumns(kColumns);
    return grid;
}

ui::DataSetLineEdit* fieldEdit(QWidget* parent, const char* name, ui::DataSetModel* model, const char* field,
                               bool enabled = true) {
    auto* edit = ui::named(new ui::DataSetLineEdit(parent), name);
    edit->setSource(model, QString::fromLatin1(field));
    edit->setEnabled(enabled);
    return edit;
}

ui::DataComboBox* typeBox(QWidget* parent, const char* name, ui::DataSetModel* model) {
    auto* box = ui::named(new ui::DataComboBox(parent), name);
    for (const QString& item : SystemParameters::typeItems())
        box->addItem(item, SystemParameters::typeLetter(item));
    box->bind(model, QStringLiteral("PARAM_TIP"));
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    return ui::named(new QPushButton(caption, parent), name);
}

} // namespace

TfmSistemskiParametri::TfmSistemskiParametri(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quSisPar(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmSistemskiParametri"));
    setWindowTitle(QStringLiteral("fmSistemskiParametri"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);

    pcSisPar = ui::named(new QTabWidget(this), "pcSisPar");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcSisPar);
    buildInputPage();
    buildDefinitionPage();
    pcSisPar->setCurrentWidget(tabVnos);
    laSession = ui::named(new QLabel(this), "laSession");
    layout->addWidget(laSession);
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);

    reopen(SystemParameters::kSetup, edParam->text());
}

TfmSistemskiParametri::~TfmSistemskiParametri() {
    // The grids detach before the data set goes.
    DBGrid1->setDataSet(nullptr);
    DBGrid2->setDataSet(nullptr);
}

void TfmSistemskiParametri::buildInputPage() {
    tabVnos = ui::named(new QWidget(pcSisPar), "tabVnos");
    pcSisPar->addTab(tabVnos, QStringLiteral("Vnos"));
    DBGrid2 = parameterGrid(tabVnos, "DBGrid2");
    DBGrid2->setDataSet(&quSisPar);
    ui::DataSetModel* model = DBGrid2->dataModel();

    DBEParameter = fieldEdit(tabVnos, "DBEParameter", model, "PARAM_IME", false);
    DBComboBox1 = typeBox(tabVnos, "DBComboBox1", model);
    DBComboBox1->setEnabled(false);
    DBEMoznostIzbire = fieldEdit(tabVnos, "DBEMoznostIzbire", model, "PARAM_NABOR", false);
    dbeParVred1 = fieldEdit(tabVnos, "dbeParVred1", model, "PARAM_VRED1");
    dbeParVred2 = fieldEdit(tabVnos, "dbeParVred2", model, "PARAM_VRED2");
    dbeParVred3 = fieldEdit(tabVnos, "dbeParVred3", model, "PARAM_VRED3");
    DBEParMemo = ui::named(new ui::DataMemo(tabVnos), "DBEParMemo");
    DBEParMemo->bind(model, QStringLiteral("PARAM_MEMO"));
    dbeDatumIplVnos = fieldEdit(tabVnos, "dbeDatumIplVnos", model, "DATUMIPL", false);
    dbeUserIplVnos = fieldEdit(tabVnos, "dbeUserIplVnos", model, "USER_IPL", false);

    auto* detail = new QGridLayout;
    detail->addWidget(new QLabel(QStringLiteral("Parameter: "), tabVnos), 0, 0);
    detail->addWidget(DBEParameter, 0, 1, 1, 3);
    detail->addWidget(new QLabel(QStringLiteral("Tip: "), tabVnos), 1, 0);
    detail->addWidget(DBComboBox1, 1, 1);
    detail->addWidget(new QLabel(QStringLiteral("Možnosti izbire:"), tabVnos), 2, 0);
    detail->addWidget(DBEMoznostIzbire, 2, 1, 1, 3);
    detail->addWidget(new QLabel(QStringLiteral("Vrednost:"), tabVnos), 3, 0);
    detail->addWidget(dbeParVred1, 3, 1);
    detail->addWidget(dbeParVred2, 3, 2);
    detail->addWidget(dbeParVred3, 3, 3);
    detail->addWidget(DBEParMemo, 4, 1, 1, 3);
    detail->addWidget(new QLabel(QStringLiteral("DatumIpl: "), tabVnos), 5, 0);
    detail->addWidget(dbeDatumIplVnos, 5, 1);
    detail->addWidget(new QLabel(QStringLiteral("User_Ipl"), tabVnos), 5, 2);
    detail->addWidget(dbeUserIplVnos, 5, 3);

    edParamFLT = ui::named(new QLineEdit(QStringLiteral("%"), tabVnos), "edParamFLT");
    edPartner = ui::named(new QLineEdit(tabVnos), "edPartner");
    btKonecVnos = button(tabVnos, "btKonecVnos", QStringLiteral("Konec"));
    btVnosOsvezi = button(tabVnos, "btVnosOsvezi", QStringLiteral("&Osvezi"));
    DBNVnos = ui::named(new ui::DataSetNavigator(tabVnos), "DBNVnos");
    DBNVnos->setModel(model);
    DBNVnos->setVisibleButtons({Button::Post, Button::Cancel});
    DBNVnos->setCommand(Button::Post, [this] { return DBNVnosBeforeAction() && DBGrid2->dataModel()->post(); });
    btNovPartner = button(tabVnos, "btNovPartner", QStringLiteral("&Osveži parametre za partnerja"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Param:"), tabVnos));
    bottom->addWidget(edParamFLT);
    bottom->addWidget(new QLabel(QStringLiteral("Partner:"), tabVnos));
    bottom->addWidget(edPartner);
    bottom->addWidget(btKonecVnos);
    bottom->addWidget(btVnosOsvezi);
    bottom->addWidget(DBNVnos);
    bottom->addWidget(btNovPartner);
    bottom->addStretch();

    auto* page = new QVBoxLayout(tabVnos);
    page->addWidget(DBGrid2, 1);
    page->addLayout(detail);
    page->addLayout(bottom);

    connect(btKonecVnos, &QPushButton::clicked, this, &TfmSistemskiParametri::btKonecClick);
    connect(btVnosOsvezi, &QPushButton::clicked, this, &TfmSistemskiParametri::btVnosOsveziClick);
    connect(btNovPartner, &QPushButton::clicked, this, &TfmSistemskiParametri::btNovPartnerClick);
    connect(dbeParVred1, &QLineEdit::editingFinished, this, &TfmSistemskiParametri::dbeParVred1Exit);
    connect(dbeParVred2, &QLineEdit::editingFinished, this, &TfmSistemskiParametri::dbeParVred2Exit);
    connect(dbeParVred3, &QLineEdit::editingFinished, this, &TfmSistemskiParametri::dbeParVred3Exit);
    connect(DBGrid2, &QAbstractItemView::clicked, this, &TfmSistemskiParametri::DBGrid2CellClick);
    // The value fields follow the current row on every move, not only on clicks and arrow keys,
    // so that a post always checks the fields the row uses.
    connect(model, &ui::DataSetModel::currentRowChanged, this, &TfmSistemskiParametri::showValueFields);
    connect(model, &QAbstractItemModel::modelReset, this, &TfmSistemskiParametri::showValueFields);
    auto showError = [this](const dbaccess::OracleError& error) { ui::showMessage(main_.dialogs(), error.message()); };
    connect(DBGrid2, &ui::TThemedDBGrid::errorOccurred, this, showError);
    connect(DBEParMemo, &ui::DataMemo::errorOccurred, this, showError);
}

void TfmSistemskiParametri::buildDefinitionPage() {
    tabDefinicija = ui::named(new QWidget(pcSisPar), "tabDefinicija");
    pcSisPar->addTab(tabDefinicija, QStringLiteral("Definicija"));
    DBGrid1 = parameterGrid(tabDefinicija, "DBGrid1");
    DBGrid1->setDataSet(&quSisPar);
    ui::DataSetModel* model = DBGrid1->dataModel();

    dbeParIme = fieldEdit(tabDefinicija, "dbeParIme", model, "PARAM_IME");
    dbeParTip = typeBox(tabDefinicija, "dbeParTip", model);
    dbeIzbira = fieldEdit(tabDefinicija, "dbeIzbira", model, "PARAM_NABOR");
    dbeVnosDef = fieldEdit(tabDefinicija, "dbeVnosDef", model, "PARAM_VNOS_VREDNOSTI");
    dbePartner = fieldEdit(tabDefinicija, "dbePartner", model, "PARAM_PARTNER", false);
    dbeDatumIpl = fieldEdit(tabDefinicija, "dbeDatumIpl", model, "DATUMIPL", false);
    dbeUserIpl = fieldEdit(tabDefinicija, "dbeUserIpl", model, "USER_IPL", false);

    auto* detail = new QGridLayout;
    detail->addWidget(new QLabel(QStringLiteral("Parameter: "), tabDefinicija), 0, 0);
    detail->addWidget(dbeParIme, 0, 1);
    detail->addWidget(dbePartner, 0, 2);
    detail->addWidget(new QLabel(QStringLiteral("Tip: "), tabDefinicija), 1, 0);
    detail->addWidget(dbeParTip, 1, 1);
    detail->addWidget(new QLabel(QStringLiteral("Možnosti izbire:"), tabDefinicija), 2, 0);
    detail->addWidget(dbeIzbira, 2, 1, 1, 2);
    detail->addWidget(new QLabel(QStringLiteral("Definicija vnosa : "), tabDefinicija), 3, 0);
    detail->addWidget(dbeVnosDef, 3, 1);
    detail->addWidget(new QLabel(QStringLiteral("(1 - ena vrednost, 2 - dve vrednosti, 3 - tri vrednosti, M - memo )"),
                                 tabDefinicija),
                      3, 2);
    detail->addWidget(new QLabel(QStringLiteral("DatumIpl: "), tabDefinicija), 4, 0);
    detail->addWidget(dbeDatumIpl, 4, 1);
    detail->addWidget(new QLabel(QStringLiteral("User_Ipl:"), tabDefinicija), 5, 0);
    detail->addWidget(dbeUserIpl, 5, 1);

    edParam = ui::named(new QLineEdit(QStringLiteral("%"), tabDefinicija), "edParam");
    btKonec = button(tabDefinicija, "btKonec", QStringLiteral("Konec"));
    btOsvezi = button(tabDefinicija, "btOsvezi", QStringLiteral("&Osvezi"));
    dbnSisPar = ui::named(new ui::DataSetNavigator(tabDefinicija), "dbnSisPar");
    dbnSisPar->setModel(model);
    dbnSisPar->setVisibleButtons(
        {Button::Next, Button::Insert, Button::Delete, Button::Edit, Button::Post, Button::Cancel});

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Param:"), tabDefinicija));
    bottom->addWidget(edParam);
    bottom->addWidget(btKonec);
    bottom->addWidget(btOsvezi);
    bottom->addWidget(dbnSisPar);
    bottom->addStretch();

    auto* page = new QVBoxLayout(tabDefinicija);
    page->addWidget(DBGrid1, 1);
    page->addLayout(detail);
    page->addLayout(bottom);

    auto confirmDelete = [this] {
        return main_.dialogs().messageBox({QStringLiteral("Delete record?"), QString(), platform::MessageKind::Confirmation,
                                           platform::DialogButton::Yes | platform::DialogButton::No}) ==
               platform::DialogResult::Yes;
    };
    DBGrid1->setDeleteConfirmation(confirmDelete);
    DBGrid2->setDeleteConfirmation(confirmDelete);
    dbnSisPar->setDeleteConfirmation(confirmDelete);

    connect(btKonec, &QPushButton::clicked, this, &TfmSistemskiParametri::btKonecClick);
    connect(btOsvezi, &QPushButton::clicked, this, &TfmSistemskiParametri::btOsveziClick);
    connect(dbnSisPar, &ui::DataSetNavigator::clicked, this, &TfmSistemskiParametri::dbnSisParClick);
    connect(DBGrid1, &ui::TThemedDBGrid::errorOccurred, this,
            [this](const dbaccess::OracleError& error) { ui::showMessage(main_.dialogs(), error.message()); });
}

// --- Refreshing ----------------------------------------------------------------------------

void TfmSistemskiParametri::reopen(const QString& partner, const QString& namePattern) {
    // Both grids let go of the rows while the worker reads them again.
    DBGrid1->setDataSet(nullptr);
    DBGrid2->setDataSet(nullptr);
    ++readsPending_;
    const auto shown = [this] {
        if (--readsPending_ > 0)
            return;
        DBGrid1->setDataSet(&quSisPar);
        DBGrid2->setDataSet(&quSisPar);
        showValueFields();
    };
    sessionWork_->post(
        main_.osOracle, [this, partner, namePattern] { SystemParameters::read(quSisPar, partner, namePattern); }, shown,
        [this, shown](const dbaccess::OracleError& error) {
            ui::showMessage(main_.dialogs(), error.message());
            shown();
        });
}

void TfmSistemskiParametri::btOsveziClick() {
    if (sessionWork_->admitClick(main_.osOracle))
        reopen(SystemParameters::kSetup, edParam->text());
}

void TfmSistemskiParametri::btVnosOsveziClick() {
    if (sessionWork_->admitClick(main_.osOracle))
        reopen(edPartner->text(), edParamFLT->text());
}

// --- Values --------------------------------------------------------------------------------

void TfmSistemskiParametri::showValueFields() {
    const bool shown = DBGrid2->dataSet() == &quSisPar && quSisPar.isOpen();
    const SystemParameters::ValueFields fields =
        SystemParameters::valueFields(shown ? quSisPar.field(QStringLiteral("PARAM_VNOS_VREDNOSTI")).asString()
                                                        : QString());
    dbeParVred1->setVisible(fields.first);
    dbeParVred2->setVisible(fields.second);
    dbeParVred3->setVisible(fields.third);
    DBEParMemo->setVisible(fields.memo);
}

void TfmSistemskiParametri::DBGrid2CellClick() {
    showValueFields();
}

void TfmSistemskiParametri::DBGrid2KeyUp(int key) {
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down)
        showValueFields();
}

bool TfmSistemskiParametri::checkValue(const QString& value) {
    const QStringList refusals = SystemParameters::valueRefusals(
        value, quSisPar.field(QStringLiteral("PARAM_TIP")).asString(), quSisPar.field(QStringLiteral("PARAM_NABOR")).asString());
    for (const QString& refusal : refusals)
        ui::showMessage(main_.dialogs(), refusal);
    return refusals.isEmpty();
}

bool TfmSistemskiParametri::checkField(const ui::DataSetLineEdit* edit) {
    if (edit->isHidden())
        return true;
    const auto refused = refusedOnExit_.find(edit);
    if (refused != refusedOnExit_.end()) {
        const bool told = refused->second == edit->text();
        refusedOnExit_.erase(refused);
        if (told)
            return false;
    }
    return checkValue(edit->text());
}

void TfmSistemskiParametri::fieldExit(const ui::DataSetLineEdit* edit) {
    if (checkValue(edit->text()))
        refusedOnExit_.erase(edit);
    else
        refusedOnExit_[edit] = edit->text();
}

void TfmSistemskiParametri::dbeParVred1Exit() {
    fieldExit(dbeParVred1);
}

void TfmSistemskiParametri::dbeParVred2Exit() {
    fieldExit(dbeParVred2);
}

void TfmSistemskiParametri::dbeParVred3Exit() {
    fieldExit(dbeParVred3);
}

bool TfmSistemskiParametri::DBNVnosBeforeAction() {
    // A refusal stops only this post: the typed values stay, and no other work of the session is
    // rolled back.
    return checkField(dbeParVred1) && checkField(dbeParVred2) && checkField(dbeParVred3);
}

// --- Definitions ---------------------------------------------------------------------------

void TfmSistemskiParametri::dbnSisParClick(ui::DataSetNavigator::Button pressed) {
    if (pressed != Button::Insert || quSisPar.state() != dbaccess::DataSetState::Insert)
        return;
    try {
        quSisPar.setFieldValue(QStringLiteral("PARAM_PARTNER"), SystemParameters::kSetup);
        quSisPar.setFieldValue(QStringLiteral("DATUMIPL"), QDateTime(QDate(2011, 1, 1), QTime(0, 0)));
        quSisPar.setFieldValue(QStringLiteral("USER_IPL"), QStringLiteral("SOR"));
    } catch (const dbaccess::OracleError& error) {
        ui::showMessage(main_.dialogs(), error.message());
    }
}

void TfmSistemskiParametri::btNovPartnerClick() {
    // Rows of an empty partner would be written with no partner at all.
    if (edPartner->text().isEmpty()) {
        ui::showMessage(main_.dialogs(), QStringLiteral("Vpišite partnerja!"));
        return;
    }
    if (!sessionWork_->admitClick(main_.osOracle))
        return;
    // A row still being typed is written first, on this thread as the grid posts it, once the
    // session is free; the copy then runs on the worker, and the partner's rows are read again.
    sessionWork_->whenFree(main_.osOracle, [this, partner = edPartner->text()] {
        if (DBGrid2->dataSet() == &quSisPar && !DBGrid2->dataModel()->postOrRetry([this] { btNovPartnerClick(); }))
            return;
        sessionWork_->post(main_.osOracle, [this, partner] { SystemParameters::copyDefinitions(main_.osOracle, partner); }, {},
                           [this](const dbaccess::OracleError& error) { ui::showMessage(main_.dialogs(), error.message()); });
        reopen(partner, edParamFLT->text());
    });
}

void TfmSistemskiParametri::btKonecClick() {
    close();
}

} // namespace shell

// The cube panel: the nightly fill of the data warehouse's cube, submitted as a job for one
// company, its last process and its history read through the link TARVEL, and the fill's
// progress read from the pipe "ORVI_KOCKA_MESS".
#pragma once

#include "access/DataSet.h"
#include "access/Query.h"
#include "maintenance/JobPanel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {
class TThemedDBGrid;
}

namespace maintenance {

// Created per use and hidden when closed. Closing unticks automatic refresh, so that a hidden
// panel does not go on querying the link and taking the pipe's messages.
class TfmKocka : public JobPanel {
    Q_OBJECT

public:
    explicit TfmKocka(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmKocka() override;

    ui::DataSetLineEdit* dbeStart = nullptr;
    ui::DataSetLineEdit* DBELast_Date = nullptr;
    ui::DataSetLineEdit* DBEThis_Date = nullptr;
    ui::DataSetLineEdit* DBEdit1 = nullptr;
    ui::DataSetLineEdit* DBText1 = nullptr;
    QLineEdit* edPodjetje = nullptr;
    QLineEdit* edDatum = nullptr;
    QPushButton* btStart = nullptr;
    QPushButton* btJobRefresh = nullptr;
    QPushButton* btStopJob = nullptr;
    QLabel* laZadnji = nullptr;
    QLineEdit* edID = nullptr;
    QPushButton* btRZadnji = nullptr;
    QLineEdit* edStatus = nullptr;
    QLineEdit* edAkcija = nullptr;
    QLineEdit* edStevec = nullptr;
    QCheckBox* cbAutoOsvezi = nullptr;
    QPushButton* btUstaviProces = nullptr;
    QLineEdit* edDatOD = nullptr;
    QLineEdit* edDatDO = nullptr;
    QLineEdit* edCas = nullptr;
    QLineEdit* edAktivnost = nullptr;
    QCheckBox* cbZadnjiProces = nullptr;
    QCheckBox* cbStatus = nullptr;
    QPushButton* btRefreshZgod = nullptr;
    QPushButton* btKonec = nullptr;
    ui::TThemedDBGrid* DBGrid1 = nullptr;
    QTimer* tiOsvezi = nullptr;
    QTimer* tiPipe = nullptr;

    dbaccess::Query quDatum;
    dbaccess::Query quStart;
    dbaccess::DataSet quZgod;
    dbaccess::Query quLog;
    dbaccess::Query quLogZadnji;
    dbaccess::Query quLogUstavi;
    dbaccess::Query quPopraviStatusProcesa;
    dbaccess::Query quAliSeJobIzvaja;
    dbaccess::Query quBeriPipe;

    qint64 nJobZadnji = 0;
    QString cZadnjiStatus;   // the last process's status as last read

    void FormCreate();
    void btStartClick();
    void btJobRefreshClick();
    void btStopJobClick();
    void btRZadnjiClick();
    void btUstaviProcesClick();
    void cbAutoOsveziClick();
    void tiOsveziTimer();
    void tiPipeTimer();
    void btRefreshZgodClick();
    void btKonecClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ReloadJobRow();
    void CloseProcessRecord(const QString& status, const QString& partly, const QString& step);
    void readLastProcess(std::function<void()> then);
    void submitFill();
    // A tick runs only when the last tick's statement and error box are over.
    bool tickPending_ = false;
};

} // namespace maintenance

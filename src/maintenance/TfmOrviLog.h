// The application's activity log of one month and kind, read from the server, newest entry
// first, with the details of the selected entry below.
#pragma once

#include "access/Query.h"
#include "maintenance/MaintenanceWindow.h"
#include "maintenance/OrviLogParser.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace maintenance {

class TfmOrviLog : public MaintenanceWindow {
    Q_OBJECT

public:
    explicit TfmOrviLog(workspace::Workspace& main, QWidget* parent = nullptr);

    QLabel* laMonth = nullptr;
    QLineEdit* edMonth = nullptr;
    QLabel* laYear = nullptr;
    QLineEdit* edYear = nullptr;
    QLabel* laKind = nullptr;
    QComboBox* cbKind = nullptr;
    QLabel* laFilter = nullptr;
    QLineEdit* edFilter = nullptr;
    QLabel* laTraja = nullptr;
    QLineEdit* edTraja = nullptr;
    QPushButton* btRefresh = nullptr;
    QPushButton* btSave = nullptr;
    QPushButton* btExit = nullptr;
    QTableWidget* sgPrikaz = nullptr;
    QPlainTextEdit* meOpis = nullptr;

    dbaccess::Query quBeri;
    dbaccess::Query quLogDirPath;

    // The entries of the grid's rows ; nothing is capped.
    QList<OrviLogEntry> aOpisi;
    // The lines of the saved list, built by Save.
    QStringList Memo1;
    QString nizDecrease;
    // Read the log at the next activation (the SHOWLOG command sets it).
    bool autoStart = false;

    void FormCreate();
    void setCaptions();
    void FormActivate() override;
    void btRefreshClick();
    void sgPrikazClick();
    void edTrajaExit();
    void btSaveClick();
    void btExitClick();

    // Whether the last reading has ended (shown, refused or failed), and whether it showed the log.
    bool readingEnded() const { return readingEnded_; }
    bool readingSucceeded() const { return readingSucceeded_; }

signals:
    // A reading of the log ended, whether it showed the log or a message.
    void readingFinished();

protected:
    bool event(QEvent* event) override;

private:
    void showEntries(const QList<OrviLogEntry>& entries);
    void endReading(bool succeeded);
    QStringList titles() const;

    bool readingEnded_ = false;
    bool readingSucceeded_ = false;
};

} // namespace maintenance

// The disabled references window: an owner's disabled foreign keys, the rows that stop one from being enabled, enabling it.
#pragma once

#include "access/DataSet.h"
#include "maintenance/DisabledReferenceQuery.h"
#include "ui/SessionQueue.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace workspace {
class Workspace;
}

namespace ui {
class TThemedDBGrid;
}

namespace maintenance {

// A new window for each opening; closing only hides it. The keys, a key's description, the
// violating rows and enabling run on the window's session queue, which shows whom it waits for
// while another window holds the session; a click then asks whether to wait.
class TfmDisRef : public QDialog {
    Q_OBJECT
    // Read by the main window's close query without knowing this class.
    Q_PROPERTY(bool threadNadaljuj READ idle)

public:
    explicit TfmDisRef(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmDisRef() override;

    // No statement of the window waits for the session or runs.
    bool idle() const { return sessionWork_->isIdle(); }

    // --- Components ---------------------------------------------------------------------------
    ui::TThemedDBGrid* dbgDisabled = nullptr;
    ui::TThemedDBGrid* dbgNapake = nullptr;   // hidden until the violating rows are read
    QLabel* Label1 = nullptr;                 // "TABLE:"
    QLabel* laTabela = nullptr;
    QLabel* Label2 = nullptr;                 // "Column:"
    QLabel* laKolone = nullptr;
    QLabel* laStat = nullptr;
    QLabel* Label3 = nullptr;                 // "User:"
    QLineEdit* edUser = nullptr;
    QPushButton* btRefrNap = nullptr;
    QPushButton* btNapake = nullptr;
    QPushButton* btEnable = nullptr;
    QPushButton* btExit = nullptr;
    QToolButton* spCapture = nullptr;
    QLabel* laSession = nullptr;   // whom the window's waiting work waits for

    // --- Statements on the main session -------------------------------------------------------
    dbaccess::DataSet quConsNap;
    dbaccess::DataSet quCol;
    dbaccess::DataSet quColName;
    dbaccess::DataSet quNapake;

    // --- Texts (setCaptions) ------------------------------------------------------------------
    QString nizWorking, nizEnabling;

    // The current key as the dictionary describes it; its query is quNapake's text.
    const DisabledKey& currentKey() const { return key_; }

    // --- Events and handlers ------------------------------------------------------------------
    void FormCreate();
    void setCaptions();
    // Loads the owner's disabled keys and prepares the current one.
    void btRefrNapClick();
    // Reads the current key's columns, referenced table and violating-rows query.
    void prepareKey();
    // Starts reading the current key's violating rows; they show when the read ends.
    void btNapakeClick();
    void spCaptureClick();
    void btEnableClick();
    void btExitClick();

signals:
    // Reading the violating rows has ended, however it ended.
    void rowsRead();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildLayout();
    // The keys of the owner typed, without asking whether to wait.
    void listKeys();
    bool refuseWhileReading();
    void rowsArrived(const std::optional<dbaccess::OracleError>& error);

    workspace::Workspace& main_;
    DisabledKey key_;
    QString keyName_;
    bool readingRows_ = false;
    int listingsPending_ = 0;
    quint64 keyRead_ = 0;   // the description last asked for; an older one that ends is dropped
    // Last: it ends its work before the data sets that work uses go.
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace maintenance

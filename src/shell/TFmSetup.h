// The settings editor: shows the main window's settings, applies edits to them and writes MONITOR.INI.
#pragma once

#include <QDialog>
#include <QPoint>

#include "platform/TextEncoding.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QTimer;
class QWidget;

namespace ui {
class SessionQueue;
}

namespace workspace {
class Workspace;
}

namespace shell {

// Shown modally by the main window; with `autoSave` set before it is shown it saves the settings
// half a second later and closes itself. The page tabs are hidden: the menu chooses the page.
class TFmSetup : public QDialog {
    Q_OBJECT

public:
    // `foldedMainPlace` is where the folded main window stands; while it is folded, that place
    // is what the user means to keep.
    explicit TFmSetup(workspace::Workspace& main, QWidget* parent = nullptr,
                      std::optional<QPoint> foldedMainPlace = std::nullopt);
    ~TFmSetup() override;

    bool autoSave = false;
    QString trenUser;   // connUser when the editor was opened

    // Message texts.
    QString nizTrenDir;
    QString nizTrenDat;
    QString nizShortcuts;
    QString nizMacro;
    QString nizMcrOK;
    QString nizMcrErr;
    QString nizErrNiTabele;
    QString nizTabNOK;
    QString nizNumberNOK;
    QString nizNotSaved;   // a settings file that could not be written

    QTimer* tiAutoSave = nullptr;

    QMenuBar* mmSetup = nullptr;
    QMenu* mmFile = nullptr;
    QAction* mmSave = nullptr;
    QAction* mmParams = nullptr;
    QMenu* mmShortcutsMacros = nullptr;
    QAction* mmShortCuts = nullptr;
    QAction* mmMacrosPopUp = nullptr;
    QAction* mmSpecial = nullptr;
    QAction* mmExit = nullptr;

    QTabWidget* pcSetup = nullptr;
    QWidget* TabParam = nullptr;
    QWidget* TabSM = nullptr;
    QWidget* TabPrazno = nullptr;
    QWidget* tabOrviSys = nullptr;
    QPlainTextEdit* currMemo = nullptr;

    // Page TabParam, group "Oracle ".
    QGroupBox* gbOracle = nullptr;
    QLabel* laDateFormat = nullptr;
    QLineEdit* edDateFormat = nullptr;
    QLabel* laUpor = nullptr;
    QLineEdit* edUser = nullptr;
    QLabel* laPassword = nullptr;
    QLineEdit* edPassword = nullptr;
    QLineEdit* edPasswordUtil = nullptr;
    QLabel* laServer = nullptr;
    QLineEdit* edServer = nullptr;
    QCheckBox* cbSavePassword = nullptr;
    QLabel* laOrviUser = nullptr;
    QLineEdit* edSorvaneUser = nullptr;
    QLabel* laLang = nullptr;
    QLineEdit* edLanguage = nullptr;
    QLabel* laOwner = nullptr;
    QLineEdit* edLastnik = nullptr;

    // Group "WorkSheet".
    QGroupBox* gbWorkSheet = nullptr;
    QLabel* laFont = nullptr;
    QComboBox* cbEditPLFont = nullptr;
    QLabel* laForce = nullptr;
    QComboBox* cbForceOCI = nullptr;
    QLabel* laDesc = nullptr;
    QLineEdit* edDesc = nullptr;

    // Group "Master/Detail".
    QGroupBox* gbMasterDetail = nullptr;
    QLabel* laCurrDir = nullptr;
    QLineEdit* edMDQDir = nullptr;
    QLabel* laCurrFile = nullptr;
    QLineEdit* edMDQFile = nullptr;

    // Group "Part SQL".
    QGroupBox* gbPartSQL = nullptr;
    QLabel* laPartDir = nullptr;
    QLineEdit* edPartDir = nullptr;
    QLabel* laPartFile = nullptr;
    QLineEdit* edPartFile = nullptr;

    // Group "Edit PL/SQL".
    QGroupBox* gbEditPL = nullptr;
    QLabel* laSqlDir = nullptr;
    QLineEdit* edPLDir = nullptr;
    QLabel* laSqlFont = nullptr;
    QLineEdit* edPLFont = nullptr;

    // Group "Version Check".
    QGroupBox* gbVersionCheck = nullptr;
    QLabel* laUser = nullptr;
    QLineEdit* edVerUser = nullptr;
    QLabel* laChkTip = nullptr;
    QLineEdit* edVerType = nullptr;
    QLabel* laChkFile = nullptr;
    QLineEdit* edVerFile = nullptr;
    QLabel* laLastVersion = nullptr;
    QLineEdit* edLastVer = nullptr;

    // Group "Project".
    QGroupBox* gbProject = nullptr;
    QLabel* laPrjCurr = nullptr;
    QLineEdit* edPrProject = nullptr;
    QLabel* laPrjType = nullptr;
    QLineEdit* edPrType = nullptr;

    // Group "Script".
    QGroupBox* gbScript = nullptr;
    QLabel* laScrDir = nullptr;
    QLineEdit* edScriptDir = nullptr;
    QLabel* laScrFile = nullptr;
    QLineEdit* edScriptFile = nullptr;

    // The rest of the page.
    QLabel* laMacroDat = nullptr;
    QLineEdit* edMacroFile = nullptr;
    QLabel* laRefreshDir = nullptr;
    QLineEdit* edRefreshDir = nullptr;
    QLabel* laCompareDir = nullptr;
    QLineEdit* edCompareDir = nullptr;
    QCheckBox* cbSmall = nullptr;
    QLabel* laTop = nullptr;
    QLineEdit* edTop = nullptr;
    QLabel* laLeft = nullptr;
    QLineEdit* edLeft = nullptr;
    QLabel* laComment = nullptr;
    QLineEdit* edComment = nullptr;
    QLabel* laShowLog = nullptr;
    QLineEdit* edShowLog = nullptr;
    QLabel* laLoader = nullptr;
    QLineEdit* edLoader = nullptr;
    QLabel* laLargeRB = nullptr;
    QLineEdit* edLargeRB = nullptr;
    QLabel* laSorvaneDir = nullptr;
    QLineEdit* edSorvaneDir = nullptr;
    QCheckBox* cbUnicode = nullptr;
    QLabel* laCharSet = nullptr;
    QComboBox* cbCharSet = nullptr;
    QLabel* laCubeCompany = nullptr;
    QLineEdit* edCubeCompany = nullptr;
    QPushButton* btSaveToDisk = nullptr;
    QPushButton* btChangeParam = nullptr;
    QPushButton* btExit = nullptr;

    // Page TabSM: the shortcuts and pop-up macros of the macro file.
    QLabel* laShortFile = nullptr;
    QLineEdit* edShortFile = nullptr;
    QPushButton* btRead = nullptr;
    QToolButton* spNew = nullptr;
    QToolButton* spDelete = nullptr;
    QToolButton* spSave = nullptr;
    QLabel* laStat = nullptr;
    QStackedWidget* pcSM = nullptr;
    QWidget* tab1Short = nullptr;
    QTableWidget* sgMacro = nullptr;   // key, shortcut value; one row per shortcut
    QWidget* Tab1Macro = nullptr;
    QTableWidget* sgMC = nullptr;      // caption; one row per pop-up macro
    QPlainTextEdit* meMacro = nullptr;
    QStringList lPopMemo;              // the body of each row of sgMC, row for row

    // Page tabOrviSys.
    QLabel* laSysOpis = nullptr;
    QLabel* laSysVersion = nullptr;
    QLineEdit* edSysVersion = nullptr;
    QPushButton* sysSysSave = nullptr;
    QPushButton* btSysExit = nullptr;

    void FormCreate();
    void FormActivate();
    void setCaptions();

    // Copies the edits into the main window's fields. The date format is tried on the main
    // session on a worker (after asking whether to wait when another window's statement holds
    // it); a refused format leaves the editor open with the old format kept, an accepted one
    // closes it when `closeWhenApplied`. `thenSave` runs once the session has answered (at once
    // without a session), unless the last version could not be written or the wait was cancelled.
    // False when the last version could not be written to MONITOR.INI (already reported).
    bool applySettings(bool closeWhenApplied, std::function<void()> thenSave = {});
    // No date format waits for the main session or is being tried.
    bool settingsIdle() const;
    void btSaveToDiskClick();
    void btChangeParamClick();
    void btExitClick();
    // Inserts or updates one special parameter and commits; false after a failure shown here.
    bool shraniParameter(const QString& sprem, const QString& vrednost, const QString& opis);
    void sysSysSaveClick();
    void edDescExit();
    void cbSmallClick();
    void tiAutoSaveTimer();
    void mmSpecialClick();
    void mmParamsClick();
    void mmExitClick();

    // Macro file.
    void btReadClick();
    void spNewClick();
    void spDeleteClick();
    void spSaveClick();
    void sgMCDrawCell();
    void meMacroChange();
    void sgMCRowMoved(int fromIndex, int toIndex);
    void sgMacroRowMoved(int fromIndex, int toIndex);
    void mmShortCutsClick();
    void mmMacrosPopUpClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenu();
    QWidget* buildParamPage();
    QWidget* buildSpecialPage();
    QWidget* buildMacroPage();
    QString macroFilePath() const;
    void fillParamPage();
    void takeDateFormat(bool closeWhenApplied, std::function<void()> then);
    void saveToDisk(int top, int left);

    workspace::Workspace& main_;
    std::optional<QPoint> foldedMainPlace_;
    // The macro file is written back in the encoding it was read in.
    platform::TextEncoding macroFileEncoding_ = platform::TextEncoding::Windows1250;
    bool showingMacro_ = false;
    std::unique_ptr<ui::SessionQueue> sessionWork_;
};

} // namespace shell

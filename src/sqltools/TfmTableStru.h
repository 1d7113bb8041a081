// The table structure browser: tables and columns by name, one table's columns, indexes, constraints, triggers, references, dependants, views, data, saved selections and foreign-key scripts.
#pragma once

#include "access/DataSet.h"
#include "access/OracleError.h"
#include "sqltools/DataQueryBuilder.h"
#include "sqltools/ReferenceWalk.h"
#include "sqltools/TableStruStatements.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace workspace {
class Workspace;
}

namespace ui {
class DataMemo;
class DataSetNavigator;
class TThemedDBGrid;
}

namespace sqltools {

class RunQueue;

// Any number may be open; each is a top-level window that frees itself when closed. Every search,
// page fill and command runs on the main session, one at a time on a worker, so that a slow query
// never freezes the window; a newer fill of a page (or search) breaks and replaces an older one.
class TfmTableStru : public QWidget {
    Q_OBJECT

public:
    explicit TfmTableStru(workspace::Workspace& main, QWidget* parent = nullptr);
    ~TfmTableStru() override;

    // True while nothing runs or waits; tests wait for it.
    bool isIdle() const;

    // --- Fields -------------------------------------------------------------------------------
    QString currOwner;
    QString currTableName;
    QString ctConstraints, ctIndexes, ctTriggers, ctViews, ctReferences, ctDependencies, ctTabCol, ctData;
    bool p_viewAll = false;
    QStringList bDbaLinks_user;   // user of each listed link, in the link box's order
    QString nizDrop, nizCreate, nizDisable, nizEnable, nizBack, nizSucc, nizUnSucc;
    int dataTypeSize = 106;       // characters of the column list's TYPE
    int svHeightCelMemo = 89;
    QString statTastGrCol;

    // --- Components ---------------------------------------------------------------------------
    QLabel* laOwner = nullptr;
    QComboBox* cbUser = nullptr;
    QLabel* laTable = nullptr;
    QLineEdit* edTabela = nullptr;
    QLabel* laCol = nullptr;
    QLineEdit* edKolona = nullptr;
    QCheckBox* cbCol = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbDBLink = nullptr;
    QPushButton* btStru = nullptr;
    QPushButton* btRefresh = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* spUpdate = nullptr;
    QLabel* laCurrTable = nullptr;
    QPushButton* btExit = nullptr;

    QTabWidget* pcTable = nullptr;
    QWidget* tabTables = nullptr;
    QWidget* tabData = nullptr;
    QWidget* TabColumns = nullptr;
    QWidget* tabIndexs = nullptr;
    QWidget* tabConstr = nullptr;
    QWidget* tabTrigg = nullptr;
    QWidget* tabRef = nullptr;
    QWidget* tabDep = nullptr;
    QWidget* tabEnDis = nullptr;
    QWidget* tabView = nullptr;

    ui::TThemedDBGrid* dbgTables = nullptr;
    ui::TThemedDBGrid* dbgKolone = nullptr;
    ui::DataMemo* dbmCol = nullptr;
    QTableWidget* sgColumns = nullptr;
    QComboBox* cbColOrder = nullptr;
    QTableWidget* sgIndex = nullptr;
    QMenu* pmIndex = nullptr;
    QAction* pmDrop = nullptr;
    QTableWidget* sgConstraint = nullptr;
    QMenu* pmConstraints = nullptr;
    QAction* pmDelete = nullptr;
    QAction* pmEnDis = nullptr;
    ui::TThemedDBGrid* dbgTrigger = nullptr;
    QMenu* pmTrigger = nullptr;
    QAction* mmDisableTrigger = nullptr;
    QAction* mmEnableTrigger = nullptr;
    ui::DataMemo* DBMemo1 = nullptr;
    QTreeWidget* tvRef = nullptr;
    QTreeWidget* tvDep = nullptr;
    ui::TThemedDBGrid* dbgViews = nullptr;
    ui::DataMemo* DBMemo2 = nullptr;
    QCheckBox* cbMaterlaizedView = nullptr;

    ui::TThemedDBGrid* dbgData = nullptr;
    ui::DataMemo* dbCelMemo = nullptr;
    QLineEdit* edFilter = nullptr;
    QPushButton* btWhere = nullptr;
    ui::DataSetNavigator* OracleNavigator1 = nullptr;

    QWidget* paSelected = nullptr;
    QLabel* laSelection = nullptr;
    QTreeWidget* tvSelected = nullptr;
    QPushButton* btSaveSelected = nullptr;
    QToolButton* spDelete = nullptr;
    QToolButton* spInsert = nullptr;

    QPlainTextEdit* meBrisi = nullptr;
    QPlainTextEdit* meNazaj = nullptr;
    QCheckBox* cbDrop = nullptr;
    QPushButton* btPrepare = nullptr;
    QPushButton* btDisable = nullptr;
    QPushButton* btEnable = nullptr;

    // --- Data sets on the main session ---------------------------------------------------------
    dbaccess::DataSet quTables;
    dbaccess::DataSet quColumns;
    dbaccess::DataSet quTrigg;
    dbaccess::DataSet quViews;
    dbaccess::DataSet quMViews;
    dbaccess::DataSet quData;

    // --- Handlers -----------------------------------------------------------------------------
    void btStruClick();
    void cbColClick();
    void dsTablesDataChange();
    void dsColumnsDataChange();
    void takeCurrentTable();
    void cbUserChange();
    void pcTableChange();
    void btRefreshClick();
    void clearTabCache();
    void refreshColumnsTab();
    void fillColumns(const QString& sortColumn);
    void fillIndexes();
    void fillConstraints();
    void fillTriggers();
    void fillReferences();
    void fillDependencies();
    void fillViews();
    void cbMaterlaizedViewClick();
    void cbDBLinkChange();
    void spUpdateClick();
    void pmConstraintsPopup();
    void pmEnDisClick();
    void pmDeleteClick();
    void pmDropClick();
    void mmDisableTriggerClick();
    void mmEnableTriggerClick();
    // Runs one generated statement on the main session; on failure a box shows the server's
    // error. `succeeded` runs after a success.
    void execDyn(const QString& text, std::function<void()> succeeded = {});
    void setCaptions();

    void buildDataQuery();
    void btWhereClick();
    void dbgDataTitleClick(int column);
    void dbCelMemoDblClick();
    void edFilterEnter();
    void dbgTablesCellClick();
    void sgColumnsClick(int row, int column);
    void sgColumnsKeyDown(int key);
    void sgColumnsExit();
    QStringList tickedColumns() const;

    void readSelections();
    void writeSelections();
    void btSaveSelectedClick() { writeSelections(); }
    void addSelection(const QString& table, const QString& filter, const QString& columns);
    void setSelectionColumns(const QString& columns);
    void setSelectionFilter(const QString& filter);
    void tvSelectedClick(QTreeWidgetItem* item);
    void tvSelectedChange();
    void spDeleteClick();
    void spInsertClick();
    void dbgKoloneDblClick();
    void SpeedButton1Click();

    void btPrepareClick();
    void cbDropClick();
    void btDisableClick();
    void btEnableClick();
    // Runs the memo's statements; `result` gets nizSucc (or nizUnSucc when any failed) and the failed lines.
    void runScriptMemo(QPlainTextEdit* memo, std::function<void(const QString& result, const QStringList& failedLines)> result);
    QString restoreFileName() const;

    const TableStruStatements& statements() const { return statements_; }
    const DataQueryBuilder& dataQuery() const { return dataQuery_; }

signals:
    // When the last piece of database work has ended.
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildTopPanel(QWidget* parent);
    void buildStructurePages();
    void buildDataPage();
    void buildSelectionPanel(QWidget* parent);
    void buildScriptPage();
    void wireHandlers();
    void loadStart();
    // A typed link that is no name by the rule would change the statements: refused, the field named.
    bool namesAreSafe();
    void hideCellMemo();
    void newCurrentTable(const QString& table);
    bool isActive(QWidget* page) const;
    void writeColumnsGrid(const std::vector<QStringList>& rows);
    void flagFromSelection();
    QTreeWidgetItem* selectedSelection() const;
    void setSelectionChild(int child, const QString& text);
    void showTree(QTreeWidget* tree, const std::vector<TreeNode>& nodes);
    void openDataSet(dbaccess::DataSet& dataSet, ui::TThemedDBGrid* grid, const QString& slot,
                     std::function<void()> done = {});

    workspace::Workspace& main_;
    RunQueue* runs_ = nullptr;
    TableStruStatements statements_;
    DataQueryBuilder dataQuery_;
    QStringList columnTypes_;     // data type of each Columns grid row
    bool dataFailedOnce_ = false;
};

} // namespace sqltools

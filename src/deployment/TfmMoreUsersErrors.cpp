// The manager's page "Napake": invalid objects per installation owner, their error lines, and compiling an owner's objects.
#include "deployment/TfmMoreUsers.h"

#include "access/OracleError.h"
#include "access/SqlStatement.h"
#include "deployment/InstallationQueries.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace deployment {

namespace {

// Sets text variables.
std::function<void(dbaccess::SqlStatement&)> texts(const QList<std::pair<QString, QString>>& binds) {
    // The list is captured by value, so the binder outlives the caller's list. Each pair declares
    // a string variable and sets it, in list order.
    return [binds](dbaccess::SqlStatement& statement) {
        for (const auto& [name, value] : binds) {
            statement.declareVariable(name, dbaccess::VariableType::String);
            statement.setVariable(name, value);
        }
    };
}

// An empty string stands in for a closed or empty data set, so callers can still bind an owner or
// name when there is no row.
QString currentText(const dbaccess::DataSet& dataSet, const QString& field) {
    return dataSet.isOpen() && !dataSet.isEmpty() ? dataSet.field(field).asString() : QString();
}

} // namespace

// The three grids form a drill-down: owners with their counts, that owner's objects, then the
// chosen object's error lines. Clicking the first grid reloads the second, and clicking the second
// reloads the third.
void TfmMoreUsers::buildErrorsTab() {
    TabErrors = new QWidget;
    TabErrors->setObjectName(QStringLiteral("TabErrors"));
    DBGrid1 = readOnlyGrid(TabErrors, "DBGrid1",
                           {{QStringLiteral("OWNER"), QStringLiteral("OWNER"), 120},
                            {QStringLiteral("COUNT(*)"), QStringLiteral("COUNT(*)"), 80}});
    DBGrid2 = readOnlyGrid(TabErrors, "DBGrid2", columnsOf({{"OBJECT_NAME", 280}, {"OBJECT_TYPE", 130}, {"LAST_MODIFICATION", 150}}));
    DBGrid3 = readOnlyGrid(TabErrors, "DBGrid3", columnsOf({{"LINE", 60}, {"POSITION", 70}, {"TEXT", 500}, {"MESSAGE_NUMBER", 110}}));
    connect(DBGrid1, &QAbstractItemView::clicked, this, &TfmMoreUsers::DBGrid1CellClick);
    connect(DBGrid2, &QAbstractItemView::clicked, this, &TfmMoreUsers::DBGrid2CellClick);

    btErrorUporOsvezi = new QPushButton(QStringLiteral("&Osveži"), TabErrors);
    btErrorUporOsvezi->setObjectName(QStringLiteral("btErrorUporOsvezi"));
    connect(btErrorUporOsvezi, &QPushButton::clicked, this, &TfmMoreUsers::btErrorUporOsveziClick);
    btPrevediUpor = new QPushButton(QStringLiteral("&Prevedi invalide za izbrano instalacijo"), TabErrors);
    btPrevediUpor->setObjectName(QStringLiteral("btPrevediUpor"));
    connect(btPrevediUpor, &QPushButton::clicked, this, &TfmMoreUsers::btPrevediUporClick);

    auto* upper = new QSplitter(Qt::Horizontal);
    upper->addWidget(DBGrid1);
    upper->addWidget(DBGrid2);
    // Only the object grid has a stretch factor, so it takes the extra width of the upper
    // splitter.
    upper->setStretchFactor(1, 3);
    auto* both = new QSplitter(Qt::Vertical);
    both->addWidget(upper);
    both->addWidget(DBGrid3);
    QPushButton* konec = nullptr;
    auto* layout = new QVBoxLayout(TabErrors);
    layout->addWidget(both, 1);
    layout->addWidget(closeButtonRow(konec, {btErrorUporOsvezi, btPrevediUpor}));
    pcMU->addTab(TabErrors, QStringLiteral("Napake"));
}

// All three grids are detached first. Then each completion reattaches its grid and starts the next
// reload, so counts, objects and lines refresh in that order.
void TfmMoreUsers::btErrorUporOsveziClick() {
    for (ui::TThemedDBGrid* grid : {DBGrid1, DBGrid2, DBGrid3})
        grid->setDataSet(nullptr);
    runOnMain(
        [this] {
            reopen(quErrorUpor, InstallationQueries::invalidCounts(), {});
            // Every count row is loaded on the worker before the grid is attached again.
            quErrorUpor.fetchAll();
        },
        [this] {
            DBGrid1->setDataSet(&quErrorUpor);
            openErrors();
        });
}

void TfmMoreUsers::openErrors() {
    // The owner is read on the window's thread before queuing. If the count list is empty, the
    // object query runs with an empty owner.
    const QString owner = currentText(quErrorUpor, QStringLiteral("OWNER"));
    DBGrid2->setDataSet(nullptr);
    DBGrid3->setDataSet(nullptr);
    runOnMain([this, owner] { reopen(quErrors, InstallationQueries::invalidObjectsShown(), texts({{QStringLiteral("lastnik"), owner}})); },
              [this] {
                  DBGrid2->setDataSet(&quErrors);
                  openErrorLines();
              });
}

void TfmMoreUsers::openErrorLines() {
    const QString owner = currentText(quErrorUpor, QStringLiteral("OWNER"));
    // With no current object the name is bound empty, so the lines query still runs.
    const std::optional<ObjectRef> object = errorObject();
    DBGrid3->setDataSet(nullptr);
    runOnMain(
        [this, owner, name = object ? object->name : QString()] {
            reopen(quErrorsVrstice, InstallationQueries::errorLines(),
                   texts({{QStringLiteral("lastnik"), owner}, {QStringLiteral("imeProcedure"), name}}));
        },
        [this] { DBGrid3->setDataSet(&quErrorsVrstice); });
}

std::optional<ObjectRef> TfmMoreUsers::errorObject() const {
    // A closed or empty object list yields no object, and the callers then bind an empty name or
    // do nothing.
    if (!quErrors.isOpen() || quErrors.isEmpty())
        return std::nullopt;
    // The grid shows the name cut to 40 characters; the statements need the whole of it.
    return ObjectRef{currentText(quErrorUpor, QStringLiteral("OWNER")), quErrors.field(QStringLiteral("IME")).asString(),
                     quErrors.field(QStringLiteral("OBJECT_TYPE")).asString().trimmed()};
}

void TfmMoreUsers::DBGrid1CellClick() {
    openErrors();
}

void TfmMoreUsers::DBGrid2CellClick() {
    openErrorLines();
}

void TfmMoreUsers::btPrevediUporClick() {
    // Without listed objects there is nothing to compile.
    if (!quErrors.isOpen() || quErrors.isEmpty())
        return;
    // Every row is fetched first, so recordCount covers all objects and not just those fetched so
    // far.
    quErrors.fetchAll();
    const QString owner = currentText(quErrorUpor, QStringLiteral("OWNER"));
    // One compiler serves every step; the shared pointer captured in each step keeps it alive
    // until the last compile has run.
    auto compiler = std::make_shared<InvalidObjects>(main_.osOracle);
    // Each row queues one compile step on the main session; for example, five listed objects give
    // five compile steps followed by one refresh step.
    for (int row = 0; row < quErrors.recordCount(); ++row) {
        const ObjectRef object{owner, quErrors.field(row, quErrors.fieldIndex(QStringLiteral("IME"))).asString(),
                               quErrors.field(row, quErrors.fieldIndex(QStringLiteral("OBJECT_TYPE"))).asString().trimmed()};
        // A compile that fails, or a name that cannot be quoted, leaves the object as it is.
        steps_.add(main_.osOracle, [compiler, object] { compiler->compile(object); }, [](const auto&) {});
    }
    // Last comes a re-read of the object list for the current owner row, so the grid shows what
    // stays invalid after compiling.
    steps_.add([this] { openErrors(); });
    startOperation();
}

} // namespace deployment

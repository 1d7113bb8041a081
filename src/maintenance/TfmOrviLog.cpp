// The activity log viewer: the whole log is read piece by piece on the worker, split into
// entries there, and shown newest first.
#include "maintenance/TfmOrviLog.h"

#include "maintenance/OrviLogQueries.h"
#include "maintenance/OrviLogRead.h"
#include "maintenance/WidgetNames.h"
#include "platform/DateTimeFormat.h"
#include "platform/DialogTypes.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace maintenance {

namespace {

// Creates the item on first use; clearContents deletes the items, so the cells are recreated after
// each reading.
void setCell(QTableWidget* grid, int row, int column, const QString& text) {
    auto* item = grid->item(row, column);
    if (!item) grid->setItem(row, column, item = new QTableWidgetItem);
    item->setText(text);
}

} // namespace

TfmOrviLog::TfmOrviLog(workspace::Workspace& main, QWidget* parent)
    : MaintenanceWindow(main, parent), quBeri(main.osOracle), quLogDirPath(main.osOracle) {
    setObjectName(QStringLiteral("fmOrviLog"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 560);
    quBeri.setSql(orvilogqueries::beri());
    // retNiz is the returned piece of the log, declared with room for 32767 characters.
    quBeri.declareVariable(QStringLiteral("retNiz"), dbaccess::VariableType::String, 32767);
    for (const char* name : {"leto", "mesec", "tip", "flt"})
        quBeri.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quBeri.declareVariable(QStringLiteral("cas"), dbaccess::VariableType::Integer);
    quLogDirPath.setSql(orvilogqueries::logDirPath());

    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    // The header is the title row: grid row r of the log is table row r - 1.
    sgPrikaz = named(new QTableWidget(1, 3, this), "sgPrikaz");
    sgPrikaz->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPrikaz->setSelectionMode(QAbstractItemView::SingleSelection);
    sgPrikaz->verticalHeader()->hide();
    sgPrikaz->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {118, 64, 466};
    for (int c = 0; c < 3; ++c) sgPrikaz->setColumnWidth(c, widths[c]);
    meOpis = named(new QPlainTextEdit(this), "meOpis");
    meOpis->setReadOnly(true);
    meOpis->setLineWrapMode(QPlainTextEdit::NoWrap);
    split->addWidget(sgPrikaz);
    split->addWidget(meOpis);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto* panel = new QGridLayout;
    laMonth = named(new QLabel(QStringLiteral("Month:"), this), "laMonth");
    edMonth = named(new QLineEdit(this), "edMonth");
    edMonth->setMaxLength(2);
    laYear = named(new QLabel(QStringLiteral("Year:"), this), "laYear");
    edYear = named(new QLineEdit(this), "edYear");
    edYear->setMaxLength(4);
    laKind = named(new QLabel(QStringLiteral("Kind:"), this), "laKind");
    cbKind = named(new QComboBox(this), "cbKind");
    cbKind->setEditable(true);
    cbKind->setEditText(QStringLiteral("LONG"));
    laFilter = named(new QLabel(QStringLiteral("Filter:"), this), "laFilter");
    edFilter = named(new QLineEdit(this), "edFilter");
    laTraja = named(new QLabel(QStringLiteral("Trajanje:"), this), "laTraja");
    edTraja = named(new QLineEdit(QStringLiteral("0"), this), "edTraja");
    btRefresh = named(new QPushButton(QStringLiteral("Refresh"), this), "btRefresh");
    btRefresh->setDefault(true);
    btSave = button(this, "btSave", QStringLiteral("&Save"));
    btExit = button(this, "btExit", QStringLiteral("Exit"));
    panel->addWidget(laMonth, 0, 0);
    panel->addWidget(edMonth, 0, 1);
    panel->addWidget(laYear, 0, 2);
    panel->addWidget(edYear, 0, 3);
    panel->addWidget(laKind, 0, 4);
    panel->addWidget(cbKind, 0, 5);
    panel->addWidget(laFilter, 1, 0);
    panel->addWidget(edFilter, 1, 1, 1, 3);
    panel->addWidget(laTraja, 1, 4);
    panel->addWidget(edTraja, 1, 5);
    panel->addWidget(btRefresh, 0, 7);
    panel->addWidget(btSave, 1, 7);
    panel->addWidget(btExit, 1, 8);
    panel->setColumnStretch(6, 1);
    layout->addLayout(panel);

    connect(btRefresh, &QPushButton::clicked, this, &TfmOrviLog::btRefreshClick);
    connect(btSave, &QPushButton::clicked, this, &TfmOrviLog::btSaveClick);
    connect(btExit, &QPushButton::clicked, this, &TfmOrviLog::btExitClick);
    // Every selection change refills the detail pane.
    connect(sgPrikaz, &QTableWidget::itemSelectionChanged, this, &TfmOrviLog::sgPrikazClick);
    connect(edTraja, &QLineEdit::editingFinished, this, &TfmOrviLog::edTrajaExit);
    // Upper-cases the filter as it is typed and keeps the caret in place; textEdited is not sent
    // for setText, so this does not loop.
    connect(edFilter, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int caret = edFilter->cursorPosition();
        edFilter->setText(text.toUpper());
        edFilter->setCursorPosition(caret);
    });
    FormCreate();
}

// The header texts, used as the title line of the saved list.
QStringList TfmOrviLog::titles() const {
    QStringList list;
    for (int c = 0; c < 3; ++c) list << sgPrikaz->horizontalHeaderItem(c)->text();
    return list;
}

void TfmOrviLog::FormCreate() {
    setCaptions();
    const QString today = platform::DateTimeFormat().formatDate(QDate::currentDate());
    // Characters 3 to 4 are taken as the month and 6 to 9 as the year, so the date format must put
    // them there, as DD.MM.YYYY does.
    edMonth->setText(today.mid(3, 2));
    edYear->setText(today.mid(6, 4));
    // Any earlier setting is cleared here, so it has to be set after construction.
    autoStart = false;
    // The kinds are rebuilt from the comma-separated currShowLogType with blank entries skipped;
    // the typed text is put back because clear() drops it.
    const QString text = cbKind->currentText();
    cbKind->clear();
    for (const QString& kind : main_.currShowLogType.split(u','))
        if (!kind.trimmed().isEmpty()) cbKind->addItem(kind.trimmed());
    cbKind->setEditText(text);
    // Taken before the step, so the path is appended once to the captioned title.
    const QString title = windowTitle();
    auto path = std::make_shared<QString>();
    steps().add(
        [this, path] {
            quLogDirPath.execute();
            if (!quLogDirPath.eof()) *path = quLogDirPath.field(0).asString();
            quLogDirPath.close();
        },
        [this, title, path] { setWindowTitle(title + QStringLiteral("     pot: ") + path->toUpper()); },
        [this](const dbaccess::OracleError& error) {
            // Without the folder the window has nothing to show where its log lies.
            showError(error);
            close();
        });
}

void TfmOrviLog::setCaptions() {
    setWindowTitle(QStringLiteral("Show SORVANE Log File"));
    sgPrikaz->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("User"), QStringLiteral("Action")});
    nizDecrease = QStringLiteral("Check existence of file ! (PR107PAR-LogDirPath  or in INITxxx.ORA : UTL_FILE_DIR=xxxxx ");
    if (main_.currLanguage != QLatin1String("SLO")) return;
    setWindowTitle(QStringLiteral("Prikaži ORVILOG datoteko"));
    sgPrikaz->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Uporabnik"), QStringLiteral("Akcija")});
    laKind->setText(QStringLiteral("Tip:"));
    laYear->setText(QStringLiteral("Leto:"));
    laMonth->setText(QStringLiteral("Mesec:"));
    btExit->setText(main_.nizExit);
    btRefresh->setText(QStringLiteral("Osveži"));
    btSave->setText(QStringLiteral("Shrani"));
    nizDecrease = QStringLiteral("Preveri obstoj datoteke ! (PR107PAR-LogDirPath  ali v INITxxx.ORA : UTL_FILE_DIR=xxxxx ");
}

bool TfmOrviLog::event(QEvent* e) {
    // Without a window manager a window may never be activated; its showing counts then, in
    // turn after the reading of the log folder.
    if (e->type() == QEvent::Show && autoStart) steps().then([this] { FormActivate(); });
    return MaintenanceWindow::event(e);
}

// The flag is cleared before reading, so a Show and an activation arriving together read the log
// only once.
void TfmOrviLog::FormActivate() {
    if (!autoStart) return;
    autoStart = false;
    btRefreshClick();
    sgPrikaz->setFocus();
}

// The inputs are copied into the request when the button is pressed; a non-numeric duration gives
// 0 from toInt.
void TfmOrviLog::btRefreshClick() {
    // Cleared first, so readingEnded() stays false for the whole reading.
    readingEnded_ = false;
    const OrviLogRequest request{edYear->text(), edMonth->text(), cbKind->currentText(), edFilter->text(),
                                 edTraja->text().toInt()};
    // What the server returned: the entries after "END", nothing after "NOK".
    auto entries = std::make_shared<std::optional<QList<OrviLogEntry>>>();
    steps().add(
        [this, request, entries] { *entries = readOrviLog(quBeri, request); },
        [this, entries] {
            // An empty optional means the server answered NOK: the file-check message is shown and
            // the reading counts as failed.
            if (*entries) showEntries(**entries);
            else showMessage(nizDecrease);
            endReading(entries->has_value());
        },
        [this](const dbaccess::OracleError& error) {
            showError(error);
            endReading(false);
        });
}

void TfmOrviLog::endReading(bool succeeded) {
    readingEnded_ = true;
    readingSucceeded_ = succeeded;
    // Emitted after both flags are set, so a listener sees the final state.
    emit readingFinished();
    // Where nobody can read the window, the unattended run goes on without it.
    if (main_.runReport().answersAlone() && isModal()) close();
}

void TfmOrviLog::showEntries(const QList<OrviLogEntry>& entries) {
    aOpisi = entries;
    // Signals are blocked while rows are rebuilt, so sgPrikazClick runs once, explicitly, for row
    // 0.
    const QSignalBlocker block(sgPrikaz);
    sgPrikaz->clearContents();
    // At least one row stays, left blank when there are no entries.
    sgPrikaz->setRowCount(static_cast<int>(std::max<qsizetype>(entries.size(), 1)));
    for (int r = 0; r < entries.size(); ++r) {
        setCell(sgPrikaz, r, 0, entries[r].date);
        setCell(sgPrikaz, r, 1, entries[r].user);
        setCell(sgPrikaz, r, 2, entries[r].action);
    }
    sgPrikaz->setCurrentCell(0, 0);
    if (entries.isEmpty()) meOpis->clear();
    else sgPrikazClick();
}

void TfmOrviLog::sgPrikazClick() {
    const int row = sgPrikaz->currentRow();
    // The blank row and having no current row both give an empty detail.
    meOpis->setPlainText(row >= 0 && row < aOpisi.size() ? OrviLogParser::detailText(aOpisi[row]) : QString());
}

void TfmOrviLog::edTrajaExit() {
    bool number = false;
    // Only validity is checked; any text that is not an integer is reset to 0.
    edTraja->text().toInt(&number);
    if (!number) edTraja->setText(QStringLiteral("0"));
}

// Builds Memo1 from the titles and all entries and shows the last entry's detail before asking for
// a path; cancelling leaves Memo1 built but writes nothing.
void TfmOrviLog::btSaveClick() {
    Memo1 = OrviLogParser::savedLines(titles(), aOpisi);
    meOpis->setPlainText(aOpisi.isEmpty() ? QString() : OrviLogParser::detailText(aOpisi.last()));
    platform::FileDialogRequest dlgSave;
    dlgSave.filter = QStringLiteral("*.txt|*.txt");
    dlgSave.defaultExtension = QStringLiteral("txt");
    suppressActivation();
    const QString path = main_.dialogs().saveFile(dlgSave);
    if (path.isEmpty()) return;
    // The chosen path is turned into a local one for writing, while the error message names the
    // path as chosen.
    const QString local = platform::WindowsPath::fromEnvironment().toLocal(path);
    const QString text = Memo1.join(u'\n');
    // encodingToHold is given the whole joined text together with Windows-1250 to pick the
    // encoding the file is written in.
    if (!platform::TextFile::write(local, Memo1, platform::TextFile::encodingToHold(text, platform::TextEncoding::Windows1250)))
        showMessage(QStringLiteral("Cannot create file \"%1\".").arg(path));
}

void TfmOrviLog::btExitClick() { close(); }

} // namespace maintenance

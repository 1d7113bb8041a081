// The table browser's D A T A page on a large table: the first rows, scrolling to the end and a
// server-side filter, each beside reading the same rows through the access layer.
#include "access/LocalTimeZone.h"
#include "BenchSupport.h"
#include "BigTable.h"

#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "platform/ScriptedDialogs.h"
#include "sqltools/TfmTableStru.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// The table that the setup and every window use, under owner PLOM.
const QString kTable = QStringLiteral("ROWS6");

// Six columns: key, two texts, number, date, status.
void makeTable(dbaccess::Session& session, int rows) {
    const auto run = [&session](const QString& sql) {
        dbaccess::Query q(session);
        q.setSqlText(sql);
        q.execute();
    };
    run(QStringLiteral("create table %1 (id number(10) primary key, naziv varchar2(40), opis varchar2(60), "
                       "kolicina number(10), datum date, status varchar2(1))")
            .arg(kTable));
    // counted.id and counted.from are pasted into the INSERT below as the id expression and the
    // source it is drawn from.
    const bench::CountedRows counted = bench::countedRows(session, rows);
    // For id 10 the row gets naziv 'naziv 79190', status 'A' and datum the base date plus 10 days;
    // only ids divisible by 10 get 'A', so the filter keeps one row in ten.
    run(QStringLiteral("insert into %3 select %1, 'naziv ' || mod(%1 * 7919, 100003), 'opis ' || %1, mod(%1, 100), "
                       "to_date('01.01.2020', 'DD.MM.YYYY') + mod(%1, 1000), decode(mod(%1, 10), 0, 'A', 'B') from %2")
            .arg(counted.id, counted.from, kTable));
    session.commit();
}

double readAll(dbaccess::Session& session, const QString& sql, qint64* count = nullptr) {
    QElapsedTimer timer;
    timer.start();
    dbaccess::Query query(session);
    query.setSqlText(sql);
    qint64 rows = 0;
    for (query.execute(); !query.eof(); query.next()) {
        // Six fields per row, the table's column count, so every value is fetched.
        for (int i = 0; i < 6; ++i)
            (void)query.field(i).value();
        ++rows;
    }
    if (count)
        *count = rows;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Times the execute and one value of the first row, not the rest of the rows.
double firstRow(dbaccess::Session& session, const QString& sql) {
    QElapsedTimer timer;
    timer.start();
    dbaccess::Query query(session);
    query.setSqlText(sql);
    query.execute();
    (void)query.field(0).value();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Waits, serving events as the program's loop would, until the window's work has ended.
void waitIdle(sqltools::TfmTableStru& window) {
    // Returns at once when the window is already idle; otherwise it serves events in a local loop
    // until idle is emitted.
    if (window.isIdle())
        return;
    QEventLoop loop;
    QObject::connect(&window, &sqltools::TfmTableStru::idle, &loop, &QEventLoop::quit);
    loop.exec();
}

void measure(workspace::Workspace& main, int rows) {
    dbaccess::Session& session = main.osOracle;
    const QString all = QStringLiteral("select * from PLOM.%1").arg(kTable);
    qint64 counted = 0;
    // The full read is the baseline that the open and scroll times are divided by.
    const double full = readAll(session, all, &counted);

    auto window = std::make_unique<sqltools::TfmTableStru>(main);
    // Waits out the new window's own start-up work, so it is not counted in the open time.
    waitIdle(*window);
    window->currOwner = QStringLiteral("PLOM");
    window->currTableName = kTable;
    // Resident memory is read just before buildDataQuery and again once the window is idle, so the
    // growth covers opening the data page.
    const long before = bench::residentKb();
    QElapsedTimer timer;
    timer.start();
    window->buildDataQuery();
    waitIdle(*window);
    const double open = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const long growth = bench::residentKb() - before;
    auto* model = window->dbgData->dataModel();
    const int shown = model->rowCount();

    timer.restart();
    // Fetching until canFetchMore is false pulls every remaining row into the model, as scrolling
    // to the end does.
    while (model->canFetchMore({}))
        model->fetchMore({});
    // The open time is added, so the scroll time counts from the start of the query like the full
    // read.
    const double scroll = open + static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int scrolled = model->rowCount();

    // The filter on a window of its own, as a user opens the table and types it.
    auto filtering = std::make_unique<sqltools::TfmTableStru>(main);
    waitIdle(*filtering);
    filtering->currOwner = QStringLiteral("PLOM");
    filtering->currTableName = kTable;
    filtering->buildDataQuery();
    waitIdle(*filtering);
    filtering->edFilter->setText(QStringLiteral("WHERE STATUS='A' ORDER BY NAZIV"));
    timer.restart();
    filtering->btWhereClick();
    waitIdle(*filtering);
    const double filtered = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // The direct side runs the window's own query text, so both sides execute the same filtered
    // SQL.
    const double direct = firstRow(session, filtering->quData.sqlText());

    std::printf("%d rows (%lld read by the access layer in %.1f ms)\n", rows, static_cast<long long>(counted), full);
    std::printf("  open:   %d rows in the model after %.2f ms = %.3f%% of the full read (aim < 1%%), "
                "memory growth %ld kB (aim < 2048)\n",
                shown, open, 100.0 * open / full, growth);
    std::printf("  scroll: %d rows after %.1f ms = %.2fx the full read (aim < 1.5x)\n", scrolled, scroll,
                scroll / full);
    std::printf("  filter: first rows after %.1f ms, access layer's first row %.1f ms = %.2fx (aim < 1.2x)\n",
                filtered, direct, filtered / direct);
}

} // namespace

int main(int argc, char** argv) {
    dbaccess::nameLocalTimeZone();   // dates convert as in the program
    // Must be set before QApplication is built for Qt to pick the offscreen platform, so the
    // windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each size gets a fresh directory, environment, dialogs, workspace and database, all
    // destroyed at the end of its pass in reverse order of declaration.
    for (const int rows : {bench::rowCount(1000000, 1000), bench::rowCount(100000, 100)}) {
        QTemporaryDir dir;
        dbaccess::Environment environment;
        platform::ScriptedDialogs dialogs(
            [](const QString& failure) { std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(failure)); });
        workspace::Workspace main(environment, dialogs);
        main.osOracle.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"),
                            QStringLiteral("embedded:") + dir.filePath(QStringLiteral("browser.kdb")));
        main.connUser = QStringLiteral("PLOM");
        main.ORACLEVersion = QStringLiteral("19");
        makeTable(main.osOracle, rows);
        measure(main, rows);
    }
    return 0;
}

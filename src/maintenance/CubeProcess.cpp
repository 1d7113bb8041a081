/*
 * Turns a cube fill's process record into what the panel shows, and reads that record.
 * readLastCubeProcess runs `last` for the newest process id, binds it to `log` as ID and copies
 * the record's fields. cubeProcessView maps the status codes to the status text and the running
 * and finished flags. cubeProcessLeftRunning decides from the id, the status and the count of
 * running fill jobs whether a record was left marked as running.
 */
#include "maintenance/CubeProcess.h"

#include "access/Query.h"

namespace maintenance {

CubeProcessView cubeProcessView(const QString& status, const QString& partly, const QString& stopAsked) {
    CubeProcessView view;
    if (status == QLatin1String("I")) {
        view.statusText = QStringLiteral("V IZVAJANJU");
        view.running = true;
        // Stops here, without the partly-done prefix. The stop button stays hidden once a stop has
        // been asked for ("D").
        view.stopButton = stopAsked != QLatin1String("D");
        return view;
    }
    // e.g. status "N" with partly "P" gives "DELNO IZVEDENO Z NAPAKAMI". "U" and "P" set no text
    // but still count as finished. Any other status leaves every field at its default.
    const QString prefix = partly == QLatin1String("P") || partly == QLatin1String("U") ? QStringLiteral("DELNO ") : QString();
    if (status == QLatin1String("O")) view.statusText = prefix + QStringLiteral("IZVEDENO");
    else if (status == QLatin1String("N")) view.statusText = prefix + QStringLiteral("IZVEDENO Z NAPAKAMI");
    view.finished = status == QLatin1String("U") || status == QLatin1String("P") || status == QLatin1String("O") ||
                    status == QLatin1String("N");
    return view;
}

bool cubeProcessLeftRunning(const QString& processId, const QString& status, qint64 runningFillJobs) {
    bool number = false;
    processId.toLongLong(&number);
    // The id must parse as a whole number, so an empty id never counts as left running.
    return runningFillJobs == 0 && number && status == QLatin1String("I");
}

CubeProcessRow readLastCubeProcess(dbaccess::Query& last, dbaccess::Query& log) {
    CubeProcessRow row;
    last.execute();
    // Without a row, 0 is bound as the ID anyway, and `log` is still run with it.
    row.last = last.eof() ? 0 : last.field(QStringLiteral("PROCES_ID")).asInteger();
    last.close();
    log.setVariable(QStringLiteral("ID"), row.last);
    log.execute();
    if (!log.eof()) {
        row.found = true;
        row.id = log.field(QStringLiteral("PROCES_ID")).asString();
        row.status = log.field(QStringLiteral("STATUS")).asString();
        row.partly = log.field(QStringLiteral("DELNOIZVEDENO")).asString();
        row.step = log.field(QStringLiteral("TRENUTNOSTANJEPROCESA")).asString();
        row.stopAsked = log.field(QStringLiteral("USTAVIPROCES")).asString();
    }
    log.close();
    return row;
}

} // namespace maintenance

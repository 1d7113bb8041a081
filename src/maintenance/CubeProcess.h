// How the cube panel reads the last fill's process record: its status text, what it shows while
// the fill runs, and when automatic refresh starts or stops.
#pragma once

#include <QString>

namespace dbaccess {
class Query;
}

namespace maintenance {

// The last fill's process record as the panel shows it.
struct CubeProcessRow {
    qint64 last = 0;   // the last process id; 0 when none is recorded
    bool found = false;
    QString id, status, partly, step, stopAsked;
};

// Reads the last process id (`last`) and then that process's record (`log`, its variable ID).
CubeProcessRow readLastCubeProcess(dbaccess::Query& last, dbaccess::Query& log);

struct CubeProcessView {
    QString statusText;        // edStatus
    bool running = false;      // edAkcija and edStevec show, automatic refresh is ticked
    bool stopButton = false;   // btUstaviProces shows
    bool finished = false;     // automatic refresh is unticked
};

// `status` "I" running, "O" done, "N" done with errors, "U" and "P" further end states;
// `partly` "P" or "U" marks a partly done fill; `stopAsked` "D" when a stop was asked for.
CubeProcessView cubeProcessView(const QString& status, const QString& partly, const QString& stopAsked);

// Opening the panel: a last process still recorded as running while no fill job runs died with
// its job, and its record is closed.
bool cubeProcessLeftRunning(const QString& processId, const QString& status, qint64 runningFillJobs);

} // namespace maintenance

#include "maintenance/CubeProcess.h"

namespace maintenance {

CubeProcessView cubeProcessView(const QString& status, const QString& partly, const QString& stopAsked) {
    CubeProcessView view;
    if (status == QLatin1String("I")) {
        view.statusText = QStringLiteral("V IZVAJANJU");
        view.running = true;
        view.stopButton = stopAsked != QLatin1String("D");
        return view;
    }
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
    return runningFillJobs == 0 && number && status == QLatin1String("I");
}

} // namespace maintenance

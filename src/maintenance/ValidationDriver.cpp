// The CHECK_TABLES command of an unattended run: the validation window analyses an owner's tables and runs on.
#include "maintenance/ValidationDriver.h"

#include "maintenance/TfmValiStru.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace maintenance {

namespace {

bool given(const QString& value) {
    return !value.isEmpty() && value.toUpper() != QStringLiteral("NULL");
}

QString commandLine(const workspace::DrivenCommand& command) {
    return QStringList{command.word, command.value1, command.value2, command.value3}.join(u' ').trimmed();
}

// Where nobody reads the window, the report says what it found.
void reportFindings(workspace::Workspace& main, TfmValiStru& window, const QString& line) {
    platform::ReportingDialogs& report = main.runReport();
    const QString previous = report.commandLine();
    report.setCommandLine(line);
    for (const QString& failure : window.meNapake->toPlainText().split(u'\n', Qt::SkipEmptyParts))
        report.report(failure);
    if (window.invalidRowCount() > 0) {
        const ui::DataSetModel* rows = window.dbgTables->dataModel();
        for (int row = 0; row < window.invalidRowCount(); ++row)
            report.report(QStringLiteral("%1.%2: invalid row %3")
                              .arg(rows->field(row, QStringLiteral("OWNER_NAME")).asString(),
                                   rows->field(row, QStringLiteral("TABLE_NAME")).asString(),
                                   rows->field(row, QStringLiteral("HEAD_ROWID")).asString()));
    }
    report.setCommandLine(previous);
}

} // namespace

workspace::DrivenResult ValidationDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    QPointer<TfmValiStru> window = new TfmValiStru(main);
    window->pAuto = true;
    if (given(command.value1))
        window->edUser->setText(command.value1);
    if (given(command.value2))
        window->edTabFilter->setText(command.value2);
    window->cbCascade->setChecked(command.value3 == QStringLiteral("CASCADE"));

    // The run hears of the end once: from the analysis, or from the window going before it.
    const auto report = workspace::endedOnce(command);
    const QString line = commandLine(command);
    QObject::connect(window, &TfmValiStru::analysisEnded, window, [&main, window, report, line](bool found) {
        if (!found) {
            report(workspace::DrivenResult::Done);
            return;
        }
        // What was found stays on screen; where nobody can see it, the report takes it and the
        // window closes after its command, as every window that would wait for the user.
        if (main.runReport().answersAlone()) {
            reportFindings(main, *window, line);
            QTimer::singleShot(0, window, [window] { window->close(); });
            report(workspace::DrivenResult::Failed);
            return;
        }
        report(workspace::DrivenResult::KeepOpen);
    });
    QObject::connect(window, &QObject::destroyed, [report] { report(workspace::DrivenResult::Done); });

    // The list of the automatic run is read after the run has moved on: what it tells the user,
    // at once or when the list arrives, still belongs to this command line.
    const auto inCommand = [&main, line](const std::function<void()>& show) {
        platform::ReportingDialogs& report = main.runReport();
        const QString previous = report.commandLine();
        report.setCommandLine(line);
        show();
        report.setCommandLine(previous);
    };
    window->messageScope = inCommand;
    QObject::disconnect(window->tiStart, nullptr, window, nullptr);
    QObject::connect(window->tiStart, &QTimer::timeout, window, [window, inCommand] { inCommand([window] { window->tiStartTimer(); }); });
    window->tiStart->start();
    window->show();
    return workspace::DrivenResult::RunsOn;
}

} // namespace maintenance

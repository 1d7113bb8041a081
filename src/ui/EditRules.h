// Small rules the task windows share: names typed in upper case, and the refusal to close while work runs.
#pragma once

#include <QString>

class QLineEdit;

namespace workspace {
class Workspace;
}

namespace ui {

// The edit keeps what is typed in upper case, as the dictionary holds the names.
void forceUpperCase(QLineEdit* edit);

// Tells the user why the window refuses to close while its work runs, in the program's language.
void refuseWhileBusy(workspace::Workspace& main, const QString& english, const QString& slovenian);

} // namespace ui

// How windows that do not link the PL/SQL editor open a file in a new one and learn when its compile has ended and when it closed.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace workspace {

// Lives as long as the editor it stands for (it goes with the editor's window), so that a
// connection to it ends when the editor goes; a window that closes first simply takes its
// connections along.
class OpenedEditor : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // The compile started at opening has ended, whatever its outcome, or did not start at all.
    void compileEnded();
    // The editor is closing; the user is done with it.
    void closed();
};

// A new editor with `path` as its caption and the file loaded into it (a missing file is
// reported by the editor); with `compile`, it compiles at once and closes itself after an
// error-free compile. The program installs it at start-up; unset, no editor can be opened.
using OpenPlSqlEditor = std::function<OpenedEditor*(const QString& path, bool compile)>;

} // namespace workspace

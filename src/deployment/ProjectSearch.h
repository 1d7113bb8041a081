// The project window's search: every file of the list that holds a text is offered for editing, one at a time.
#pragma once

#include "platform/DialogTypes.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace workspace {
class Workspace;
}

namespace deployment {

// After Yes the file opens in a PL/SQL editor and the search goes on when that editor closes;
// nothing waits in a loop meanwhile. No goes on at once, Cancel ends the search.
class ProjectSearch : public QObject {
    Q_OBJECT

public:
    struct Item {
        QString file;   // Windows path
        QString name;
    };
    // Asks whether to edit the file of `name`: Yes, No or Cancel.
    using Ask = std::function<platform::DialogResult(const QString& name)>;

    explicit ProjectSearch(workspace::Workspace& main, QObject* parent = nullptr);

    // An empty text finds nothing.
    void start(std::vector<Item> items, const QString& text, Ask ask);
    bool isRunning() const { return running_; }
    // Ends the search; the editor it waits for is left to the user and heard no more.
    void stop();

    // The file that could not be read and ended the search.
    const std::optional<QString>& unreadable() const { return unreadable_; }

signals:
    // True while the search waits for an editor to close.
    void waitingForEditor(bool waiting);
    void ended();

private:
    void searchFrom(std::size_t item);
    void editorClosed(quint64 wait);
    void finish();

    workspace::Workspace& main_;
    bool running_ = false;
    std::vector<Item> items_;
    QString text_;
    Ask ask_;
    std::size_t next_ = 0;
    bool waiting_ = false;
    quint64 wait_ = 0;
    std::optional<QString> unreadable_;
};

} // namespace deployment

// The search's steps: read each file, ask about a match, open the editor and go on when it closes.
#include "deployment/ProjectSearch.h"

#include "deployment/ProjectAliases.h"
#include "platform/TextFile.h"
#include "workspace/Workspace.h"

#include <QTimer>

namespace deployment {

ProjectSearch::ProjectSearch(workspace::Workspace& main, QObject* parent) : QObject(parent), main_(main) {}

void ProjectSearch::start(std::vector<Item> items, const QString& text, Ask ask) {
    if (running_)
        return;
    running_ = true;
    items_ = std::move(items);
    text_ = text;
    ask_ = std::move(ask);
    unreadable_.reset();
    waiting_ = false;
    searchFrom(0);
}

void ProjectSearch::stop() {
    if (!running_)
        return;
    running_ = false;
    if (waiting_) {
        waiting_ = false;
        emit waitingForEditor(false);
    }
}

void ProjectSearch::searchFrom(std::size_t item) {
    if (!running_)
        return;
    for (next_ = item; next_ < items_.size() && !text_.isEmpty(); ++next_) {
        const Item& current = items_[next_];
        const std::optional<platform::TextFile::Content> content =
            platform::TextFile::read(ProjectAliases::localPath(current.file));
        if (!content) {
            unreadable_ = current.file;
            break;
        }
        if (!content->lines.join(u'\n').toUpper().contains(text_))
            continue;
        const platform::DialogResult answer = ask_(current.name);
        if (!running_)
            return;   // the window went while the question was open
        if (answer == platform::DialogResult::Yes) {
            workspace::OpenedEditor* editor = main_.openPlSqlEditor ? main_.openPlSqlEditor(current.file, false) : nullptr;
            if (!editor)
                continue;
            waiting_ = true;
            const quint64 wait = ++wait_;
            connect(editor, &workspace::OpenedEditor::closed, this, [this, wait] { editorClosed(wait); });
            connect(editor, &QObject::destroyed, this, [this, wait] { editorClosed(wait); });
            emit waitingForEditor(true);
            return;
        }
        if (answer != platform::DialogResult::No)
            break;
    }
    finish();
}

void ProjectSearch::editorClosed(quint64 wait) {
    if (!running_ || !waiting_ || wait != wait_)
        return;
    waiting_ = false;
    emit waitingForEditor(false);
    // Out of the editor's close first, then on with the next file.
    QTimer::singleShot(0, this, [this] { searchFrom(next_ + 1); });
}

void ProjectSearch::finish() {
    running_ = false;
    emit ended();
}

} // namespace deployment

// Locked, end-aware reading of a back-end cursor.
#include "access/ResultCursor.h"

#include "access/Session.h"

namespace dbaccess {

ResultCursor::ResultCursor(Session& session, std::shared_ptr<CursorBackend> cursor)
    : session_(session), cursor_(std::move(cursor)) {}

bool ResultCursor::fetch(QVariantList& row) {
    if (exhausted_)
        return false;
    std::lock_guard lock(session_.callMutex());
    if (!cursor_->fetch(row)) {
        exhausted_ = true;
        return false;
    }
    return true;
}

} // namespace dbaccess

// Locked, end-aware reading of a back-end cursor.
#include "access/ResultCursor.h"

#include "access/Session.h"

namespace dbaccess {

ResultCursor::ResultCursor(Session& session, std::shared_ptr<CursorBackend> cursor)
    : session_(session), cursor_(std::move(cursor)) {}

bool ResultCursor::fetch(QVariantList& row) {
    if (exhausted_)
        return false;
    // Most rows of a batch are already here: only a trip to the server takes the lock.
    if (cursor_->fetchBuffered(row))
        return true;
    std::lock_guard lock(session_.callMutex());
    if (!cursor_->fetch(row)) {
        exhausted_ = true;
        return false;
    }
    return true;
}

std::size_t ResultCursor::fetchRows(std::vector<QVariant>& values, std::size_t maxRows) {
    if (exhausted_ || maxRows == 0)
        return 0;
    std::size_t count = cursor_->fetchBufferedRows(values, maxRows);
    if (count == maxRows)
        return count;
    std::lock_guard lock(session_.callMutex());
    while (count < maxRows) {
        const std::size_t more = cursor_->fetchRows(values, maxRows - count);
        if (more == 0) {
            exhausted_ = true;
            break;
        }
        count += more;
    }
    return count;
}

} // namespace dbaccess

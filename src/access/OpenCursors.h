// The cursors a session handed out, so that logoff can close those still held before the session goes.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace dbaccess {

// `Cursor` has invalidate(), after which a fetch fails with ORA-01012 instead of reaching a
// session that is gone.
template <class Cursor>
class OpenCursors {
public:
    void add(const std::shared_ptr<Cursor>& cursor) {
        cursors_.erase(std::remove_if(cursors_.begin(), cursors_.end(),
                                      [](const std::weak_ptr<Cursor>& w) { return w.expired(); }),
                       cursors_.end());
        cursors_.push_back(cursor);
    }

    void closeAll() {
        for (const auto& weak : cursors_)
            if (auto cursor = weak.lock())
                cursor->invalidate();
        cursors_.clear();
    }

private:
    std::vector<std::weak_ptr<Cursor>> cursors_;
};

} // namespace dbaccess

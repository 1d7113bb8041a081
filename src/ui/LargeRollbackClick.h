// A window's click on the large rollback segment's switch: the statements wait for the session on the window's queue, the boxes and the tick follow on the window thread.
#pragma once

#include <functional>

namespace workspace {
class Workspace;
}

namespace ui {

class SessionQueue;

// Asks whether to wait when another window's work holds the main session, then switches the
// segment on `queue`'s worker; `then` runs on the window thread once the tick shows the outcome,
// or at once when the click is given up or another window's switch is still on its way.
void switchLargeRollbackSegment(SessionQueue& queue, workspace::Workspace& main, std::function<void()> then);

// The switch itself, for a caller that has already been let through to the session: queued on
// `queue`'s worker, `then` once the tick shows the outcome (also when the work could not run).
void postLargeRollbackSwitch(SessionQueue& queue, workspace::Workspace& main, std::function<void()> then);

} // namespace ui

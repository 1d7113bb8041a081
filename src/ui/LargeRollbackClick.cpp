// A window's click on the large rollback segment's switch: the statements wait for the session on the window's queue, the boxes and the tick follow on the window thread.
#include "ui/LargeRollbackClick.h"

#include "ui/SessionQueue.h"
#include "workspace/LargeRollbackSwitch.h"
#include "workspace/Workspace.h"

#include <memory>

namespace ui {

namespace {
// Frees the switch for the next click when the outcome has been taken, or when the window that
// queued it closed first and its pieces were dropped.
struct SwitchUnderWay {
    explicit SwitchUnderWay(workspace::Workspace& main) : main(main) { main.largeRBSwitching = true; }
    ~SwitchUnderWay() { main.largeRBSwitching = false; }
    workspace::Workspace& main;
};
}

void switchLargeRollbackSegment(SessionQueue& queue, workspace::Workspace& main, std::function<void()> then) {
    // The target state is read from the tick when the click is made: a second click before the
    // first one's outcome would aim at the same state.
    if (main.largeRBSwitching || !queue.admitClick(main.osOracle)) {
        if (then)
            then();
        return;
    }
    postLargeRollbackSwitch(queue, main, std::move(then));
}

void postLargeRollbackSwitch(SessionQueue& queue, workspace::Workspace& main, std::function<void()> then) {
    auto underWay = std::make_shared<SwitchUnderWay>(main);
    auto outcome = std::make_shared<workspace::LargeRollbackSwitch::Outcome>();
    const QString state = main.largeRBTargetState();
    const auto take = [&main, underWay, outcome, state, then] {
        main.takeLargeRBSwitch(state, *outcome);
        main.largeRBSwitching = false;
        if (then)
            then();
    };
    queue.post(
        main.osOracle,
        [&session = main.osOracle, outcome, segment = main.currLargeRBName, state] {
            *outcome = workspace::LargeRollbackSwitch::run(session, segment, state);
        },
        take, [take](const dbaccess::OracleError&) { take(); });
}

} // namespace ui

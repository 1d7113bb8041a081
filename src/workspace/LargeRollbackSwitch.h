// The large rollback segment's switch on a session, apart from the boxes and the tick, so that a window can run it on a worker.
#pragma once

#include "access/OracleError.h"

#include <QString>

#include <optional>

namespace dbaccess {
class Session;
}

namespace workspace {

class LargeRollbackSwitch {
public:
    struct Outcome {
        // The application allowed the switch (or could not say), and so it was tried.
        bool tried = false;
        // Why the server refused it.
        std::optional<dbaccess::OracleError> error;
    };
    // Asks the application whether the switch is allowed, then switches `segment` to `state`
    // ("ONLINE" or "OFFLINE") on `session`. Never throws: the refusal comes back in the outcome.
    static Outcome run(dbaccess::Session& session, const QString& segment, const QString& state);
};

} // namespace workspace

// Runs the server code statements on SYS's session and names the one that fails.
#include "engine/seed/servercode/ServerCode.h"

#include "engine/OraError.h"
#include "engine/Session.h"

namespace engine::seed {

namespace {

// Executes the statements in list order and stops at the first failure, rethrowing its OraError
// with the same code and offset.
void run(Session& session, const char* schemas, const std::vector<std::string>& statements) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
        BindSet binds;
        try {
            session.execute(statements[i], binds);
        } catch (const OraError& e) {
            // The first line names the unit. Statement 3 of the lock list fails as '(server code
            // PLOM lock server, statement 3: CREATE OR REPLACE PACKAGE BODY PLOM.pckSemaphorServer
            // IS)'.
            std::string head = statements[i].substr(0, statements[i].find('\n'));
            throw OraError(e.code(),
                           e.message() + " (server code " + schemas + ", statement " + std::to_string(i + 1) + ": " +
                               head + ")",
                           e.offset());
        }
    }
}

} // namespace

// The lists run in this order, and a throw from any of them leaves the lists after it unrun.
void seedServerCode(Session& sys) {
    run(sys, "ORVI_UTIL", toolServerCode());
    run(sys, "ORVI_UTIL", structureServerCode());
    run(sys, "PLOM", applicationServerCode());
    run(sys, "PLOM lock server", lockServerCode());
    run(sys, "PLOM audit server", auditServerCode());
    run(sys, "job panels", jobPanelServerCode());
}

} // namespace engine::seed

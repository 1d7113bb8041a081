// Runs the schema seed statements one by one and names the one that fails.
#include "engine/seed/Seed.h"

#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/seed/SeedScripts.h"

namespace engine::seed {

namespace {

void run(Session& session, const std::string& script, const std::vector<std::string>& statements) {
    for (size_t i = 0; i < statements.size(); ++i) {
        BindSet binds;
        try {
            session.execute(statements[i], binds);
        } catch (const OraError& e) {
            std::string head = statements[i].substr(0, statements[i].find('\n'));
            throw OraError(e.code(), e.message() + " (seed " + script + ", statement " + std::to_string(i + 1) + ": " +
                                         head + ")",
                           e.offset());
        }
    }
    session.commit();
}

} // namespace

void seedSchemas(Session& sys) {
    run(sys, "ORVI_UTIL", toolSchemaStatements());
    run(sys, "PLOM", applicationSchemaStatements());
    run(sys, "ORVI_AUDIT", auditSchemaStatements());
    run(sys, "KOCKA", kockaSchemaStatements());
    run(sys, "IZAS2", installationSchemaStatements());
    run(sys, "SYS", suppliedTypeStatements());
}

} // namespace engine::seed

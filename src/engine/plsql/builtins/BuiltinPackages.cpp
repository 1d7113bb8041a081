// Lists every built-in package, so that adding one is a line here.
#include "engine/plsql/builtins/BuiltinPackages.h"

#include "engine/plsql/builtins/DbmsDbVersion.h"
#include "engine/plsql/builtins/DbmsCrypto.h"
#include "engine/plsql/builtins/DbmsErrlog.h"
#include "engine/plsql/builtins/DbmsJob.h"
#include "engine/plsql/builtins/DbmsRandom.h"
#include "engine/plsql/builtins/DbmsLob.h"
#include "engine/plsql/builtins/DbmsLock.h"
#include "engine/plsql/builtins/DbmsOutput.h"
#include "engine/plsql/builtins/DbmsPipe.h"
#include "engine/plsql/builtins/DbmsPreprocessor.h"
#include "engine/plsql/builtins/DbmsScheduler.h"
#include "engine/plsql/builtins/DbmsSession.h"
#include "engine/plsql/builtins/DbmsRepair.h"
#include "engine/plsql/builtins/DbmsSql.h"
#include "engine/plsql/builtins/DbmsAssert.h"
#include "engine/plsql/builtins/DbmsStats.h"
#include "engine/plsql/builtins/DbmsUtility.h"
#include "engine/plsql/builtins/Unimplemented.h"
#include "engine/plsql/builtins/UtlFile.h"
#include "engine/plsql/builtins/UtlLms.h"
#include "engine/plsql/builtins/UtlRaw.h"
#include "engine/plsql/builtins/WebToolkit.h"

namespace engine::plsql {

// The caller owns the returned packages, and each call builds a new set. Adding a package takes
// its header included above and one push_back here.
std::vector<std::unique_ptr<BuiltinPackage>> makeBuiltinPackages() {
    std::vector<std::unique_ptr<BuiltinPackage>> packages;
    packages.push_back(std::make_unique<DbmsOutput>());
    packages.push_back(std::make_unique<DbmsSql>());
    packages.push_back(std::make_unique<DbmsLock>());
    packages.push_back(std::make_unique<DbmsLob>());
    packages.push_back(std::make_unique<DbmsUtility>());
    packages.push_back(std::make_unique<DbmsStats>());
    packages.push_back(std::make_unique<DbmsAssert>());
    packages.push_back(std::make_unique<DbmsRepair>());
    packages.push_back(std::make_unique<DbmsErrlog>());
    // UTL_CALL_STACK has no class of its own. It is an UnimplementedPackage given its name twice,
    // an empty first list, and its thirteen member names in the second list.
    packages.push_back(std::make_unique<UnimplementedPackage>(
        "UTL_CALL_STACK", "UTL_CALL_STACK", std::vector<std::string>{},
        std::vector<std::string>{"DYNAMIC_DEPTH", "SUBPROGRAM", "CONCATENATE_SUBPROGRAM", "UNIT_LINE", "OWNER",
                                 "BACKTRACE_DEPTH", "BACKTRACE_LINE", "BACKTRACE_UNIT", "ERROR_DEPTH", "ERROR_NUMBER",
                                 "ERROR_MSG", "LEXICAL_DEPTH", "CURRENT_EDITION"}));
    // DBMS_PIPE, DBMS_JOB and DBMS_SCHEDULER each get one instance, like the other packages in
    // this list.
    packages.push_back(std::make_unique<DbmsPipe>());
    packages.push_back(std::make_unique<DbmsJob>());
    packages.push_back(std::make_unique<DbmsScheduler>());
    packages.push_back(std::make_unique<UtlFile>());
    packages.push_back(std::make_unique<DbmsDbVersion>());
    packages.push_back(std::make_unique<DbmsPreprocessor>());
    packages.push_back(std::make_unique<UtlRaw>());
    packages.push_back(std::make_unique<DbmsCrypto>());
    packages.push_back(std::make_unique<DbmsRandom>());
    packages.push_back(std::make_unique<DbmsSession>());
    packages.push_back(std::make_unique<UtlLms>());
    // The last three entries are Owa, OwaUtil and Htp. With these the list holds twenty-four
    // packages in all.
    packages.push_back(std::make_unique<Owa>());
    packages.push_back(std::make_unique<OwaUtil>());
    packages.push_back(std::make_unique<Htp>());
    return packages;
}

} // namespace engine::plsql

// Lists every built-in package, so that adding one is a line here.
#include "engine/plsql/builtins/BuiltinPackages.h"

#include "engine/plsql/builtins/DbmsJob.h"
#include "engine/plsql/builtins/DbmsLock.h"
#include "engine/plsql/builtins/DbmsOutput.h"
#include "engine/plsql/builtins/DbmsPipe.h"
#include "engine/plsql/builtins/DbmsScheduler.h"
#include "engine/plsql/builtins/DbmsSql.h"
#include "engine/plsql/builtins/DbmsUtility.h"

namespace engine::plsql {

std::vector<std::unique_ptr<BuiltinPackage>> makeBuiltinPackages() {
    std::vector<std::unique_ptr<BuiltinPackage>> packages;
    packages.push_back(std::make_unique<DbmsOutput>());
    packages.push_back(std::make_unique<DbmsSql>());
    packages.push_back(std::make_unique<DbmsLock>());
    packages.push_back(std::make_unique<DbmsUtility>());
    packages.push_back(std::make_unique<DbmsPipe>());
    packages.push_back(std::make_unique<DbmsJob>());
    packages.push_back(std::make_unique<DbmsScheduler>());
    return packages;
}

} // namespace engine::plsql

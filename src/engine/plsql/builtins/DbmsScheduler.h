// DBMS_SCHEDULER: named jobs with states, run by the job runner or on demand.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsScheduler final : public BuiltinPackage {
public:
    DbmsScheduler();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;

    // LOGGING_LEVEL values, as the constants of the package give them.
    static constexpr std::int64_t kLoggingOff = 32;
    static constexpr std::int64_t kLoggingRuns = 64;
    static constexpr std::int64_t kLoggingFailedRuns = 128;
    static constexpr std::int64_t kLoggingFull = 256;

private:
    std::string name_ = "DBMS_SCHEDULER";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql

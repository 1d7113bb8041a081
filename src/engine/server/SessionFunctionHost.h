// Answers the SQL functions' questions (USER, SYSDATE, NLS_DATE_FORMAT ...) for whichever
// session holds the statement lock at the moment.
#pragma once

#include "engine/builtins/FunctionHost.h"

namespace engine::server {

class DatabaseState;

class SessionFunctionHost : public builtins::FunctionHost {
public:
    explicit SessionFunctionHost(DatabaseState& db) : db_(db) {}
    std::string nlsDateFormat() override;
    double now() override;
    std::string user() override;
    std::int64_t uid() override;
    std::string userenv(const std::string& parameter) override;
    std::string applicationContext(const std::string& space, const std::string& attribute) override;
    builtins::NlsSettings nlsSettings() override;
    char decimalCharacter() override;
    bool breakRequested() override;

private:
    DatabaseState& db_;
};

} // namespace engine::server

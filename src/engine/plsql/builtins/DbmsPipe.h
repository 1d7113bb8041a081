// DBMS_PIPE: messages between the sessions of a database through named pipes.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

#include <memory>
#include <mutex>

namespace engine::plsql {

class PipeRegistry;

class DbmsPipe final : public BuiltinPackage {
public:
    DbmsPipe();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;

    // The database's pipes, made at the first use; what V$DB_PIPES shows comes from here.
    std::shared_ptr<PipeRegistry> registry(std::shared_ptr<void>& databaseSlot);

private:
    std::string name_ = "DBMS_PIPE";
    std::vector<BuiltinMember> members_;
    std::mutex slotMutex_;
};

} // namespace engine::plsql

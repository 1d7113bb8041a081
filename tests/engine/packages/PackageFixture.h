// Built-in package members called directly over a real session, as the interpreter calls them,
// for the tests that reach past what a block can do (another thread, a LONG beyond any variable).
#pragma once

#include "../EngineTestDatabase.h"
#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/plsql/BuiltinPackage.h"
#include "engine/plsql/builtins/BuiltinPackages.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// What the interpreter gives a built-in member, built directly over a session.
class DirectContext : public plsql::BuiltinContext {
public:
    explicit DirectContext(Session& session) : session_(session) {}
    ExecResult executeText(const std::string& text, BindSet& binds) override { return session_.execute(text, binds); }
    std::vector<ColumnDescription> describeText(const std::string& text, BindSet& binds) override {
        return session_.describe(text, binds);
    }
    plsql::OutputBuffer& output() override { return session_.state().output; }
    plsql::ConversionContext conversion() override {
        return {session_.state().nlsDateFormat, session_.state().db.now()};
    }
    void checkBreak() override {
        if (session_.state().breakRequested.load()) throw oraError(1013);
    }
    double now() override { return session_.state().db.now(); }
    std::shared_ptr<void>& sessionSlot(const std::string& package) override { return sessionSlots_[package]; }
    std::shared_ptr<void>& databaseSlot(const std::string& package) override { return databaseSlots_[package]; }

private:
    Session& session_;
    std::map<std::string, std::shared_ptr<void>> sessionSlots_;
    std::map<std::string, std::shared_ptr<void>> databaseSlots_;
};

class PackageFixture : public EngineTestDatabase {
protected:
    PackageFixture() : EngineTestDatabase("kalvendo-pkg-") {}

    void SetUp() override {
        EngineTestDatabase::SetUp();
        packages_ = plsql::makeBuiltinPackages();
    }

    void TearDown() override {
        context_.reset();
        session_.reset();
        EngineTestDatabase::TearDown();
    }

    // The session the test works in, and the context built-in members are called with over it.
    void useSession(const std::string& user, const std::string& password) {
        session_ = logon(user, password);
        context_ = std::make_unique<DirectContext>(*session_);
    }

    plsql::BuiltinPackage& package(const std::string& name) {
        for (auto& p : packages_)
            if (p->name() == name) return *p;
        throw std::runtime_error("no built-in package " + name);
    }

    // The overload of `member` whose parameter types start with `types` (all of them when empty).
    const plsql::BuiltinMember& member(const std::string& pkg, const std::string& name,
                                    const std::vector<OraType>& types = {}) {
        for (const auto& m : package(pkg).members()) {
            if (m.name != name) continue;
            bool match = types.size() <= m.params.size();
            for (std::size_t i = 0; match && i < types.size(); ++i) match = m.params[i].type == types[i];
            if (match) return m;
        }
        throw std::runtime_error("no member " + pkg + "." + name);
    }

    // Calls as the interpreter does: missing trailing arguments take their defaults.
    Value call(plsql::BuiltinContext& context, const std::string& pkg, const std::string& name,
               std::vector<Value>& args, const std::vector<OraType>& types = {}) {
        const auto& signature = member(pkg, name, types);
        for (std::size_t i = args.size(); i < signature.params.size(); ++i)
            args.push_back(signature.params[i].defaultValue.value_or(Value::null()));
        return package(pkg).call(signature, args, context);
    }

    Value call(plsql::BuiltinContext& context, const std::string& pkg, const std::string& name,
               std::vector<Value>&& args = {}, const std::vector<OraType>& types = {}) {
        std::vector<Value> own = std::move(args);
        return call(context, pkg, name, own, types);
    }

    std::vector<std::unique_ptr<plsql::BuiltinPackage>> packages_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<DirectContext> context_;
};

} // namespace engine::testing

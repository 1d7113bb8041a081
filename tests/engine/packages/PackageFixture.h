// A fresh seeded database per test and a way to call built-in package members over a real session.
#pragma once

#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/plsql/BuiltinPackage.h"
#include "engine/plsql/builtins/BuiltinPackages.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
    Session& session() override { return session_; }
    server::SessionState& sessionState() override { return session_.state(); }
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

class PackageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  (std::string("kalvendo-pkg-") + info->test_suite_name() + "-" + info->name() + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        server_ = std::make_unique<Server>();
        db_ = server_->open((folder_ / "db.kdb").string());
        packages_ = plsql::makeBuiltinPackages();
    }

    void TearDown() override {
        db_.reset();
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    plsql::BuiltinPackage& package(const std::string& name) {
        for (auto& p : packages_)
            if (p->name() == name) return *p;
        throw std::runtime_error("no built-in package " + name);
    }

    // The overload of `member` whose parameter types start with `types` (all of them when empty).
    const plsql::MemberSpec& member(const std::string& pkg, const std::string& name,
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
        const auto& spec = member(pkg, name, types);
        for (std::size_t i = args.size(); i < spec.params.size(); ++i)
            args.push_back(spec.params[i].defaultValue.value_or(Value::null()));
        return package(pkg).call(spec, args, context);
    }

    Value call(plsql::BuiltinContext& context, const std::string& pkg, const std::string& name,
               std::vector<Value>&& args = {}, const std::vector<OraType>& types = {}) {
        std::vector<Value> own = std::move(args);
        return call(context, pkg, name, own, types);
    }

    static long long exec(Session& s, const std::string& sql) {
        BindSet binds;
        return s.execute(sql, binds).rowsProcessed;
    }

    // Every row of a query, columns joined by '|', NULL as "".
    static std::vector<std::string> rows(Session& s, const std::string& sql) {
        BindSet binds;
        auto result = s.execute(sql, binds);
        std::vector<std::string> out;
        std::vector<Value> row;
        while (result.cursor->fetch(row)) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i) line += '|';
                const Value& v = row[i];
                if (v.isText()) line += v.asText();
                else if (v.isInteger()) line += std::to_string(v.asInteger());
                else if (v.isReal()) line += std::to_string(v.asReal());
            }
            out.push_back(line);
        }
        return out;
    }

    std::unique_ptr<Session> logon(const std::string& user, const std::string& password) {
        return db_->logon(user, password);
    }

    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    std::shared_ptr<Database> db_;
    std::vector<std::unique_ptr<plsql::BuiltinPackage>> packages_;
};

} // namespace engine::testing

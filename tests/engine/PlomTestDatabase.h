// A fresh seeded database with the application owner PLOM logged on, for tests that work in
// PLOM's session and open others only where they need them.
#pragma once

#include "EngineTestDatabase.h"

namespace engine::testing {

class PlomTestDatabase : public EngineTestDatabase {
protected:
    using EngineTestDatabase::EngineTestDatabase;

    void SetUp() override {
        EngineTestDatabase::SetUp();
        plom = logon("PLOM", "PLOM");
    }
    void TearDown() override {
        plom.reset();
        EngineTestDatabase::TearDown();
    }

    std::unique_ptr<Session> plom;
};

} // namespace engine::testing

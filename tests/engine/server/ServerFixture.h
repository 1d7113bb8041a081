// The server tests' fixture: the shared fresh database, with the test hooks at hand.
#pragma once

#include "../EngineTestDatabase.h"
#include "engine/TestHooks.h"

namespace engine::testing {

class ServerFixture : public EngineTestDatabase {
protected:
    ServerFixture() : EngineTestDatabase("kalvendo-srv-") {}
};

} // namespace engine::testing

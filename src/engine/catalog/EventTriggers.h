// The DDL and database event triggers that fire for a user's statements: those on the user's
// schema and those on the database, in the order they were created.
#pragma once

#include "engine/catalog/CatalogLookup.h"

#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

// TRIGGER$'s BASEOBJECT of a trigger on its owner's schema and of one on the database.
constexpr std::int64_t kSchemaTriggerBase = 0;
constexpr std::int64_t kDatabaseTriggerBase = -1;

std::vector<TriggerName> enabledEventTriggers(sqlite3* db, const std::string& user);

} // namespace engine::catalog

// What SQLite's planner is told about the shape of the dictionary's base tables.
#pragma once

struct sqlite3;

namespace engine::catalog {

// Without statistics SQLite guesses that every table is large, and joins the error rows of
// compiled units by scanning all of an owner's objects for each probe of a tool. The error
// rows get the figures of a usual dictionary instead (only units that failed to compile have
// any), so that a join reads them first. Figures only steer the choice of plan, never an answer.
// Idempotent; runs at open, with the statement lock held, before any statement is prepared.
void describeCatalogShape(sqlite3* db);

} // namespace engine::catalog

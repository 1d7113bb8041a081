// What SQLite's planner is told about the shape of the dictionary's base tables.
#pragma once

struct sqlite3;

namespace engine::catalog {

// Without statistics SQLite guesses that every table is large, and joins the error rows of
// compiled units by scanning all of an owner's objects for each probe of a tool. The few
// tables whose plans that guess spoils get the figures of a usual dictionary instead: many
// objects per owner, few error rows. Figures only steer the choice of plan, never an answer.
// Idempotent; runs at open, with the statement lock held, before any statement is prepared.
void describeCatalogShape(sqlite3* db);

} // namespace engine::catalog

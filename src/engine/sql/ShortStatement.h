// Whether a DML statement is short: it changes at most one row it names, so that it may run
// inside the group of other sessions' work without being interrupted.
#pragma once

#include "engine/sql/Bound.h"
#include "engine/sql/SchemaLookup.h"

namespace engine::sql {

// INSERT ... VALUES without subqueries or stored code; UPDATE or DELETE whose WHERE pins one row
// by an enabled primary or unique key, a unique index, or ROWID, without subqueries or stored
// code. A table with triggers (or, for DELETE, with foreign keys that cascade into others) makes
// no statement short: what they do is not bounded by one row.
bool isShortStatement(const bound::Dml& dml, const TableRules& rules);

} // namespace engine::sql

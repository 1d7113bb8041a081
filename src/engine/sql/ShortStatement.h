// Whether a DML statement is short: it changes at most one row it names, so that it may run
// inside the group of other sessions' work without being interrupted.
#pragma once

#include "engine/sql/Bound.h"
#include "engine/sql/SchemaLookup.h"

#include <cstdint>
#include <functional>

namespace engine::sql {

// INSERT ... VALUES without subqueries or stored code; INSERT ... SELECT from one stored table
// whose WHERE pins one of its rows (a row copied by key); UPDATE or DELETE whose WHERE pins one
// row by an enabled primary or unique key, a unique index, or ROWID, without subqueries or
// stored code. A table with triggers (or, for DELETE, with foreign keys that cascade into
// others) makes no statement short: what they do is not bounded by one row. `rulesOf` gives the
// keys of a table the statement reads.
// A query that returns at most one row of one stored table, picked by one of its keys.
bool readsOneKeyedRow(const bound::QueryPtr& query, const std::function<TableRules(std::int64_t)>& rulesOf);

bool isShortStatement(const bound::Dml& dml, const TableRules& rules,
                      const std::function<TableRules(std::int64_t)>& rulesOf);

} // namespace engine::sql

// The dictionary as the SQL compiler sees it: the catalog's object descriptions and lookup.
#pragma once

#include "engine/catalog/SchemaLookup.h"

namespace engine::sql {

using catalog::ColumnInfo;
using catalog::ObjectInfo;
using catalog::SchemaLookup;
using catalog::TableRules;

} // namespace engine::sql

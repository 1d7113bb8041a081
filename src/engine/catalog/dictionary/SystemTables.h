// Base tables of the catalog that clients read directly (SYS.OBJ$, SYS.ERROR$), with the
// Oracle columns under which they are registered.
#pragma once

#include <span>

namespace engine::catalog {

struct SystemTable {
    const char* name;      // the SQLite table is "SYS.<name>"
    const char* columns;   // as DictionaryView::columns, in the table's column order
};

std::span<const SystemTable> systemTables();

} // namespace engine::catalog

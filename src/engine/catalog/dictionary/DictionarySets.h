// The dictionary's views, one set per source file, in the order the installer creates them.
#pragma once

#include "engine/catalog/dictionary/DictionaryView.h"

namespace engine::catalog {

DictionarySet tableViews();        // TABLES, TAB_COMMENTS, VIEWS, MVIEWS, SYNONYMS, SEQUENCES
DictionarySet columnViews();       // TAB_COLUMNS, COL_COMMENTS
DictionarySet constraintViews();   // CONSTRAINTS, CONS_COLUMNS, INDEXES, IND_COLUMNS
DictionarySet codeViews();         // OBJECTS, SOURCE, ERRORS, TRIGGERS, ARGUMENTS, DEPENDENCIES
DictionarySet userViews();         // users, roles, privileges, database links
DictionarySet storageViews();      // tablespaces, data files, free space, segments
DictionarySet jobViews();          // DBMS_JOB and DBMS_SCHEDULER jobs
DictionarySet dynamicViews();      // V$ and GV$
DictionarySet referenceViews();    // reserved words, NLS, processes, SQL area, PL/SQL settings and sizes
DictionarySet typeViews();         // TYPES, COLL_TYPES, TYPE_ATTRS, TYPE_METHODS

} // namespace engine::catalog

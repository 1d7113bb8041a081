// The catalog's base tables that clients may read as SYS tables.
#include "engine/catalog/dictionary/SystemTables.h"

namespace engine::catalog {

namespace {

constexpr SystemTable kTables[] = {
    {"OBJ$", R"(OBJ# NUMBER NOT NULL, OWNER# NUMBER NOT NULL, NAME VARCHAR2(128) NOT NULL, TYPE# NUMBER NOT NULL,
                CTIME DATE, MTIME DATE, STIME DATE, STATUS NUMBER NOT NULL, SQLITE_NAME VARCHAR2(261))"},
    {"ERROR$", R"(OBJ# NUMBER NOT NULL, SEQUENCE# NUMBER NOT NULL, LINE NUMBER NOT NULL, POSITION# NUMBER NOT NULL,
                  TEXTLENGTH NUMBER, TEXT VARCHAR2(4000) NOT NULL, PROPERTY NUMBER NOT NULL, MESSAGE_NUMBER NUMBER)"},
};

} // namespace

std::span<const SystemTable> systemTables() { return kTables; }

} // namespace engine::catalog

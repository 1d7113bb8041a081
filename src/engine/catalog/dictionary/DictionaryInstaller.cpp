// Builds the data dictionary of a new database: DUAL, the views of every set, and their
// catalog rows, synonyms and grants.
#include "engine/catalog/dictionary/Dictionary.h"

#include "engine/catalog/dictionary/DictionaryHelpers.h"
#include "engine/catalog/dictionary/DictionarySets.h"
#include "engine/catalog/dictionary/ObjectRegistrar.h"
#include "engine/catalog/dictionary/SystemTables.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"

#include <sqlite3.h>

#include <set>
#include <sstream>

namespace engine::catalog {

using sqlite::quoteIdentifier;

namespace {

std::string columnList(const std::vector<ColumnDeclaration>& columns) {
    std::string list;
    for (const auto& column : columns) {
        if (!list.empty()) list += ", ";
        list += quoteIdentifier(column.name);
    }
    return list;
}

std::set<std::string> nameSet(const char* commaSeparated) {
    std::set<std::string> names;
    std::stringstream in(commaSeparated ? commaSeparated : "");
    std::string name;
    while (std::getline(in, name, ',')) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) names.insert(name);
    }
    return names;
}

class Installer {
public:
    explicit Installer(sqlite3* db) : db_(db), registrar_(db) {}

    void installDual() {
        sqlite::runScript(db_, R"(CREATE TABLE "SYS.DUAL" ("DUMMY" TEXT); INSERT INTO "SYS.DUAL" VALUES ('X');)", "DUAL");
        auto id = registrar_.addObject(kSysUserId, "DUAL", ObjectType::Table, "SYS.DUAL");
        registrar_.addColumns(id, parseColumnDeclarations("DUMMY VARCHAR2(1)"));
        registrar_.addTable(id, "SYSTEM");
        registrar_.addPublicSynonym("DUAL", "SYS", "DUAL");
        registrar_.grantToPublic(id, "SELECT");
    }

    // Base tables that the tool reads by their own names.
    void registerSystemTables() {
        for (const auto& table : systemTables()) {
            auto id = registrar_.addObject(kSysUserId, table.name, ObjectType::Table, std::string("SYS.") + table.name);
            registrar_.addColumns(id, parseColumnDeclarations(table.columns));
            registrar_.addTable(id, "SYSTEM");
        }
    }

    void installSet(const DictionarySet& set) {
        for (const auto& family : set.families) installFamily(family);
        for (const auto& view : set.views) {
            auto columns = parseColumnDeclarations(view.columns);
            createView(view.name, columns, view.query, view.publicSelect);
        }
    }

    void finish() { registrar_.recordNextObjectNumber(); }

private:
    void installFamily(const ViewFamily& family) {
        auto columns = parseColumnDeclarations(family.columns);
        const std::string inner = std::string("SYS.INT$DBA_") + family.suffix;
        sqlite::runScript(
            db_, "CREATE VIEW " + quoteIdentifier(inner) + " (\"KEY#\", " + columnList(columns) + ") AS " + family.query,
            inner);
        const std::string all = "SELECT " + columnList(columns) + " FROM " + quoteIdentifier(inner);
        createView(std::string("DBA_") + family.suffix, columns, all, false);
        if (family.withAll)
            // The embedded server lets every user read the whole dictionary, so ALL_ shows what DBA_ shows.
            createView(std::string("ALL_") + family.suffix, columns, all, true);
        if (family.withUser) {
            auto omitted = nameSet(family.userOmits);
            std::vector<ColumnDeclaration> own;
            for (const auto& column : columns)
                if (!omitted.count(column.name)) own.push_back(column);
            createView(std::string("USER_") + family.suffix, own,
                       "SELECT " + columnList(own) + " FROM " + quoteIdentifier(inner) + " WHERE \"KEY#\" = ORA_UID()", true);
        }
    }

    void createView(const std::string& name, const std::vector<ColumnDeclaration>& columns, const std::string& query,
                    bool publicSelect) {
        const std::string sqliteName = "SYS." + name;
        sqlite::runScript(db_, "CREATE VIEW " + quoteIdentifier(sqliteName) + " (" + columnList(columns) + ") AS " + query, name);
        auto id = registrar_.addObject(kSysUserId, name, ObjectType::View, sqliteName);
        registrar_.addColumns(id, columns);
        registrar_.addPublicSynonym(name, "SYS", name);
        if (publicSelect) registrar_.grantToPublic(id, "SELECT");
    }

    sqlite3* db_;
    ObjectRegistrar registrar_;
};

} // namespace

void installDictionary(sqlite3* db) {
    sqlite::runScript(db, "SAVEPOINT install_dictionary", "dictionary");
    try {
        Installer installer(db);
        installer.installDual();
        installer.registerSystemTables();
        sqlite::runScript(db, kDictionaryHelperSql, "dictionary helpers");
        for (const auto& set : {tableViews(), columnViews(), constraintViews(), codeViews(), userViews(),
                                storageViews(), jobViews(), dynamicViews(), referenceViews(),
                                typeViews()})
            installer.installSet(set);
        installer.finish();
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO install_dictionary; RELEASE install_dictionary", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite::runScript(db, "RELEASE install_dictionary", "dictionary");
}

} // namespace engine::catalog

// Builds the data dictionary of a new database: DUAL, the views of every set, and their
// catalog rows, synonyms and grants; and brings the dictionary of a file an earlier version made
// up to this version's.
#include "engine/catalog/dictionary/Dictionary.h"

#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/CatalogUpgrade.h"
#include "engine/catalog/ViewRows.h"
#include "engine/catalog/dictionary/DictionaryHelpers.h"
#include "engine/catalog/dictionary/DictionarySets.h"
#include "engine/catalog/dictionary/ObjectRegistrar.h"
#include "engine/catalog/dictionary/SystemTables.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <map>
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

// The SQL of every SQLite view of a database, by name.
std::map<std::string, std::string> viewsOf(sqlite3* db) {
    std::map<std::string, std::string> views;
    sqlite::SqliteStatement read(db, "SELECT name, sql FROM sqlite_master WHERE type = 'view'",
                                 sqlite::OnFailure::InternalError);
    while (read.step()) views.emplace(read.text(0), read.text(1));
    return views;
}

// The helper views as this version writes them, each with the statement that creates it.
std::map<std::string, std::string> currentHelperViews() {
    const auto scratch = currentCatalog();
    sqlite::runScript(scratch.get(), kDictionaryHelperSql, "dictionary helpers");
    return viewsOf(scratch.get());
}

// Builds the dictionary into a new database, or, given the views a file already has, adds what
// the file lacks and rebuilds each view whose definition changed since. A rebuilt view keeps its
// OBJ#, so grants and synonyms on it stay.
class Installer {
public:
    explicit Installer(sqlite3* db, const std::map<std::string, std::string>* existing = nullptr)
        : db_(db), existing_(existing), registrar_(db) {}

    int changes() const { return changes_; }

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
            auto columns = parseColumnDeclarations(table.columns);
            if (existing_) {
                if (auto id = registrar_.findObject(kSysUserId, table.name, ObjectType::Table)) {
                    if (columnNames(db_, *id) != namesOf(columns)) {
                        registrar_.replaceColumns(*id, columns);
                        ++changes_;
                    }
                    continue;
                }
            }
            auto id = registrar_.addObject(kSysUserId, table.name, ObjectType::Table, std::string("SYS.") + table.name);
            registrar_.addColumns(id, columns);
            registrar_.addTable(id, "SYSTEM");
            ++changes_;
        }
    }

    void upgradeHelperViews() {
        for (const auto& [name, sql] : currentHelperViews()) createSqliteView(name, sql);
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
        createSqliteView(inner, "CREATE VIEW " + quoteIdentifier(inner) + " (\"KEY#\", " + columnList(columns) + ") AS " +
                                    family.query);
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
        if (!createSqliteView(sqliteName, "CREATE VIEW " + quoteIdentifier(sqliteName) + " (" + columnList(columns) + ") AS " + query))
            return;
        if (existing_) {
            if (auto id = registrar_.findObject(kSysUserId, name, ObjectType::View)) {
                registrar_.replaceColumns(*id, columns);
                return;
            }
        }
        auto id = registrar_.addObject(kSysUserId, name, ObjectType::View, sqliteName);
        registrar_.addColumns(id, columns);
        // A user's own public synonym of that name, made before this view came, stays as it is.
        if (!existing_ || !registrar_.findObject(kPublicUserId, name, ObjectType::Synonym))
            registrar_.addPublicSynonym(name, "SYS", name);
        if (publicSelect) registrar_.grantToPublic(id, "SELECT");
    }

    // Creates the view, or replaces one of that name whose definition differs; false when the
    // file already has it as it is.
    bool createSqliteView(const std::string& sqliteName, const std::string& sql) {
        if (existing_) {
            auto found = existing_->find(sqliteName);
            if (found != existing_->end()) {
                if (found->second == sql) return false;
                sqlite::runScript(db_, "DROP VIEW " + quoteIdentifier(sqliteName), sqliteName);
            }
        }
        sqlite::runScript(db_, sql, sqliteName);
        ++changes_;
        return true;
    }

    static std::vector<std::string> namesOf(const std::vector<ColumnDeclaration>& columns) {
        std::vector<std::string> names;
        for (const auto& column : columns) names.push_back(column.name);
        return names;
    }

    sqlite3* db_;
    const std::map<std::string, std::string>* existing_;
    ObjectRegistrar registrar_;
    int changes_ = 0;
};

} // namespace

namespace {

std::vector<DictionarySet> allSets() {
    return {tableViews(),   columnViews(), constraintViews(), codeViews(),      userViews(),
            storageViews(), jobViews(),    dynamicViews(),    referenceViews(), typeViews()};
}

template <typename Work>
int inTransaction(sqlite3* db, Work work) {
    sqlite::runScript(db, "SAVEPOINT install_dictionary", "dictionary");
    int changes = 0;
    try {
        changes = work();
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO install_dictionary; RELEASE install_dictionary", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite::runScript(db, "RELEASE install_dictionary", "dictionary");
    return changes;
}

} // namespace

void installDictionary(sqlite3* db) {
    inTransaction(db, [db] {
        Installer installer(db);
        installer.installDual();
        installer.registerSystemTables();
        sqlite::runScript(db, kDictionaryHelperSql, "dictionary helpers");
        for (const auto& set : allSets()) installer.installSet(set);
        installer.finish();
        return installer.changes();
    });
}

int upgradeDictionary(sqlite3* db) {
    const auto existing = viewsOf(db);
    return inTransaction(db, [db, &existing] {
        Installer installer(db, &existing);
        installer.registerSystemTables();
        installer.upgradeHelperViews();
        for (const auto& set : allSets()) installer.installSet(set);
        if (installer.changes() > 0) installer.finish();
        return installer.changes();
    });
}

} // namespace engine::catalog

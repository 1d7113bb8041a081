// Turns SQLite's EXPLAIN QUERY PLAN lines into plan steps shaped as Oracle shows them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::ddl {

struct PlanStep {
    int id = 0;
    int parentId = -1;        // -1 for the root
    int position = 0;
    std::string operation;
    std::string options;
    std::string objectOwner;
    std::string objectName;
};

struct PlanObject {
    std::string owner;
    std::string name;
};

class PlanTranslator {
public:
    // `objects` maps the SQLite names of tables and indexes (and the aliases the compiled
    // statement gives tables) to the Oracle objects they are.
    PlanTranslator(std::map<std::string, PlanObject> objects) : objects_(std::move(objects)) {}

    // `rootOperation` is "SELECT STATEMENT", "UPDATE STATEMENT", ...; `dmlTarget` names the
    // table of a DML statement (its step sits between the root and the access steps).
    std::vector<PlanStep> translate(sqlite3* db, const std::string& sqliteSql, const std::string& rootOperation,
                                    const PlanObject* dmlTarget, const std::string& dmlOperation);

private:
    struct Node {
        std::string operation, options;
        PlanObject object;
        std::vector<Node> children;
    };
    struct Line {
        int id = 0;
        int parent = 0;
        std::string detail;
    };

    std::vector<Node> convert(const std::vector<Line>& lines, int parent) const;
    std::vector<Node> access(const std::string& detail) const;
    PlanObject object(const std::string& sqliteName) const;
    static void flatten(const Node& node, int parentId, int position, std::vector<PlanStep>& steps);

    std::map<std::string, PlanObject> objects_;
};

} // namespace engine::ddl

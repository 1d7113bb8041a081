// Maps SQLite's plan (SCAN, SEARCH ... USING INDEX, temp b-trees, compound queries) onto the
// Oracle row sources a plan table shows: TABLE ACCESS FULL, INDEX RANGE SCAN, NESTED LOOPS, SORT.
#include "engine/ddl/PlanTranslator.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using sqlite::SqliteStatement;

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The name after `keyword` in a plan line, up to the next blank.
std::string wordAfter(const std::string& detail, const std::string& keyword) {
    auto at = detail.find(keyword);
    if (at == std::string::npos) return {};
    auto start = at + keyword.size();
    auto end = detail.find(' ', start);
    return detail.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

PlanObject PlanTranslator::object(const std::string& sqliteName) const {
    if (auto it = objects_.find(sqliteName); it != objects_.end()) return it->second;
    auto dot = sqliteName.find('.');
    if (dot == std::string::npos) return {{}, sqliteName};
    return {sqliteName.substr(0, dot), sqliteName.substr(dot + 1)};
}

std::vector<PlanTranslator::Node> PlanTranslator::access(const std::string& detail) const {
    bool search = startsWith(detail, "SEARCH ");
    std::string table = wordAfter(detail, search ? "SEARCH " : "SCAN ");
    PlanObject t = object(table);
    if (detail.find("USING INTEGER PRIMARY KEY") != std::string::npos || detail.find("USING ROWID") != std::string::npos)
        return {Node{"TABLE ACCESS", "BY USER ROWID", t, {}}};
    bool covering = detail.find("USING COVERING INDEX ") != std::string::npos;
    std::string index = wordAfter(detail, covering ? "USING COVERING INDEX " : "USING INDEX ");
    if (index.empty() || startsWith(index, "sqlite_autoindex")) return {Node{"TABLE ACCESS", "FULL", t, {}}};
    Node indexStep{"INDEX", search ? "RANGE SCAN" : "FULL SCAN", object(index), {}};
    if (covering) return {indexStep};
    return {Node{"TABLE ACCESS", "BY INDEX ROWID", t, {indexStep}}};
}

std::vector<PlanTranslator::Node> PlanTranslator::convert(const std::vector<Line>& lines, int parent) const {
    std::vector<Node> sources;
    std::vector<Node> extras;   // subqueries: shown beside the row source they serve
    std::vector<std::pair<std::string, std::string>> sorts;
    for (const auto& line : lines) {
        if (line.parent != parent) continue;
        const std::string& d = line.detail;
        std::vector<Node> inner = convert(lines, line.id);
        if (d == "SCAN CONSTANT ROW") {
            sources.push_back(Node{"FAST DUAL", {}, {}, {}});
        } else if (startsWith(d, "SCAN ") || startsWith(d, "SEARCH ")) {
            for (auto& n : access(d)) sources.push_back(std::move(n));
        } else if (startsWith(d, "USE TEMP B-TREE FOR ")) {
            std::string what = d.substr(20);
            if (what == "ORDER BY" || startsWith(what, "RIGHT PART OF ORDER BY")) sorts.emplace_back("SORT", "ORDER BY");
            else if (what == "GROUP BY") sorts.emplace_back("SORT", "GROUP BY");
            else sorts.emplace_back("SORT", "UNIQUE");
        } else if (d == "COMPOUND QUERY") {
            std::string op = "UNION-ALL";
            for (const auto& l : lines) {
                if (l.parent != line.id) continue;
                if (startsWith(l.detail, "UNION USING")) op = "UNION";
                else if (startsWith(l.detail, "EXCEPT")) op = "MINUS";
                else if (startsWith(l.detail, "INTERSECT")) op = "INTERSECTION";
            }
            Node compound{op == "UNION" ? "UNION-ALL" : op, {}, {}, std::move(inner)};
            if (op == "UNION") sources.push_back(Node{"SORT", "UNIQUE", {}, {std::move(compound)}});
            else sources.push_back(std::move(compound));
        } else if (startsWith(d, "MATERIALIZE") || startsWith(d, "CO-ROUTINE")) {
            extras.push_back(Node{"VIEW", {}, {}, std::move(inner)});
        } else if (d.find("SUBQUERY") != std::string::npos && !startsWith(d, "LEFT-MOST")) {
            for (auto& n : inner) extras.push_back(std::move(n));
        } else {
            for (auto& n : inner) sources.push_back(std::move(n));
        }
    }
    // Several row sources at one level are SQLite's nested loop join, outermost first.
    std::vector<Node> result;
    if (!sources.empty()) {
        Node joined = std::move(sources[0]);
        for (std::size_t i = 1; i < sources.size(); ++i)
            joined = Node{"NESTED LOOPS", {}, {}, {std::move(joined), std::move(sources[i])}};
        for (auto it = sorts.begin(); it != sorts.end(); ++it)
            joined = Node{it->first, it->second, {}, {std::move(joined)}};
        result.push_back(std::move(joined));
    }
    for (auto& e : extras) result.push_back(std::move(e));
    return result;
}

void PlanTranslator::flatten(const Node& node, int parentId, int position, std::vector<PlanStep>& steps) {
    PlanStep step;
    step.id = static_cast<int>(steps.size());
    step.parentId = parentId;
    step.position = position;
    step.operation = node.operation;
    step.options = node.options;
    step.objectOwner = node.object.owner;
    step.objectName = node.object.name;
    steps.push_back(step);
    int id = step.id;
    int childPosition = 1;
    for (const auto& child : node.children) flatten(child, id, childPosition++, steps);
}

std::vector<PlanStep> PlanTranslator::translate(sqlite3* db, const std::string& sqliteSql, const std::string& rootOperation,
                                                const PlanObject* dmlTarget, const std::string& dmlOperation) {
    std::vector<Line> lines;
    {
        SqliteStatement eqp(db, "EXPLAIN QUERY PLAN " + sqliteSql);
        while (eqp.step()) lines.push_back(Line{static_cast<int>(eqp.integer(0)), static_cast<int>(eqp.integer(1)), eqp.text(3)});
    }
    Node root{rootOperation, {}, {}, convert(lines, 0)};
    if (dmlTarget) root.children = {Node{dmlOperation, {}, *dmlTarget, std::move(root.children)}};
    std::vector<PlanStep> steps;
    flatten(root, -1, 0, steps);
    // The root's position is the plan's cost; one unit per row source keeps it stable and plausible.
    steps[0].position = static_cast<int>(steps.size()) - 1;
    return steps;
}

} // namespace engine::ddl

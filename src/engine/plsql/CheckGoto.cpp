// GOTO's reach: the label must stand before a statement of the sequence the GOTO is in or of one
// that encloses it, within the same subprogram. Each IF and CASE clause, loop body, sub-block
// and exception handler is a sequence of its own, so a jump into one of them, from one clause
// to another, or from a handler back into its own block finds no label in reach.
#include "engine/plsql/Checker.h"

#include <algorithm>

namespace engine::plsql {

namespace {

bool labels(const Stmt& stmt, const std::string& label) {
    return std::find(stmt.labels.begin(), stmt.labels.end(), label) != stmt.labels.end();
}

bool labelledWithin(const std::vector<StmtPtr>& stmts, const std::string& label);

bool labelledWithin(const Stmt& stmt, const std::string& label) {
    if (labels(stmt, label) || labelledWithin(stmt.body, label) || labelledWithin(stmt.elseBody, label)) return true;
    for (const auto& branch : stmt.branches)
        if (labelledWithin(branch.second, label)) return true;
    if (stmt.block) {
        if (labelledWithin(stmt.block->body, label)) return true;
        for (const auto& h : stmt.block->handlers)
            if (labelledWithin(h.body, label)) return true;
    }
    return false;
}

bool labelledWithin(const std::vector<StmtPtr>& stmts, const std::string& label) {
    return std::any_of(stmts.begin(), stmts.end(), [&](const StmtPtr& s) { return labelledWithin(*s, label); });
}

} // namespace

void Checker::checkGoto(const Stmt& stmt) {
    bool elsewhere = false;
    for (auto it = sequences_.rbegin(); it != sequences_.rend() && it->level == level_; ++it) {
        if (it->reachable &&
            std::any_of(it->stmts->begin(), it->stmts->end(), [&](const StmtPtr& s) { return labels(*s, stmt.label); }))
            return;
        elsewhere = elsewhere || labelledWithin(*it->stmts, stmt.label);
    }
    if (elsewhere)
        error(375, "illegal GOTO statement; this GOTO cannot transfer control to label '" + stmt.label + "'", stmt.pos);
    undeclared({stmt.label}, stmt.pos);
}

} // namespace engine::plsql

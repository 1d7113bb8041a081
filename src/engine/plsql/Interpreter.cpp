// The interpreter's entry points, blocks with their handlers, and the control-flow statements.
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"
#include "engine/plsql/SourcePosition.h"

#include <algorithm>

#include <cmath>

namespace engine::plsql {

namespace {

// Keeps a frame on the interpreter's list of running frames while it runs.
class Running {
public:
    Running(std::vector<const Frame*>& running, const Frame& frame) : running_(running) { running_.push_back(&frame); }
    ~Running() { running_.pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    std::vector<const Frame*>& running_;
};

} // namespace

void Interpreter::runAnonymous(const CompiledUnit& unit, BindSet& binds) {
    binds_ = &binds;
    Frame frame;
    frame.slots.resize(unit.frameSize);
    frame.unit = &unit;
    Running running(running_, frame);
    try {
        execBlock(*unit.unit.block, frame);
    } catch (PlError& e) {
        e.addStackLine(unit.stackName(), frame.line);
        throw e.forClient();
    }
}

bool Interpreter::runTrigger(const CompiledUnit& unit, const TriggerCall& call) {
    trigger_ = &call;
    const Block* section = nullptr;
    if (unit.unit.compound) {
        section = compoundSection(unit.unit, call.point);
        if (!section) return false;
    }
    Frame own;
    Frame& frame = section ? *call.state : own;
    const bool fresh = frame.unit == nullptr;
    if (fresh) {
        frame.slots.resize(unit.frameSize);
        frame.unit = &unit;
    }
    // The missing side of a row (OLD of an INSERT) and a statement trigger's rows read as NULLs.
    std::size_t width = call.newRow ? call.newRow->size() : call.oldRow ? call.oldRow->size() : 0;
    for (auto [slot, row] : {std::pair{unit.newRowSlot, call.newRow}, std::pair{unit.oldRowSlot, call.oldRow}}) {
        if (slot < 0) continue;
        Datum& d = frame.slots[slot];
        d.fields.clear();
        if (row) d.fields = *row;
        d.fields.resize(width);
        d.fields.push_back(call.rowid);   // the correlation records' last field, ROWID
    }
    Running running(running_, frame);
    try {
        // The declarations come to life at the statement's first timing point, WHEN or not, and
        // live on in `state` until its last.
        if (section && fresh) initDecls(unit.unit.block->decls, frame);
        // A compound trigger's WHEN holds back its row sections only.
        const bool rowPoint = !section || call.point == 1 || call.point == 2 || call.point == 4;
        if (rowPoint && unit.unit.whenCondition && !condition(*unit.unit.whenCondition, frame).value_or(false))
            return false;
        if (!section) {
            execBlock(*unit.unit.block, frame);
        } else {
            execBlock(*section, frame);
        }
    } catch (PlError& e) {
        e.addStackLine(unit.stackName(), unit.stackLine(frame.line));
        throw e.forClient();
    }
    if (call.newRow && unit.newRowSlot >= 0) {
        const auto& fields = frame.slots[unit.newRowSlot].fields;
        for (std::size_t i = 0; i < call.newRow->size() && i < fields.size(); ++i) (*call.newRow)[i] = fields[i];
    }
    return true;
}

void Interpreter::initialisePackage(PackageInstance& instance) {
    const CompiledUnit& unit = instance.body ? *instance.body : *instance.header;
    instance.frame.slots.assign(unit.frameSize, Datum());
    instance.frame.unit = &unit;
    instance.initialised = true;
    Frame& frame = instance.frame;
    auto definer = unit.runsWithOwnerRights() ? env_.runAs(unit.owner) : nullptr;
    try {
        initDecls(instance.header->unit.packageDecls, frame);
        if (instance.body) {
            initDecls(instance.body->unit.packageDecls, frame);
            const Unit& body = instance.body->unit;
            if (!body.initBody.empty()) {
                try {
                    execStmts(body.initBody, frame);
                } catch (PlError& e) {
                    bool handled = false;
                    runHandlers(body.initHandlers, e, frame, handled);
                    if (!handled) throw;
                }
            }
        }
    } catch (PlError& e) {
        instance.initialised = false;
        e.addStackLine(unit.stackName(), frame.line);
        throw;
    } catch (const OraError& e) {
        instance.initialised = false;
        PlError error(e);
        error.addStackLine(unit.stackName(), frame.line);
        throw error;
    }
}

void Interpreter::initDecls(const std::vector<Decl>& decls, Frame& frame) {
    for (const auto& d : decls) {
        frame.line = d.pos.line;
        switch (d.kind) {
        case Decl::Kind::Variable: {
            const VarDecl& v = *d.var;
            Datum& datum = frame.slots[v.slot];
            datum = Datum();
            if (v.type.record) datum.fields.assign(v.type.record->fields.size(), Value());
            if (v.init) {
                if (v.type.record || v.type.isWhole()) {
                    datum = datumOf(*v.init, frame);
                } else {
                    Value value = eval(*v.init, frame);
                    datum.value = convertForAssignment(value, v.init->ref.type, v.type, conversion_);
                }
            }
            if (v.notNull && datum.value.isNull() && !v.type.record)
                throw PlError(6502, "ORA-06502: PL/SQL: numeric or value error");
            break;
        }
        case Decl::Kind::Cursor: {
            Datum& datum = frame.slots[d.cursor->slot];
            if (!datum.cursor) datum.cursor = std::make_shared<OpenCursor>();
            break;
        }
        default: break;
        }
    }
}

Interpreter::Flow Interpreter::execBlock(const Block& block, Frame& frame) {
    if (block.autonomous) {
        Flow flow = Flow::Normal;
        env_.autonomous([&] { flow = execBlockBody(block, frame); });
        return flow;
    }
    return execBlockBody(block, frame);
}

Interpreter::Flow Interpreter::execBlockBody(const Block& block, Frame& frame) {
    initDecls(block.decls, frame);
    if (block.handlers.empty()) return execStmts(block.body, frame);
    try {
        return execStmts(block.body, frame);
    } catch (PlError& e) {
        bool handled = false;
        Flow flow = runHandlers(block.handlers, e, frame, handled);
        if (!handled) throw;
        return flow;
    }
}

Interpreter::Flow Interpreter::runHandlers(const std::vector<Handler>& handlers, PlError& error, Frame& frame,
                                           bool& handled) {
    // A break ends the call whatever the handlers say.
    if (error.code() == 1013) return Flow::Normal;
    for (const auto& h : handlers) {
        bool match = false;
        for (std::size_t i = 0; i < h.codes.size() && !match; ++i) {
            const ExceptionDecl* user = h.userExceptions[i];
            if (user) match = error.user() == user || (user->code != 0 && error.code() == user->code && !error.user());
            else if (h.codes[i] == 0) match = true;
            else match = !error.user() && error.code() == h.codes[i];
        }
        if (!match) continue;
        handled = true;
        handling_.push_back(&error);
        // the lines the error passed on its way out, innermost first, then where it was caught
        std::string trace = error.stack().empty() ? std::string() : error.stack().substr(1) + "\n";
        std::string unit = frame.unit ? frame.unit->stackName() : std::string();
        trace += "ORA-06512: at " + (unit.empty() ? std::string() : "\"" + unit + "\", ") + "line " + std::to_string(frame.line) + "\n";
        backtraces_.push_back(trace);
        try {
            Flow flow = execStmts(h.body, frame);
            handling_.pop_back();
            backtraces_.pop_back();
            return flow;
        } catch (...) {
            handling_.pop_back();
            backtraces_.pop_back();
            throw;
        }
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execStmts(const std::vector<StmtPtr>& stmts, Frame& frame) {
    for (std::size_t i = 0; i < stmts.size(); ++i) {
        Flow flow = execStmt(*stmts[i], frame);
        if (flow == Flow::Normal) continue;
        if (flow != Flow::Goto) return flow;
        // The checker saw to it that the label is here or in a sequence around this one.
        auto target = std::find_if(stmts.begin(), stmts.end(), [&](const StmtPtr& s) {
            return std::find(s->labels.begin(), s->labels.end(), gotoLabel_) != s->labels.end();
        });
        if (target == stmts.end()) return flow;
        i = static_cast<std::size_t>(target - stmts.begin()) - 1;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execStmt(const Stmt& stmt, Frame& frame) {
    frame.line = stmt.pos.line;
    env_.checkBreak();
    try {
        return execStmtInner(stmt, frame);
    } catch (const PlError&) {
        throw;
    } catch (const OraError& e) {
        throw PlError(e);
    }
}

Interpreter::Flow Interpreter::execLoopBody(const Stmt& loop, Frame& frame, bool& stop) {
    stop = false;
    Flow flow = execStmts(loop.body, frame);
    if (flow == Flow::Exit || flow == Flow::Continue) {
        // EXIT and CONTINUE of this loop end here; with another loop's label they go on outwards.
        const bool here = exitLabel_.empty() || exitLabel_ == loop.label;
        if (here) exitLabel_.clear();
        stop = !(here && flow == Flow::Continue);
        return here ? Flow::Normal : flow;
    }
    if (flow == Flow::Return || flow == Flow::Goto) stop = true;
    return flow;
}

void Interpreter::raise(const Stmt& stmt) {
    if (!stmt.value) {
        if (handling_.empty())
            throw PlError(6510, "ORA-06510: PL/SQL: unhandled user-defined exception");
        throw PlError(*handling_.back());
    }
    const Expr& e = *stmt.value;
    if (const ExceptionDecl* user = e.ref.exception) {
        if (user->code == 0) throw PlError(1, "User-Defined Exception", user);
        PlError error(oraError(user->code, std::string()));
        throw PlError(user->code, error.message(), user);
    }
    throw PlError(oraError(static_cast<int>(e.value.asInteger())));
}

Interpreter::Flow Interpreter::execStmtInner(const Stmt& stmt, Frame& frame) {
    switch (stmt.kind) {
    case StmtKind::Null: return Flow::Normal;
    case StmtKind::Assign: {
        const Expr& value = *stmt.value;
        const PlType& type = value.ref.type;
        if (type.isWhole())
            assignDatum(*stmt.target, datumOf(value, frame), type, frame);
        else
            assign(*stmt.target, eval(value, frame), type, frame);
        return Flow::Normal;
    }
    case StmtKind::If:
        for (const auto& [cond, body] : stmt.branches)
            if (condition(*cond, frame).value_or(false)) return execStmts(body, frame);
        if (stmt.caseNotFound) throw PlError(6592, "ORA-06592: CASE not found while executing CASE statement");
        return execStmts(stmt.elseBody, frame);
    case StmtKind::Loop:
        for (;;) {
            env_.checkBreak();
            bool stop = false;
            Flow flow = execLoopBody(stmt, frame, stop);
            if (stop) return flow;
        }
    case StmtKind::While:
        while (condition(*stmt.value, frame).value_or(false)) {
            env_.checkBreak();
            bool stop = false;
            Flow flow = execLoopBody(stmt, frame, stop);
            if (stop) return flow;
        }
        return Flow::Normal;
    case StmtKind::ForRange: {
        if (stmt.forall) return execForall(stmt, frame);
        Value low = valueToNumber(eval(*stmt.low, frame), stmt.low->ref.type, conversion_);
        Value high = valueToNumber(eval(*stmt.high, frame), stmt.high->ref.type, conversion_);
        if (low.isNull() || high.isNull()) valueError("");
        auto lo = static_cast<std::int64_t>(std::llround(low.asReal()));
        auto hi = static_cast<std::int64_t>(std::llround(high.asReal()));
        Datum& index = frame.slots[stmt.loopSlot];
        for (std::int64_t i = stmt.reverse ? hi : lo; stmt.reverse ? i >= lo : i <= hi; stmt.reverse ? --i : ++i) {
            env_.checkBreak();
            index.value = Value::integer(i);
            bool stop = false;
            Flow flow = execLoopBody(stmt, frame, stop);
            if (stop) return flow;
        }
        return Flow::Normal;
    }
    case StmtKind::ForCursor: return execForCursor(stmt, frame);
    case StmtKind::Exit:
        if (stmt.value && !condition(*stmt.value, frame).value_or(false)) return Flow::Normal;
        exitLabel_ = stmt.label;
        return stmt.continueLoop ? Flow::Continue : Flow::Exit;
    case StmtKind::PipeRow: pipeRow(stmt, frame); return Flow::Normal;
    case StmtKind::Return:
        if (stmt.value) {
            returnFrom_ = stmt.value->ref.type;
            if (returnFrom_.isWhole()) {
                returnDatum_ = datumOf(*stmt.value, frame);
                returnValue_ = returnDatum_.value;
            } else {
                returnValue_ = eval(*stmt.value, frame);
            }
        }
        returned_ = true;
        return Flow::Return;
    case StmtKind::Raise: raise(stmt);
    case StmtKind::Call: call(*stmt.value, frame); return Flow::Normal;
    case StmtKind::Block: return execBlock(*stmt.block, frame);
    case StmtKind::Sql: execSql(stmt, frame); return Flow::Normal;
    case StmtKind::Open: openCursor(stmt, frame); return Flow::Normal;
    case StmtKind::OpenFor: openFor(stmt, frame); return Flow::Normal;
    case StmtKind::Fetch: fetch(stmt, frame); return Flow::Normal;
    case StmtKind::Close: closeCursor(stmt, frame); return Flow::Normal;
    case StmtKind::ExecuteImmediate: executeImmediate(stmt, frame); return Flow::Normal;
    case StmtKind::Commit: env_.commit(); return Flow::Normal;
    case StmtKind::Rollback:
        if (stmt.toSavepoint) env_.rollbackTo(stmt.label);
        else env_.rollback();
        return Flow::Normal;
    case StmtKind::Savepoint: env_.savepoint(stmt.label); return Flow::Normal;
    case StmtKind::Goto: gotoLabel_ = stmt.label; return Flow::Goto;
    }
    return Flow::Normal;
}

} // namespace engine::plsql

// Checking of blocks, statements and exception handlers.
#include "engine/plsql/Checker.h"

#include "engine/plsql/PlError.h"

namespace engine::plsql {

// Declarations are checked before the body. While the handlers are checked, the body is pushed as
// a GOTO sequence marked not reachable, so a GOTO in a handler that names a label of its block
// gets 375 instead of a jump.
void Checker::checkBlock(Block& block) {
    pushScope(block.label);
    checkDecls(block.decls);
    checkStmts(block.body);
    sequences_.push_back(Sequence{level_, &block.body, false});
    checkHandlers(block.handlers);
    sequences_.pop_back();
    popScope();
}

// Resolves each handler's names into parallel codes and userExceptions lists. OTHERS gives code 0,
// a declared exception gives its code and declaration, and a predefined name, bare or as
// STANDARD.x, gives its code with no declaration. Each name is checked under guarded, and the
// handler's body is checked after its names.
void Checker::checkHandlers(std::vector<Handler>& handlers) {
    for (auto& h : handlers) {
        // The lists are cleared first so that checking the same handlers again does not append
        // duplicates.
        h.codes.clear();
        h.userExceptions.clear();
        for (const auto& name : h.names) guarded(nullptr, h.pos, [&] {
            if (name == "OTHERS") {
                h.codes.push_back(0);
                h.userExceptions.push_back(nullptr);
                return;
            }
            // A dotted name is never looked up in scope; only STANDARD.x can match it, as a
            // predefined exception.
            const Symbol* s = name.find('.') == std::string::npos ? lookup(name) : nullptr;
            if (s && s->kind == Symbol::Kind::Exception) {
                h.codes.push_back(s->exception->code);
                h.userExceptions.push_back(s->exception);
                return;
            }
            std::string plain = name.rfind("STANDARD.", 0) == 0 ? name.substr(9) : name;
            if (int code = predefinedExceptionCode(plain)) {
                h.codes.push_back(code);
                h.userExceptions.push_back(nullptr);
                return;
            }
            undeclared({name}, h.pos);
        });
        checkStmts(h.body);
    }
}

void Checker::checkStmts(std::vector<StmtPtr>& stmts) {
    // stmts stays on sequences_ for as long as its statements are checked; the Leave guard pops it
    // even when a check throws, keeping the stack in step with the nesting.
    sequences_.push_back(Sequence{level_, &stmts});
    struct Leave {
        std::vector<Sequence>& sequences;
        ~Leave() { sequences.pop_back(); }
    } leave{sequences_};
    for (auto& s : stmts) {
        // A statement with embedded SQL is ignored as an SQL statement, at the place of its SQL.
        bool sql = s->sql && (s->kind == StmtKind::Sql || s->kind == StmtKind::ForCursor || s->kind == StmtKind::OpenFor);
        guarded(sql ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored", sql ? s->sql->pos : s->pos,
                [&] { checkStmt(*s); });
    }
}

// Rejects a condition only when it is surely not BOOLEAN: a literal, binary expression or variable
// whose type is character, numeric or DATE. So x + 1 as an IF condition gives 382, while a
// function call of any type passes.
void Checker::checkCondition(Expr& e) {
    PlType t = checkExpr(e);
    // Only what certainly is no BOOLEAN: a function's declared result is trusted as it is.
    bool plain = e.kind == ExprKind::Literal || e.kind == ExprKind::Binary ||
                 (e.kind == ExprKind::Name && (e.ref.kind == RefKind::Variable || e.ref.kind == RefKind::PackageVariable));
    bool scalar = t.isCharacter() || t.isNumeric() || t.base == BaseType::Date;
    if (plain && scalar) error(382, "expression is of wrong type", e.pos);
}

// Resolves the cursor for a cursor attribute or for OPEN, FETCH and CLOSE. A single name is either
// a declared cursor or, when allowRefCursor is set, a REF CURSOR variable, addressed by its slot
// and by depth, the number of scope levels between its use and its declaration. Two or three parts
// name a cursor in a package specification found through the catalog, and a dependency on that
// package is recorded. Any other single name in scope gives 324.
const Symbol* Checker::cursorSymbol(Expr& cursor, bool allowRefCursor) {
    if (cursor.parts.size() == 1) {
        const Symbol* s = lookup(cursor.parts[0]);
        if (s && s->kind == Symbol::Kind::Cursor) {
            cursor.ref.cursorDecl = s->cursor;
            cursor.ref.kind = RefKind::Variable;
            cursor.ref.depth = level_ - s->level;
            cursor.ref.slot = s->slot;
            return s;
        }
        if (s && allowRefCursor && s->kind == Symbol::Kind::Variable && s->type.base == BaseType::RefCursor) {
            cursor.ref.kind = RefKind::Variable;
            cursor.ref.depth = level_ - s->level;
            cursor.ref.slot = s->slot;
            return s;
        }
        if (s) error(324, "cursor attribute may not be applied to non-cursor '" + cursor.parts[0] + "'", cursor.pos);
    }
    if (cursor.parts.size() == 2 || cursor.parts.size() == 3) {
        // a cursor a package declares in its header: PKG.C or OWNER.PKG.C
        const auto& p = cursor.parts;
        auto object = p.size() == 3 ? env_.findObject(p[0], p[1]) : env_.findObject("", p[0]);
        if (object && object->type == catalog::ObjectType::Package) {
            if (auto unit = storedUnitAt(*object, cursor.pos)) {
                auto it = unit->publicNames.find(p.back());
                if (it != unit->publicNames.end() && it->second.kind == Symbol::Kind::Cursor) {
                    result_->dependencies.insert(object->objectId);
                    result_->cursorPackages.push_back(unit);
                    cursor.ref.kind = RefKind::PackageVariable;
                    cursor.ref.name = unit->qualifiedName();
                    cursor.ref.slot = it->second.slot;
                    cursor.ref.cursorDecl = it->second.cursor;
                    return &it->second;
                }
            }
        }
    }
    undeclared(cursor.parts, cursor.pos);
}

// Checks a cursor FOR loop, whose row type comes from the query's columns or from the named
// cursor's type. If checking the query or cursor recorded an error, the loop record is still
// declared but marked broken, so the body can be checked. planInsertSelect is tried only when
// neither the header nor the body recorded an error.
void Checker::checkCursorFor(Stmt& stmt) {
    PlType rowType;
    bool broken = false;
    const char* companion = stmt.sql ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored";
    std::size_t before = collected_.size();
    guarded(companion, stmt.sql ? stmt.sql->pos : stmt.pos, [&] {
        if (stmt.sql) {
            checkSql(*stmt.sql);
            rowType = recordOfColumns(stmt.sql->compiled->columns, stmt.sql->hiddenRowid);
        } else {
            const Symbol* s = cursorSymbol(*stmt.cursor, false);
            const CursorDecl* c = s->cursor;
            checkArgsOnly(*stmt.cursor);
            if (!bindArguments(*stmt.cursor, c->params))
                error(306, "wrong number or types of arguments in call to '" + c->name + "'", stmt.cursor->pos);
            rowType = s->type;
        }
    });
    // An error recorded while checking the header shows up as growth in collected_.
    broken = collected_.size() != before;
    stmt.loopType = rowType;
    pushScope(stmt.label);
    Symbol record;
    record.kind = Symbol::Kind::Variable;
    record.slot = stmt.loopSlot = newSlot();
    record.type = rowType;
    if (broken) record.broken = Symbol::Broken::LoopIndex;
    declare(stmt.loopVar, record, stmt.pos);
    ++loopDepth_;
    std::size_t beforeBody = collected_.size();
    checkStmts(stmt.body);
    --loopDepth_;
    popScope();
    if (!broken && collected_.size() == beforeBody) planInsertSelect(stmt);
}

// Checks one statement by its kind; NULL, COMMIT, SAVEPOINT and ROLLBACK have nothing to check.
void Checker::checkStmt(Stmt& stmt) {
    switch (stmt.kind) {
    case StmtKind::Null:
    case StmtKind::Commit:
    case StmtKind::Savepoint:
    case StmtKind::Rollback: break;
    case StmtKind::Assign: {
        checkTarget(*stmt.target);
        checkExpr(*stmt.value);
        break;
    }
    case StmtKind::If:
        // A condition that does not check ignores the IF; its branches are still checked.
        for (auto& [cond, body] : stmt.branches) {
            guarded("PL/SQL: Statement ignored", stmt.pos, [&] { checkCondition(*cond); });
            checkStmts(body);
        }
        checkStmts(stmt.elseBody);
        break;
    case StmtKind::Loop:
    case StmtKind::While:
        // A WHILE condition in stmt.value is checked. loopDepth_ counts the loops that are open,
        // which is what EXIT is checked against.
        if (stmt.value) guarded("PL/SQL: Statement ignored", stmt.pos, [&] { checkCondition(*stmt.value); });
        ++loopDepth_;
        checkStmts(stmt.body);
        --loopDepth_;
        break;
    case StmtKind::ForRange: {
        guarded("PL/SQL: Statement ignored", stmt.pos, [&] {
            if (stmt.indicesOf) {
                if (checkExpr(*stmt.indicesOf).base != BaseType::Collection)
                    error(306, "wrong number or types of arguments in call to 'INDICES OF'", stmt.indicesOf->pos);
            } else {
                checkExpr(*stmt.low);
                checkExpr(*stmt.high);
            }
        });
        // The index is declared in a scope of its own, after the bounds are checked, so the bounds
        // cannot see it; it is a read-only INTEGER in a new slot.
        pushScope(stmt.label);
        Symbol index;
        index.kind = Symbol::Kind::Variable;
        index.slot = stmt.loopSlot = newSlot();
        index.type = PlType::of(BaseType::Integer);
        index.readOnly = true;
        declare(stmt.loopVar, index, stmt.pos);
        ++loopDepth_;
        checkStmts(stmt.body);
        --loopDepth_;
        popScope();
        break;
    }
    case StmtKind::ForCursor: checkCursorFor(stmt); break;
    case StmtKind::Exit:
        // loopDepth_ of 0 means there is no enclosing loop.
        if (loopDepth_ == 0) error(376, "illegal EXIT/CONTINUE statement; it must appear inside a loop", stmt.pos);
        if (stmt.value) checkCondition(*stmt.value);
        break;
    case StmtKind::PipeRow: checkPipeRow(stmt); break;
    case StmtKind::Return:
        if (stmt.value) {
            // A RETURN with a value is accepted only in a function that is not pipelined.
            if (subprograms_.empty() || !subprograms_.back()->isFunction)
                error(372, "In a procedure, RETURN statement cannot contain an expression", stmt.pos);
            if (subprograms_.back()->pipelined)
                error(633, "RETURN statement in a pipelined function cannot contain an expression", stmt.pos);
            checkExpr(*stmt.value);
        } else if (!subprograms_.empty() && subprograms_.back()->method == Subprogram::Method::Constructor) {
            // a constructor returns the object it filled
            stmt.value = std::make_shared<Expr>();
            stmt.value->kind = ExprKind::Name;
            stmt.value->parts = {"SELF"};
            stmt.value->pos = stmt.pos;
            checkExpr(*stmt.value);
        } else if (!subprograms_.empty() && subprograms_.back()->isFunction && !subprograms_.back()->pipelined) {
            error(503, "RETURN <expression> statement required for this return from function", stmt.pos);
        }
        break;
    case StmtKind::Raise:
        // For RAISE with a name, a declared exception is bound to its declaration, and otherwise a
        // predefined name, bare or as STANDARD.x, is stored as its code. A bare RAISE has no value
        // and needs no check.
        if (stmt.value) {
            const auto& parts = stmt.value->parts;
            const Symbol* s = parts.size() == 1 ? lookup(parts[0]) : nullptr;
            if (s && s->kind == Symbol::Kind::Exception) {
                stmt.value->ref.kind = RefKind::Literal;
                stmt.value->ref.exception = s->exception;
            } else {
                std::string plain = parts.size() == 2 && parts[0] == "STANDARD" ? parts[1] : parts.size() == 1 ? parts[0] : "";
                int code = predefinedExceptionCode(plain);
                if (!code) undeclared(parts, stmt.value->pos);
                stmt.value->value = Value::integer(code);
                stmt.value->ref.kind = RefKind::Literal;
            }
        }
        break;
    case StmtKind::Call: checkCall(*stmt.value, true); break;
    case StmtKind::Block: checkBlock(*stmt.block); break;
    case StmtKind::Sql: {
        // A lock statement skips all checking.
        if (stmt.sql->isLock) break;
        // INTO targets are checked before the SQL itself, and BULK targets must all be
        // collections.
        for (auto& t : stmt.sql->into) checkTarget(*t);
        if (stmt.sql->bulk) checkBulkTargets(stmt.sql->into);
        checkSql(*stmt.sql);
        break;
    }
    case StmtKind::Open: {
        const Symbol* s = cursorSymbol(*stmt.cursor, false);
        checkArgsOnly(*stmt.cursor);
        if (!bindArguments(*stmt.cursor, s->cursor->params))
            error(306, "wrong number or types of arguments in call to '" + s->cursor->name + "'", stmt.cursor->pos);
        break;
    }
    case StmtKind::OpenFor:
        // OPEN :curs FOR ...: the client's cursor bind.
        if (stmt.cursor->kind == ExprKind::Bind) checkTarget(*stmt.cursor);
        else cursorSymbol(*stmt.cursor, true);
        if (stmt.sql) checkSql(*stmt.sql);
        if (stmt.value) checkExpr(*stmt.value);
        for (auto& a : stmt.usingArgs) checkExpr(*a);
        break;
    case StmtKind::Fetch:
        cursorSymbol(*stmt.cursor, true);
        for (auto& t : stmt.into) checkTarget(*t);
        if (stmt.bulk) checkBulkTargets(stmt.into);
        if (stmt.limit) checkExpr(*stmt.limit);
        break;
    case StmtKind::Close: cursorSymbol(*stmt.cursor, true); break;
    case StmtKind::ExecuteImmediate:
        checkExpr(*stmt.value);
        for (auto& t : stmt.into) checkTarget(*t);
        for (std::size_t i = 0; i < stmt.usingArgs.size(); ++i) {
            // A USING argument with a nonzero mode is checked as an assignment target, and one
            // with mode 0 as a plain expression.
            if (stmt.usingModes[i] != 0) checkTarget(*stmt.usingArgs[i]);
            else checkExpr(*stmt.usingArgs[i]);
        }
        break;
    case StmtKind::Goto: checkGoto(stmt); break;
    }
}

// Each BULK INTO target must be a plain name of collection type, not a record field (ref.field of
// 0 or more); any other target gives 497.
void Checker::checkBulkTargets(const std::vector<ExprPtr>& targets) {
    for (const auto& t : targets)
        if (t->kind != ExprKind::Name || t->ref.field >= 0 || t->ref.type.base != BaseType::Collection)
            error(497, "cannot mix between single row and multi-row (BULK) in INTO list", t->pos);
}

} // namespace engine::plsql

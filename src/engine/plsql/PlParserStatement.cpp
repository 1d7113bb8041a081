// Parsing of PL/SQL statements; embedded SQL is cut out as text for the SQL front end.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"

namespace engine::plsql {

namespace {

bool isSqlClauseWord(const sql::Token& t) {
    static const char* words[] = {"WHERE", "FOR", "GROUP", "ORDER", "CONNECT", "START", "HAVING", "UNION", "MINUS", "INTERSECT", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS"};
    if (!t.is(sql::TokenKind::Identifier)) return false;
    for (const char* w : words)
        if (t.text == w) return true;
    return false;
}

} // namespace

bool PlParser::atEnd(std::initializer_list<const char*> words) const {
    if (peek().is(sql::TokenKind::End)) return true;
    for (const char* w : words)
        if (isWord(w)) return true;
    return false;
}

std::vector<StmtPtr> PlParser::parseStatements(std::initializer_list<const char*> terminators) {
    std::vector<StmtPtr> out;
    while (!atEnd(terminators)) out.push_back(parseStatement());
    return out;
}

StmtPtr PlParser::parseStatement() {
    Nested nested(*this);
    // Every label before a statement names it for GOTO; the last one also names a loop or block.
    std::vector<std::string> labels;
    while (acceptOp("<<")) {
        labels.push_back(expectName());
        expectOp(">>");
    }
    // A label must precede a statement: one before END, ELSE, ELSIF, WHEN or EXCEPTION labels nothing.
    if (!labels.empty() && (peek().is(sql::TokenKind::End) || isWord("END") || isWord("ELSE") || isWord("ELSIF") ||
                            isWord("WHEN") || isWord("EXCEPTION")))
        unexpected("( begin case declare exit for goto if loop mod null raise return select update while with\n"
                   "   <an identifier> <a double-quoted delimited-identifier> <a bind variable> << continue close\n"
                   "   current delete fetch lock insert open rollback savepoint set sql run commit forall merge pipe purge");
    StmtPtr stmt = parseLabelledStatement(labels.empty() ? std::string() : labels.back());
    stmt->labels = std::move(labels);
    return stmt;
}

StmtPtr PlParser::parseLabelledStatement(const std::string& label) {
    SourcePos pos = here();
    auto stmt = std::make_shared<Stmt>();
    stmt->pos = pos;
    stmt->label = label;
    const sql::Token& t = peek();
    if (t.is(sql::TokenKind::Identifier)) {
        const std::string& w = t.text;
        if (w == "NULL" && isOp(";", 1)) {
            advance();
            expectOp(";");
            return stmt;
        }
        if (w == "PRAGMA" && isWord("INLINE", 1)) {
            // PRAGMA INLINE (subprogram, 'YES'|'NO'): advice to the optimizer, a null statement here
            advance();
            advance();
            skipParenthesized();
            expectOp(";");
            return stmt;
        }
        if (w == "IF") return parseIf(pos);
        if (w == "CASE") return parseCaseStatement(pos, label);
        if (w == "LOOP") {
            advance();
            stmt->kind = StmtKind::Loop;
            return parseLoopBody(stmt, label);
        }
        if (w == "WHILE") {
            advance();
            stmt->kind = StmtKind::While;
            stmt->value = parseExpression();
            expectWord("LOOP");
            return parseLoopBody(stmt, label);
        }
        if (w == "FOR") return parseFor(pos, label);
        if (w == "FORALL") return parseForall(pos);
        if (w == "EXIT" || (w == "CONTINUE" && !isOp(":=", 1) && !isOp("(", 1) && !isOp(".", 1))) {
            advance();
            stmt->kind = StmtKind::Exit;
            stmt->continueLoop = w == "CONTINUE";
            stmt->label.clear();
            if (peek().is(sql::TokenKind::Identifier) && !isWord("WHEN")) stmt->label = expectName();
            if (acceptWord("WHEN")) stmt->value = parseExpression();
            expectOp(";");
            return stmt;
        }
        if (w == "RETURN") {
            advance();
            stmt->kind = StmtKind::Return;
            if (!isOp(";")) stmt->value = parseExpression();
            expectOp(";");
            return stmt;
        }
        if (w == "PIPE" && isWord("ROW", 1)) {
            advance();
            advance();
            stmt->kind = StmtKind::PipeRow;
            expectOp("(");
            stmt->value = parseExpression();
            expectOp(")");
            expectOp(";");
            return stmt;
        }
        if (w == "RAISE") {
            advance();
            stmt->kind = StmtKind::Raise;
            if (!isOp(";")) {
                auto e = std::make_shared<Expr>();
                e->kind = ExprKind::Name;
                e->pos = here();
                e->parts.push_back(expectName());
                while (acceptOp(".")) e->parts.push_back(expectName());
                stmt->value = e;
            }
            expectOp(";");
            return stmt;
        }
        if (w == "GOTO") {
            advance();
            stmt->kind = StmtKind::Goto;
            stmt->label = expectName();
            expectOp(";");
            return stmt;
        }
        if (w == "DECLARE" || w == "BEGIN") {
            stmt->kind = StmtKind::Block;
            stmt->block = parseBlock(label);
            expectOp(";");
            return stmt;
        }
        if (w == "SELECT" || w == "WITH" || w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "MERGE") {
            stmt->kind = StmtKind::Sql;
            stmt->sql = parseSql(true);
            expectOp(";");
            return stmt;
        }
        if (w == "LOCK" || (w == "SET" && isWord("TRANSACTION", 1))) {
            stmt->kind = StmtKind::Sql;
            stmt->sql = parseSql(false);
            stmt->sql->isLock = true;
            expectOp(";");
            return stmt;
        }
        if (w == "OPEN") return parseOpen(pos);
        if (w == "FETCH") return parseFetch(pos);
        if (w == "CLOSE") {
            advance();
            stmt->kind = StmtKind::Close;
            stmt->cursor = parseTarget();
            expectOp(";");
            return stmt;
        }
        if (w == "EXECUTE" && isWord("IMMEDIATE", 1)) return parseExecuteImmediate(pos);
        if (w == "COMMIT") {
            advance();
            stmt->kind = StmtKind::Commit;
            acceptWord("WORK");
            if (acceptWord("COMMENT")) advance();
            // WRITE [IMMEDIATE | BATCH] [WAIT | NOWAIT]: when the redo is written, which this server does not tell apart
            if (acceptWord("WRITE"))
                while (acceptWord("IMMEDIATE") || acceptWord("BATCH") || acceptWord("WAIT") || acceptWord("NOWAIT")) {
                }
            if (isWord("FORCE")) refuse("COMMIT FORCE");
            expectOp(";");
            return stmt;
        }
        if (w == "ROLLBACK") {
            advance();
            stmt->kind = StmtKind::Rollback;
            acceptWord("WORK");
            if (acceptWord("TO")) {
                acceptWord("SAVEPOINT");
                stmt->toSavepoint = true;
                stmt->label = expectName();
            }
            expectOp(";");
            return stmt;
        }
        if (w == "SAVEPOINT") {
            advance();
            stmt->kind = StmtKind::Savepoint;
            stmt->label = expectName();
            expectOp(";");
            return stmt;
        }
    }
    StmtPtr s = parseNameStatement();
    s->label = label;
    expectOp(";");
    return s;
}

StmtPtr PlParser::parseNameStatement() {
    auto stmt = std::make_shared<Stmt>();
    stmt->pos = here();
    if (!isName(peek()) && !peek().is(sql::TokenKind::Bind)) unexpected();
    ExprPtr target = parseTarget();
    if (acceptOp(":=")) {
        stmt->kind = StmtKind::Assign;
        stmt->target = target;
        stmt->value = parseExpression();
        return stmt;
    }
    if (target->kind == ExprKind::Bind) unexpected(":=");
    if (target->kind == ExprKind::Name) target->kind = ExprKind::Call;
    stmt->kind = StmtKind::Call;
    stmt->value = target;
    return stmt;
}

// FORALL i IN lo .. hi | INDICES OF collection  dml;  a FOR loop over the one statement.
StmtPtr PlParser::parseForall(SourcePos pos) {
    auto stmt = std::make_shared<Stmt>();
    stmt->kind = StmtKind::ForRange;
    stmt->pos = pos;
    stmt->forall = true;
    expectWord("FORALL");
    stmt->loopVar = expectName();
    expectWord("IN");
    if (acceptWord("INDICES")) {
        expectWord("OF");
        stmt->indicesOf = parseAdditive();
        if (isWord("BETWEEN")) refuse("INDICES OF ... BETWEEN");
    } else if (isWord("VALUES") && isWord("OF", 1)) {
        refuse("FORALL ... VALUES OF");
    } else {
        stmt->low = parseAdditive();
        expectOp("..");
        stmt->high = parseAdditive();
    }
    if (isWord("SAVE"))
        refuse("FORALL ... SAVE EXCEPTIONS");
    if (!isWord("INSERT") && !isWord("UPDATE") && !isWord("DELETE") && !isWord("MERGE") && !isWord("EXECUTE"))
        unexpected("INSERT UPDATE DELETE MERGE EXECUTE");
    stmt->body.push_back(parseStatement());
    return stmt;
}

StmtPtr PlParser::parseIf(SourcePos pos) {
    auto stmt = std::make_shared<Stmt>();
    stmt->kind = StmtKind::If;
    stmt->pos = pos;
    expectWord("IF");
    for (;;) {
        ExprPtr cond = parseExpression();
        expectWord("THEN");
        auto body = parseStatements({"ELSIF", "ELSE", "END"});
        if (body.empty()) unexpected("a statement");
        stmt->branches.emplace_back(cond, std::move(body));
        if (acceptWord("ELSIF")) continue;
        break;
    }
    if (acceptWord("ELSE")) {
        stmt->elseBody = parseStatements({"END"});
        if (stmt->elseBody.empty()) unexpected("a statement");
    }
    expectWord("END");
    expectWord("IF");
    expectOp(";");
    return stmt;
}

// CASE [selector] WHEN ... THEN ... [ELSE ...] END CASE: an IF whose conditions compare the
// selector (evaluated for each WHEN, as it has no side effects in practice); without ELSE a
// case no WHEN takes raises CASE_NOT_FOUND.
StmtPtr PlParser::parseCaseStatement(SourcePos pos, const std::string& label) {
    auto stmt = std::make_shared<Stmt>();
    stmt->kind = StmtKind::If;
    stmt->pos = pos;
    stmt->label = label;
    expectWord("CASE");
    ExprPtr selector;
    if (!isWord("WHEN")) selector = parseExpression();
    if (!isWord("WHEN")) unexpected("when");
    while (acceptWord("WHEN")) {
        ExprPtr value = parseExpression();
        ExprPtr cond = value;
        if (selector) {
            cond = std::make_shared<Expr>();
            cond->kind = ExprKind::Compare;
            cond->pos = value->pos;
            cond->op = "=";
            cond->args = {selector, value};
        }
        expectWord("THEN");
        auto body = parseStatements({"WHEN", "ELSE", "END"});
        if (body.empty()) unexpected("a statement");
        stmt->branches.emplace_back(cond, std::move(body));
    }
    if (acceptWord("ELSE")) {
        stmt->elseBody = parseStatements({"END"});
        if (stmt->elseBody.empty()) unexpected("a statement");
    } else {
        stmt->caseNotFound = true;
    }
    expectWord("END");
    expectWord("CASE");
    if (!label.empty() && isWord(label.c_str())) advance();
    expectOp(";");
    return stmt;
}

StmtPtr PlParser::parseLoopBody(StmtPtr loop, const std::string& label) {
    loop->body = parseStatements({"END"});
    if (loop->body.empty()) unexpected("a statement");
    expectWord("END");
    expectWord("LOOP");
    if (!label.empty() && isWord(label.c_str())) advance();
    expectOp(";");
    return loop;
}

StmtPtr PlParser::parseFor(SourcePos pos, const std::string& label) {
    auto stmt = std::make_shared<Stmt>();
    stmt->pos = pos;
    stmt->label = label;
    expectWord("FOR");
    stmt->loopVar = expectName();
    expectWord("IN");
    stmt->reverse = acceptWord("REVERSE");
    if (isOp("(") && (isWord("SELECT", 1) || isWord("WITH", 1) || (isOp("(", 1) && isWord("SELECT", 2)))) {
        advance();
        stmt->kind = StmtKind::ForCursor;
        stmt->sql = parseCursorQuery();
        expectOp(")");
    } else {
        ExprPtr first = parseAdditive();
        if (acceptOp("..")) {
            stmt->kind = StmtKind::ForRange;
            stmt->low = first;
            stmt->high = parseAdditive();
        } else {
            if (first->kind != ExprKind::Name && first->kind != ExprKind::Call) unexpected("..");
            stmt->kind = StmtKind::ForCursor;
            stmt->cursor = first;
        }
    }
    expectWord("LOOP");
    return parseLoopBody(stmt, label);
}

StmtPtr PlParser::parseOpen(SourcePos pos) {
    auto stmt = std::make_shared<Stmt>();
    stmt->pos = pos;
    expectWord("OPEN");
    stmt->cursor = parseTarget();
    if (acceptWord("FOR")) {
        stmt->kind = StmtKind::OpenFor;
        if (isWord("SELECT") || isWord("WITH") || (isOp("(") && isWord("SELECT", 1))) {
            stmt->sql = parseCursorQuery();
        } else {
            stmt->value = parseExpression();
            if (acceptWord("USING")) {
                do {
                    int mode = 0;
                    if (acceptWord("IN")) mode = acceptWord("OUT") ? 2 : 0;
                    else if (acceptWord("OUT")) mode = 1;
                    stmt->usingArgs.push_back(parseExpression());
                    stmt->usingModes.push_back(mode);
                } while (acceptOp(","));
            }
        }
    } else {
        stmt->kind = StmtKind::Open;
    }
    expectOp(";");
    return stmt;
}

StmtPtr PlParser::parseFetch(SourcePos pos) {
    auto stmt = std::make_shared<Stmt>();
    stmt->pos = pos;
    stmt->kind = StmtKind::Fetch;
    expectWord("FETCH");
    stmt->cursor = parseTarget();
    if (acceptWord("BULK")) {
        expectWord("COLLECT");
        stmt->bulk = true;
    }
    expectWord("INTO");
    stmt->into = parseIntoList();
    if (stmt->bulk && acceptWord("LIMIT")) stmt->limit = parseAdditive();
    expectOp(";");
    return stmt;
}

StmtPtr PlParser::parseExecuteImmediate(SourcePos pos) {
    auto stmt = std::make_shared<Stmt>();
    stmt->pos = pos;
    stmt->kind = StmtKind::ExecuteImmediate;
    expectWord("EXECUTE");
    expectWord("IMMEDIATE");
    stmt->value = parseExpression();
    if (isWord("BULK") && isWord("COLLECT", 1)) refuse("EXECUTE IMMEDIATE ... BULK COLLECT");
    if (acceptWord("INTO")) stmt->into = parseIntoList();
    if (acceptWord("USING")) {
        do {
            int mode = 0;
            if (acceptWord("IN")) mode = acceptWord("OUT") ? 2 : 0;
            else if (acceptWord("OUT")) mode = 1;
            stmt->usingArgs.push_back(mode == 0 ? parseExpression() : parseTarget());
            stmt->usingModes.push_back(mode);
        } while (acceptOp(","));
    }
    if (acceptWord("RETURNING") || acceptWord("RETURN")) {
        expectWord("INTO");
        for (auto& e : parseIntoList()) {
            stmt->usingArgs.push_back(e);
            stmt->usingModes.push_back(1);
        }
    }
    expectOp(";");
    return stmt;
}

std::vector<ExprPtr> PlParser::parseIntoList() {
    std::vector<ExprPtr> targets;
    do targets.push_back(parseTarget());
    while (acceptOp(","));
    return targets;
}

// Cuts the statement's text out of the source up to the ';' (or the ')' closing an inline
// query), taking out INTO targets and turning WHERE CURRENT OF into a row id test.
std::shared_ptr<SqlText> PlParser::parseSql(bool allowInto) {
    auto sql = std::make_shared<SqlText>();
    sql->pos = here();
    sql->isQuery = isWord("SELECT") || isWord("WITH") || isOp("(");
    int segmentStart = peek().offset;
    int depth = 0;
    bool seenInto = false;
    bool seenReturning = false;
    for (;;) {
        const sql::Token& t = peek();
        if (t.is(sql::TokenKind::End)) unexpected(";");
        if (depth == 0 && (t.isOperator(";") || t.isOperator(")"))) break;
        if (t.isOperator("(")) ++depth;
        else if (t.isOperator(")")) --depth;
        bool bulkInto = depth == 0 && t.isWord("BULK") && isWord("COLLECT", 1);
        if (bulkInto && (!allowInto || !sql->isQuery || seenInto)) refuse("RETURNING ... BULK COLLECT");
        if (depth == 0 && allowInto && sql->isQuery && !seenInto && (bulkInto || t.isWord("INTO"))) {
            // Blanks in place of the INTO clause keep the SQL compiler's offsets those of the source.
            sql->text += sourceBetween(segmentStart, t.offset);
            if (bulkInto) {
                advance();
                advance();
                if (!isWord("INTO")) unexpected("INTO");
                sql->bulk = true;
            }
            advance();
            sql->into = parseIntoList();
            seenInto = true;
            segmentStart = peek().offset;
            sql->text += std::string(segmentStart - t.offset, ' ');
            continue;
        }
        if (depth == 0 && !sql->isQuery && (t.isWord("RETURNING") || t.isWord("RETURN"))) seenReturning = true;
        if (depth == 0 && seenReturning && !seenInto && t.isWord("INTO")) {
            // RETURNING ... INTO targets: the SQL statement returns into binds PLRET$n.
            advance();
            sql->text += sourceBetween(segmentStart, peek().offset);
            sql->into = parseIntoList();
            seenInto = true;
            for (std::size_t i = 0; i < sql->into.size(); ++i) sql->text += (i ? ", :" : ":") + returningBind(i);
            sql->text += " ";
            segmentStart = peek().offset;
            continue;
        }
        if (t.is(sql::TokenKind::Bind) && isOp(".", 1)) {
            // :NEW.x in a trigger's SQL: the record field is a PL/SQL name, its colon a blank.
            sql->text += sourceBetween(segmentStart, t.offset) + " ";
            segmentStart = t.offset + 1;
            advance();
            continue;
        }
        if (depth == 0 && t.isWord("CURRENT") && isWord("OF", 1)) {
            sql->text += sourceBetween(segmentStart, t.offset);
            advance();
            advance();
            sql->currentOf = expectName();
            sql->text += "ROWID = :PLCUR$ ";
            segmentStart = peek().offset;
            continue;
        }
        advance();
    }
    sql->text += sourceBetween(segmentStart, peek().offset);
    if (allowInto && sql->isQuery && !seenInto)
        throw PlCompileError(plsText(428, "an INTO clause is expected in this SELECT statement"), sql->pos.offset,
                             sql->pos.line, sql->pos.column, 428);
    return sql;
}

std::shared_ptr<SqlText> PlParser::parseCursorQuery() {
    std::size_t first = pos_;
    auto sql = parseSql(false);
    sql->isQuery = true;
    std::size_t last = pos_;
    // FOR UPDATE at the top level: the row id of the first table rides along as a hidden last
    // column, for WHERE CURRENT OF.
    int depth = 0;
    std::size_t fromIndex = 0;
    bool forUpdate = false;
    for (std::size_t i = first; i < last; ++i) {
        const sql::Token& t = tokens_[i];
        if (t.isOperator("(")) ++depth;
        else if (t.isOperator(")")) --depth;
        else if (depth == 0 && t.isWord("FROM") && !fromIndex) fromIndex = i;
        else if (depth == 0 && t.isWord("FOR") && i + 1 < last && tokens_[i + 1].isWord("UPDATE")) forUpdate = true;
    }
    if (!forUpdate || !fromIndex || !tokens_[first].isWord("SELECT") || !sql->currentOf.empty()) return sql;
    std::size_t listStart = first + 1;
    if (tokens_[listStart].isWord("DISTINCT")) return sql;
    std::size_t i = fromIndex + 1;
    std::string qualifier;
    if (i < last && isName(tokens_[i])) {
        qualifier = "\"" + tokens_[i].text + "\"";
        ++i;
        while (i + 1 < last && tokens_[i].isOperator(".")) {
            qualifier += ".\"" + tokens_[i + 1].text + "\"";
            i += 2;
        }
        if (i < last && tokens_[i].isOperator("@")) return sql;
        if (i < last && isName(tokens_[i]) &&
            !isSqlClauseWord(tokens_[i]))
            qualifier = "\"" + tokens_[i].text + "\"";
    }
    if (qualifier.empty()) return sql;
    std::string list = sourceBetween(tokens_[listStart].offset, tokens_[fromIndex].offset);
    std::string trimmed = list;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    if (trimmed == "*") list = qualifier + ".* ";
    std::string head = sourceBetween(tokens_[first].offset, tokens_[listStart].offset);
    std::string tail = sourceBetween(tokens_[fromIndex].offset, tokens_[last].offset);
    sql->text = head + list + ", " + qualifier + ".ROWID " + tail;
    sql->hiddenRowid = true;
    return sql;
}

} // namespace engine::plsql

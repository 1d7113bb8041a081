// Parsing of the server's own statements over the engine's tokens.
#include "engine/server/ControlStatement.h"

#include "engine/OraError.h"
#include "engine/sql/Lexer.h"

namespace engine::server {

namespace {

using sql::Token;
using sql::TokenKind;

class Reader {
public:
    explicit Reader(std::vector<Token> tokens) : t_(std::move(tokens)) {}
    const Token& peek(std::size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    bool word(const char* w) {
        if (!peek().isWord(w)) return false;
        ++pos_;
        return true;
    }
    void expect(const char* w) {
        if (!word(w)) throw oraError(905, {}, peek().offset);
    }
    bool op(const char* o) {
        if (!peek().isOperator(o)) return false;
        ++pos_;
        return true;
    }
    std::string name() {
        const Token& tok = peek();
        if (tok.kind != TokenKind::Identifier && tok.kind != TokenKind::QuotedIdentifier) throw oraError(905, {}, tok.offset);
        ++pos_;
        return tok.text;
    }
    // A value of SET: 'text', "text", a word or a number.
    std::string value() {
        const Token& tok = peek();
        if (tok.kind == TokenKind::End) throw oraError(936, {}, tok.offset);
        ++pos_;
        return tok.text;
    }
    void end() {
        if (peek().isOperator(";")) throw oraError(911, {}, peek().offset);
        if (peek().kind != TokenKind::End) throw oraError(933, {}, peek().offset);
    }
    const Token& take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }

private:
    std::vector<Token> t_;
    std::size_t pos_ = 0;
};

TableLockMode lockMode(Reader& r) {
    if (r.word("ROW")) {
        if (r.word("SHARE")) return TableLockMode::RowShare;
        r.expect("EXCLUSIVE");
        return TableLockMode::RowExclusive;
    }
    if (r.word("SHARE")) {
        if (r.word("UPDATE")) return TableLockMode::RowShare;
        if (r.word("ROW")) {
            r.expect("EXCLUSIVE");
            return TableLockMode::ShareRowExclusive;
        }
        return TableLockMode::Share;
    }
    r.expect("EXCLUSIVE");
    return TableLockMode::Exclusive;
}

// WRITE's [WAIT | NOWAIT] and [IMMEDIATE | BATCH], which servers take in either order.
void commitWrite(Reader& r) {
    bool how = false, when = false;
    for (;;) {
        if (!how && (r.word("IMMEDIATE") || r.word("BATCH"))) how = true;
        else if (!when && (r.word("WAIT") || r.word("NOWAIT"))) when = true;
        else return;
    }
}

// FORCE 'id' [, scn]: the id of an in-doubt distributed transaction.
void inDoubt(Reader& r, ControlStatement& c) {
    r.expect("FORCE");
    c.kind = ControlKind::ForceInDoubt;
    c.nameOffset = r.peek().offset;
    if (r.peek().kind != TokenKind::String) throw oraError(905, {}, r.peek().offset);
    c.name = r.value();
    if (r.op(",")) {
        if (r.peek().kind != TokenKind::Number) throw oraError(936, {}, r.peek().offset);
        r.take();
    }
}

std::vector<Setting> settings(Reader& r, bool system) {
    std::vector<Setting> list;
    do {
        Setting s;
        s.offset = r.peek().offset;
        s.name = r.name();
        // EVENTS 'event specification' takes no equal sign.
        if (s.name == "EVENTS" && r.peek().kind == TokenKind::String) {
            s.value = r.value();
            list.push_back(std::move(s));
            continue;
        }
        if (!r.op("=")) throw oraError(927, {}, r.peek().offset);
        s.value = r.value();
        list.push_back(std::move(s));
        // ALTER SYSTEM SET x = y SCOPE = BOTH ...: the scope does not matter here.
        if (system && (r.peek().isWord("SCOPE") || r.peek().isWord("SID") || r.peek().isWord("COMMENT"))) {
            r.take();
            if (!r.op("=")) throw oraError(927, {}, r.peek().offset);
            r.value();
        }
    } while (r.peek().kind == TokenKind::Identifier || r.peek().kind == TokenKind::QuotedIdentifier);
    return list;
}

} // namespace

std::optional<ControlStatement> parseControlStatement(std::string_view text) {
    Reader r(sql::Lexer::tokenize(text));
    ControlStatement c;
    if (r.word("COMMIT")) {
        c.kind = ControlKind::Commit;
        r.word("WORK");
        if (r.peek().isWord("FORCE")) {
            inDoubt(r, c);
        } else {
            if (r.word("COMMENT")) r.value();
            // WRITE [IMMEDIATE | BATCH] [WAIT | NOWAIT] says when the redo is written; every commit
            // here is durable before it returns, which all of them allow.
            if (r.word("WRITE")) commitWrite(r);
        }
    } else if (r.word("ROLLBACK")) {
        c.kind = ControlKind::Rollback;
        r.word("WORK");
        if (r.peek().isWord("FORCE")) {
            inDoubt(r, c);
        } else if (r.word("TO")) {
            r.word("SAVEPOINT");
            c.kind = ControlKind::RollbackToSavepoint;
            c.nameOffset = r.peek().offset;
            c.name = r.name();
        }
    } else if (r.word("SAVEPOINT")) {
        c.kind = ControlKind::Savepoint;
        c.nameOffset = r.peek().offset;
        c.name = r.name();
    } else if (r.peek().isWord("SET") && r.peek(1).isWord("TRANSACTION")) {
        r.take();
        r.take();
        c.kind = ControlKind::SetTransaction;
        // USE ROLLBACK SEGMENT x, READ ONLY, READ WRITE, ISOLATION LEVEL ...: all accepted as they are.
        while (r.peek().kind != TokenKind::End && !r.peek().isOperator(";")) r.take();
    } else if (r.peek().isWord("SET") && (r.peek(1).isWord("CONSTRAINT") || r.peek(1).isWord("CONSTRAINTS"))) {
        r.take();
        r.take();
        c.kind = ControlKind::NoEffect;
        if (!r.word("ALL")) {
            do {
                r.name();
                if (r.op(".")) r.name();
            } while (r.op(","));
        }
        if (!r.word("IMMEDIATE")) r.expect("DEFERRED");
    } else if (r.peek().isWord("SET") && r.peek(1).isWord("ROLE")) {
        throw unimplemented("SET ROLE", r.peek().offset);
    } else if (r.peek().isWord("LOCK") && r.peek(1).isWord("TABLE")) {
        r.take();
        r.take();
        c.kind = ControlKind::LockTable;
        do {
            LockedTable table;
            table.offset = r.peek().offset;
            table.name = r.name();
            if (r.op(".")) {
                table.owner = table.name;
                table.name = r.name();
            }
            if (r.peek().isWord("PARTITION") || r.peek().isWord("SUBPARTITION"))
                throw unimplemented("partition-extended table names", r.peek().offset);
            if (r.peek().isOperator("@")) throw unimplemented("LOCK TABLE over a database link", r.peek().offset);
            c.tables.push_back(std::move(table));
        } while (r.op(","));
        r.expect("IN");
        c.mode = lockMode(r);
        r.expect("MODE");
        c.nowait = r.word("NOWAIT");
        if (!c.nowait && r.word("WAIT")) {
            const Token& seconds = r.peek();
            if (seconds.kind != TokenKind::Number || seconds.text.find_first_not_of("0123456789") != std::string::npos ||
                seconds.text.size() > 9)
                throw oraError(30005, "missing or invalid WAIT interval", seconds.offset);
            c.waitSeconds = std::stoi(seconds.text);
            r.take();
        }
    } else if (r.peek().isWord("ALTER") && r.peek(1).isWord("SESSION")) {
        r.take();
        r.take();
        c.kind = ControlKind::AlterSession;
        if ((r.peek().isWord("ENABLE") || r.peek().isWord("DISABLE") || r.peek().isWord("FORCE")) &&
            r.peek(1).isWord("PARALLEL")) {
            c.kind = ControlKind::NoEffect;
            while (r.peek().kind != TokenKind::End && !r.peek().isOperator(";")) r.take();
        } else {
            if (!r.peek().isWord("SET") && r.peek().kind == TokenKind::Identifier)
                throw unimplemented("ALTER SESSION " + r.peek().text, r.peek().offset);
            r.expect("SET");
            c.settings = settings(r, false);
        }
    } else if (r.peek().isWord("ALTER") && r.peek(1).isWord("SYSTEM")) {
        r.take();
        r.take();
        if (r.word("ENABLE") || r.peek().isWord("DISABLE")) {
            c.enable = !r.word("DISABLE");
            c.kind = ControlKind::AlterSystemRestricted;
            r.expect("RESTRICTED");
            r.expect("SESSION");
        } else if (r.word("SET")) {
            c.kind = ControlKind::AlterSystemSet;
            c.settings = settings(r, true);
        } else {
            throw unimplemented("ALTER SYSTEM " + r.peek().text, r.peek().offset);
        }
    } else {
        return std::nullopt;
    }
    r.end();
    return c;
}

} // namespace engine::server

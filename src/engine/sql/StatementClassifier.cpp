// Statement kinds by their first words; text the lexer cannot read is "other", so that the
// executor reports the lexer's error in its own place.
#include "engine/sql/StatementClassifier.h"

#include "engine/OraError.h"
#include "engine/sql/Lexer.h"

namespace engine::sql {

StatementKind classifyStatement(std::string_view text) {
    try {
        Lexer lexer(text);
        Token first = lexer.next();
        if (first.isOperator("(")) return StatementKind::Query;
        if (first.isOperator("<<")) return StatementKind::PlSql;   // a labelled block
        if (first.kind != TokenKind::Identifier) return StatementKind::Other;
        const std::string& w = first.text;
        if (w == "SELECT" || w == "WITH") return StatementKind::Query;
        if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "MERGE") return StatementKind::Dml;
        if (w == "DECLARE" || w == "BEGIN" || w == "CALL") return StatementKind::PlSql;
        if (w == "ALTER") {
            Token second = lexer.next();
            return second.isWord("SESSION") || second.isWord("SYSTEM") ? StatementKind::Other : StatementKind::Ddl;
        }
        static const char* const ddl[] = {"CREATE", "DROP",  "GRANT",   "REVOKE", "TRUNCATE",  "COMMENT",
                                          "RENAME", "ANALYZE", "AUDIT", "NOAUDIT", "EXPLAIN", "PURGE", "FLASHBACK",
                                          "ASSOCIATE", "DISASSOCIATE", "ADMINISTER"};
        for (const char* word : ddl)
            if (w == word) return StatementKind::Ddl;
        return StatementKind::Other;
    } catch (const OraError&) {
        return StatementKind::Other;
    }
}

} // namespace engine::sql

// Recursive-descent parser of PL/SQL over the shared SQL lexer's tokens: blocks, declarations,
// statements, expressions and the CREATE statements of stored units.
#pragma once

#include "engine/plsql/PlAst.h"
#include "engine/plsql/PlCompileError.h"
#include "engine/sql/Ast.h"
#include "engine/sql/Token.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::plsql {

class PlParser {
public:
    // Throws PlCompileError (PLS-00103 and friends) with the position of the offending token.
    explicit PlParser(std::string_view text);

    Unit parseAnonymous();                 // [DECLARE ...] BEGIN ... END; (also CALL x(...))
    Unit parseCreate();                    // CREATE [OR REPLACE] PROCEDURE|FUNCTION|PACKAGE [BODY]|TRIGGER
    // CREATE [OR REPLACE] TRIGGER up to its body (whose place is `bodyOffset`), the body unread.
    Unit parseTriggerDescription();
private:
    // tokens (PlParser.cpp)
    const sql::Token& peek(std::size_t ahead = 0) const;
    const sql::Token& advance();
    bool isWord(const char* word, std::size_t ahead = 0) const { return peek(ahead).isWord(word); }
    bool isOp(const char* op, std::size_t ahead = 0) const { return peek(ahead).isOperator(op); }
    static bool isName(const sql::Token& t) { return t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier); }
    bool acceptWord(const char* word);
    bool acceptOp(const char* op);
    void expectWord(const char* word);
    void expectOp(const char* op);
    std::string expectName();                  // an identifier (keywords allowed where Oracle allows)
    [[noreturn]] void unexpected(const std::string& expecting = {}) const;
    // ORA-03001 naming `feature`, at the current token.
    [[noreturn]] void refuse(const std::string& feature) const;
    SourcePos posOf(const sql::Token& t) const { return SourcePos{t.offset, t.line, t.column}; }
    SourcePos here() const { return posOf(peek()); }
    // The value of a number token that is a whole number within 64 bits, or none.
    static std::optional<std::int64_t> wholeNumber(const sql::Token& t);
    [[noreturn]] void failAt(const sql::Token& t, int pls, const std::string& text) const;
    std::string sourceBetween(int from, int to) const { return text_.substr(from, to - from); }

    // blocks and declarations (PlParserBlock.cpp)
    BlockPtr parseBlock(const std::string& label);            // DECLARE/BEGIN
    BlockPtr parseBody(std::vector<Decl> decls, SourcePos pos, const std::string& label);
    std::vector<Decl> parseDeclarations(bool inPackageHeader);
    Decl parseDeclaration(bool inPackageHeader);
    SubprogramPtr parseSubprogram(bool allowBody);            // after PROCEDURE/FUNCTION word
    void parseSubprogramBody(Subprogram& sub);                // IS|AS declarations BEGIN ... END;
    std::vector<ParamDecl> parseParams();
    TypeRef parseType();
    void parseDatetimeType(TypeRef& t);                       // TIMESTAMP ... / INTERVAL ...
    void skipParenthesized();                                 // ( ... ) with what it holds, if there
    std::vector<Handler> parseHandlers();

    // statements (PlParserStatement.cpp)
    std::vector<StmtPtr> parseStatements(std::initializer_list<const char*> terminators);
    StmtPtr parseStatement();
    StmtPtr parseLabelledStatement(const std::string& label);   // after its <<labels>>
    StmtPtr parseIf(SourcePos pos);
    StmtPtr parseForall(SourcePos pos);
    StmtPtr parseCaseStatement(SourcePos pos, const std::string& label);
    StmtPtr parseLoopBody(StmtPtr loop, const std::string& label);
    StmtPtr parseFor(SourcePos pos, const std::string& label);
    StmtPtr parseOpen(SourcePos pos);
    StmtPtr parseFetch(SourcePos pos);
    StmtPtr parseExecuteImmediate(SourcePos pos);
    StmtPtr parseNameStatement();
    std::shared_ptr<SqlText> parseSql(bool allowInto);        // up to the ';' at depth 0
    std::shared_ptr<SqlText> parseCursorQuery();              // a query up to ';' or the closing ')'
    std::vector<ExprPtr> parseIntoList();
    bool atEnd(std::initializer_list<const char*> words) const;

    // expressions (PlParserExpression.cpp): the SQL expression parser reads them
    ExprPtr parseExpression();                                // a value or a condition
    ExprPtr parseAdditive();                                  // a value only (FOR's bounds)
    ExprPtr parseSqlExpression(bool condition);
    ExprPtr lower(const sql::ast::Expr& e);                   // the SQL tree as PL/SQL's
    SourcePos posAt(int offset) const;
    void parseArguments(Expr& call);
    ExprPtr parseTarget();                                    // assignment / INTO target
    ExprPtr correlationField();                               // :NEW.x / :OLD.x, or null

    // stored units (PlParserUnit.cpp)
    void parseOwnerAndName(std::string& owner, std::string& name);   // [owner.]name
    void parseTriggerHeader(Unit& unit);
    void parseDmlTriggerEvents(Unit& unit);      // ... ON table [REFERENCING] [FOR EACH ROW]
    void parseSystemTriggerEvents(Unit& unit);   // ... ON SCHEMA | DATABASE
    void parseCompoundBody(Unit& unit);   // COMPOUND TRIGGER ... END (PlParserCompound.cpp)
    // types (PlParserType.cpp)
    void parseTypeUnit(Unit& unit);                           // after CREATE [OR REPLACE] TYPE
    void parseCollectionType(TypeDecl& t, bool allowIndexBy); // TABLE OF ... / VARRAY(n) OF ...
    // An object type's method: its header in the type (`withBody` false) or with its body in the
    // type body; null for a PRAGMA among the type's methods.
    SubprogramPtr parseMethod(const std::string& typeName, bool withBody);
    bool atMethod() const;                                    // a method's first word

    // Blocks, statements and subprograms nested within each other: PLS-00102 beyond the limit,
    // before the recursion of this parser or of the phases after it can exhaust the stack.
    static constexpr int kMaxNesting = 255;
    class Nested {
    public:
        explicit Nested(PlParser& parser);
        ~Nested() { --parser_.nesting_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        PlParser& parser_;
    };

    std::string text_;
    std::vector<sql::Token> tokens_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
};

} // namespace engine::plsql

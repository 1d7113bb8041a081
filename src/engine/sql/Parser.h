// Recursive-descent parser of Oracle SQL over a token vector; PL/SQL reuses it for the
// expressions and queries inside its statements.
#pragma once

#include "engine/sql/Ast.h"
#include "engine/sql/Token.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sql {

class Parser {
public:
    // `tokens` must end with the End token (Lexer::tokenize gives that).
    explicit Parser(std::vector<Token> tokens, std::size_t position = 0);
    // PL/SQL's parser hands its expressions here, over its own tokens (which must outlive the
    // parser and end with the End token). PL/SQL's own forms are then read too: named
    // arguments (name => value), cursor attributes (c%FOUND), ** and a trigger's :NEW.column.
    struct PlSql {};
    Parser(const std::vector<Token>& tokens, std::size_t position, PlSql);

    // A whole SELECT, INSERT, UPDATE or DELETE up to the end of the tokens. Throws OraError.
    ast::Statement parseStatement();

    // The statement is embedded in PL/SQL: a qualified name may begin with a word SQL reserves
    // but PL/SQL does not (a record `row` of a cursor loop), as PL/SQL hands it over as a bind.
    void allowPlSqlNames() { plsqlNames_ = true; }

    // The pieces, each stopping at the first token that cannot continue it.
    ast::QueryPtr parseQuery();
    ast::ExprPtr parseExpression();   // a value: arithmetic, calls, CASE, subqueries
    ast::ExprPtr parseCondition();    // a boolean: comparisons, AND/OR/NOT, IN, LIKE ...

    std::size_t position() const { return pos_; }
    void setPosition(std::size_t position) { pos_ = position; }
    const Token& peek(std::size_t ahead = 0) const;
    const std::vector<Token>& tokens() const { return *tokens_; }

    // Words that end a table reference or expression, so they never become an alias.
    static bool isClauseWord(const std::string& upperWord);

    static ast::ExprPtr makeExpr(ast::ExprKind kind, int offset);   // a node of `kind` at `offset`
    static ast::ExprPtr both(ast::ExprPtr a, ast::ExprPtr b);        // a AND b; either alone when the other is null

    // How deep expressions and queries may nest (each operand of a left-deep chain counts as a
    // level, since later phases walk that chain recursively): ORA-03095 and ORA-01778 beyond.
    static constexpr int kMaxExpressionDepth = 255;
    static constexpr int kMaxQueryDepth = 255;

private:
    // cursor
    const Token& current() const { return peek(0); }
    const Token& advance();
    bool acceptWord(const char* word);
    bool acceptOperator(const char* op);
    void expectWord(const char* word, int code);
    void expectOperator(const char* op, int code);
    [[noreturn]] void fail(int code, const Token& at, const std::string& detail = {}) const;
    bool atName() const;            // an identifier usable as a name here (quoted or non-reserved)
    std::string takeName(int codeWhenMissing);

    // expressions (ParseExpression.cpp)
    ast::ExprPtr parseOr();
    ast::ExprPtr parseAnd();
    ast::ExprPtr parseNot();
    ast::ExprPtr parsePredicate();
    ast::ExprPtr parseInTail(ast::ExprPtr value, bool negated, int offset);
    ast::ExprPtr parseArithmetic();
    // ParseCollection.cpp: `x [NOT] MEMBER OF c`, `c [NOT] SUBMULTISET OF d`, `c IS [NOT] A SET`,
    // `c IS [NOT] EMPTY` (null for none of them), and `c MULTISET UNION|INTERSECT|EXCEPT [ALL|DISTINCT] d`:
    // calls named after the operator, wrapped in NOT when negated.
    ast::ExprPtr parseCollectionCondition(const ast::ExprPtr& left);
    ast::ExprPtr parseMultisetOperator(const ast::ExprPtr& left);
    void parseTreat(ast::Expr& call);   // TREAT(x AS [REF] [schema.]type), after its "("
    ast::ExprPtr parseTerm();
    ast::ExprPtr parseUnary();
    ast::ExprPtr parsePrimary();
    ast::ExprPtr parseNameOrCall();
    ast::ExprPtr parseDatetimeLiteral();
    // ParseInterval.cpp: INTERVAL 'text' DAY|HOUR|MINUTE|SECOND ... as its number of days, or
    // YEAR|MONTH ... as its number of months (marked as such, see addsMonths).
    ast::ExprPtr parseIntervalLiteral();
    // `left + right` or `left - right` where right is a year-to-month literal: ADD_MONTHS; else null.
    static ast::ExprPtr addsMonths(const std::string& op, const ast::ExprPtr& left, const ast::ExprPtr& right);
    void refuseUnkeptArgumentClause(const ast::Expr& call) const;
    void parseCallTail(ast::Expr& call);
    void acceptNullsTreatment(ast::Expr& call);
    void parseFieldOfCall(ast::Expr& call);
    static const char* unrunFunctionFamily(const std::string& name);
    void parseJsonObject(ast::Expr& call);   // WITHIN GROUP (...), KEEP (...), OVER (...)
    std::shared_ptr<ast::WindowSpec> parseWindow();
    ast::FrameBound parseFrameBound();
    ast::ExprPtr parseCase();
    ast::ExprPtr parseLnnvl(int offset);   // after LNNVL (; ParseLnnvl.cpp
    bool atQueryStart() const;      // SELECT, or ( leading to SELECT

    // queries (ParseSelect.cpp)
    void parseWithClause();
    ast::QueryPtr expandGroupingSets(ast::QueryPtr query);   // ParseGroupingSets.cpp
    ast::QueryPtr parseSetTerm();
    std::shared_ptr<ast::QueryBlock> parseBlock();
    ast::SelectItem parseSelectItem();
    ast::FromItemPtr parseFromItem();
    ast::FromItemPtr parseTableReference();
    ast::FromItemPtr parseApply(ast::FromItemPtr left);   // ParseApply.cpp: CROSS|OUTER APPLY item
    std::string parseAlias();
    void refuseRowPatternsAndPivots();   // PIVOT, UNPIVOT, MATCH_RECOGNIZE
    std::string parseLinkName();
    std::vector<ast::OrderItem> parseOrderBy();
    ast::ForUpdate parseForUpdate();
    bool startsRowLimit() const;           // OFFSET n ROWS or FETCH FIRST|NEXT
    void parseRowLimit(ast::Query& query);
    std::string spanText(std::size_t first, std::size_t last) const;

    // MERGE (ParseMerge.cpp)
    std::vector<ast::Statement> parseMerge();

    // INSERT ALL and INSERT FIRST (ParseMultitableInsert.cpp)
    std::vector<ast::Statement> parseMultitableInsert();

    // DML (ParseDml.cpp)
    std::shared_ptr<ast::InsertStatement> parseInsert();
    std::shared_ptr<ast::UpdateStatement> parseUpdate();
    std::shared_ptr<ast::DeleteStatement> parseDelete();
    ast::TableTarget parseTarget(bool allowAlias);
    std::optional<ast::Returning> parseReturning();
    std::shared_ptr<ast::ErrorLogging> parseErrorLogging();   // ParseErrorLogging.cpp; null when none

    // One more level of nesting while it lives; fails once the statement nests too deep.
    class Deeper {
    public:
        // `levels`: 1 for a nested expression or query, 0 for a chain that only counts its operands.
        Deeper(Parser& parser, int levels, bool query = false);
        ~Deeper();
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;
        void another();   // one more operand of a chain: a level more until this ends

    private:
        Parser& parser_;
        bool query_;
        int levels_;
    };
    void checkDepth() const;

    std::vector<Token> owned_;
    const std::vector<Token>* tokens_ = &owned_;
    std::size_t pos_ = 0;
    bool plsql_ = false;
    bool plsqlNames_ = false;
    int depth_ = 0;
    int queryDepth_ = 0;
    std::vector<std::map<std::string, ast::QueryPtr>> withScopes_;   // the WITH names in force
    std::vector<std::string> definingWith_;                          // WITH names being defined
};

} // namespace engine::sql

// DML error logging: LOG ERRORS [INTO [schema.]table] [(simple_expression)] [REJECT LIMIT {n | UNLIMITED}].
#include "engine/sql/Parser.h"

namespace engine::sql {

std::shared_ptr<ast::ErrorLogging> Parser::parseErrorLogging() {
    if (!current().isWord("LOG") || !peek(1).isWord("ERRORS")) return nullptr;
    auto logging = std::make_shared<ast::ErrorLogging>();
    logging->offset = advance().offset;   // LOG
    advance();                            // ERRORS
    if (acceptWord("INTO")) logging->table = parseTarget(false);
    if (acceptOperator("(")) {
        logging->tag = parseArithmetic();
        expectOperator(")", 907);
    }
    if (acceptWord("REJECT")) {
        expectWord("LIMIT", 905);
        if (acceptWord("UNLIMITED")) logging->unlimited = true;
        else logging->rejectLimit = parseArithmetic();
    }
    return logging;
}

} // namespace engine::sql

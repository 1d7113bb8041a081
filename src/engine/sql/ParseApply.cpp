// CROSS APPLY and OUTER APPLY: a join whose right side may read the columns of the items to its left.
#include "engine/sql/Parser.h"

namespace engine::sql {

using namespace ast;

// CROSS APPLY keeps a left row only when the right side gives it rows (an inner join);
// OUTER APPLY keeps it with NULLs otherwise (a left join). Neither has a join condition.
FromItemPtr Parser::parseApply(FromItemPtr left) {
    auto join = std::make_shared<FromItem>();
    join->kind = FromItem::Kind::Join;
    join->offset = current().offset;
    join->join = current().isWord("CROSS") ? JoinType::Cross : JoinType::Left;
    advance();   // CROSS | OUTER
    advance();   // APPLY
    join->left = std::move(left);
    join->right = parseTableReference();
    join->right->lateral = true;
    return join;
}

} // namespace engine::sql

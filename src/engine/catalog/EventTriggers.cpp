/*
 * Lists the enabled event triggers that fire for a user, joined to their owner and name and
 * ordered by object number. A schema trigger counts only when its owner's name equals `user`,
 * since the match is on the name and not on the user number; a database trigger counts for
 * everyone.
 */
#include "engine/catalog/EventTriggers.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

std::vector<TriggerName> enabledEventTriggers(sqlite3* db, const std::string& user) {
    SqliteStatement q(db, "SELECT t.\"OBJ#\", u.\"NAME\", o.\"NAME\" FROM \"SYS.TRIGGER$\" t "
                          "JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = t.\"OBJ#\" JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" "
                          "WHERE t.\"ENABLED\" = 1 AND ((t.\"BASEOBJECT\" = ?1 AND u.\"NAME\" = ?3) OR t.\"BASEOBJECT\" = ?2) "
                          "ORDER BY t.\"OBJ#\"");
    q.bind(1, kSchemaTriggerBase).bind(2, kDatabaseTriggerBase).bind(3, user);
    std::vector<TriggerName> triggers;
    while (q.step()) triggers.push_back({q.integer(0), q.text(1), q.text(2)});
    return triggers;
}

} // namespace engine::catalog

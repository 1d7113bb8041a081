#include "engine/catalog/SessionRows.h"

#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

void replaceSessionRows(sqlite3* db, const std::vector<SessionRow>& sessions) {
    sqlite::execSql(db, "DELETE FROM \"SYS.X$SESSION\"");
    sqlite::SqliteStatement ins(db, "INSERT INTO \"SYS.X$SESSION\" (\"SID\", \"SERIAL#\", \"USER#\", \"USERNAME\", \"SCHEMANAME\", "
                                    "\"OSUSER\", \"MACHINE\", \"TERMINAL\", \"PROGRAM\", \"STATUS\", \"LOGON_TIME\", \"LAST_CALL_ET\", "
                                    "\"BLOCK_GETS\", \"CONSISTENT_GETS\", \"PHYSICAL_READS\", \"BLOCK_CHANGES\", \"CONSISTENT_CHANGES\", "
                                    "\"CLIENT_IDENTIFIER\") "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
    for (const auto& s : sessions) {
        ins.reset();
        ins.bind(1, s.sid).bind(2, s.serial).bind(3, s.userId);
        ins.bind(4, s.userName).bind(5, s.schemaName).bind(6, s.osUser).bind(7, s.machine);
        ins.bind(8, s.terminal).bind(9, s.program).bind(10, s.status).bind(11, s.logonTime).bind(12, s.lastCallSeconds);
        ins.bind(13, s.blockGets).bind(14, s.consistentGets).bind(15, s.physicalReads);
        ins.bind(16, s.blockChanges).bind(17, s.consistentChanges);
        ins.bind(18, s.clientIdentifier);
        ins.run();
    }
}

} // namespace engine::catalog

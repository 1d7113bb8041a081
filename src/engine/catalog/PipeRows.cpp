#include "engine/catalog/PipeRows.h"

#include "engine/Value.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

void replacePipeRows(sqlite3* db, const std::vector<PipeRow>& pipes) {
    sqlite::execSql(db, "DELETE FROM \"SYS.X$DB_PIPES\"");
    sqlite::SqliteStatement insert(db, "INSERT INTO \"SYS.X$DB_PIPES\" (\"OWNERID\", \"NAME\", \"TYPE\", \"PIPE_SIZE\") "
                                       "VALUES (?1, ?2, ?3, ?4)");
    for (const PipeRow& pipe : pipes) {
        insert.reset();
        insert.bind(1, pipe.ownerId ? Value::integer(*pipe.ownerId) : Value::null());
        insert.bind(2, pipe.name).bind(3, std::string(pipe.isPrivate ? "PRIVATE" : "PUBLIC")).bind(4, pipe.size);
        insert.run();
    }
}

} // namespace engine::catalog

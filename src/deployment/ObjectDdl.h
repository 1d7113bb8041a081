// The CREATE OR REPLACE text of a stored object, read from the data dictionary, for re-creating it on another database.
#pragma once

#include <QString>

namespace dbaccess {
class Session;
}

namespace deployment {

class ObjectDdl {
public:
    // The text that creates `owner`'s object `name` of `type` again: functions, procedures,
    // packages and package bodies from their source lines, triggers with their condition, views
    // with their query. Empty for other types and for objects the dictionary does not show.
    // Throws OracleError when the dictionary cannot be read.
    static QString buildObjectDdl(dbaccess::Session& session, const QString& owner, const QString& name, const QString& type);
};

} // namespace deployment

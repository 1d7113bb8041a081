// The structure validation's statements: the table for the invalid rows, the owner's tables, one table's analysis and what it found; each for a worker holding the main session.
#pragma once

#include <QString>

namespace dbaccess {
class DataSet;
class Session;
}

namespace maintenance {

class TableValidation {
public:
    // Empties the invalid rows of the last validation, creating their table where it is
    // missing; throws the error of the creation.
    static void prepare(dbaccess::Session& session);

    // Reads the tables of `owner` (as the dictionary holds it) whose name is like `filter`, every
    // row fetched. An empty list of an owner `typedOwner` who is no user closes the data set and
    // gives false; a failed read throws.
    static bool openTables(dbaccess::DataSet& quTables, const QString& owner, const QString& filter, const QString& typedOwner);
    // Whether `owner` is a user of the database (throws the server's error).
    static bool ownerExists(dbaccess::Session& session, const QString& owner);

    // ANALYZE ... VALIDATE STRUCTURE of one table; throws the server's error.
    static void analyse(dbaccess::Session& session, const QString& owner, const QString& table, bool cascade);
    // The invalid rows the analyses found, every row fetched; their count.
    static int openInvalidRows(dbaccess::DataSet& quNapake);
};

} // namespace maintenance

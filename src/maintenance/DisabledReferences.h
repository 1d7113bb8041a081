// The disabled references window's statements: an owner's disabled keys, one key's description, the rows that stop it and enabling it; each for a worker holding the main session.
#pragma once

#include "maintenance/DisabledReferenceQuery.h"

#include <QString>

namespace dbaccess {
class DataSet;
class Session;
}

namespace maintenance {

class DisabledReferences {
public:
    // The disabled keys of `owner` (empty: of every owner), every row fetched.
    static void openKeys(dbaccess::DataSet& quConsNap, const QString& owner);

    // A key as a row of the list names it.
    struct KeyRow {
        QString owner;
        QString table;
        QString name;
        QString referencedOwner;
        QString referencedKey;   // empty: the key references no table
    };
    // The key's columns and, when it references a key, that key's table and columns; read
    // through `quCol` and `quColName`, which are left closed.
    static DisabledKey describe(dbaccess::DataSet& quCol, dbaccess::DataSet& quColName, const KeyRow& row);

    // Opens the violating rows of the key whose query `quNapake` holds.
    static void openRows(dbaccess::DataSet& quNapake);
    // ALTER TABLE ... ENABLE CONSTRAINT; throws what stops it (ORA-02298).
    static void enable(dbaccess::Session& session, const QString& owner, const QString& table, const QString& key);
};

} // namespace maintenance

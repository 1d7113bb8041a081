// The dictionary lookups of the reference and dependants trees, answered on one session.
#include "sqltools/SessionReferenceLookup.h"

#include "access/DataSet.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/TreeQueries.h"

namespace sqltools {

namespace {

// The first two fields of every row, as owner and name.
std::vector<OwnedName> ownedNames(dbaccess::DataSet& dataSet) {
    // Stops at once on an empty set; otherwise it reads each row until eof.
    std::vector<OwnedName> names;
    for (; !dataSet.isEmpty() && !dataSet.eof(); dataSet.next())
        names.push_back({dataSet.field(0).asString(), dataSet.field(1).asString()});
    return names;
}

std::vector<OwnedName> readNames(dbaccess::Session& session, const QStringList& sql,
                                 const QList<QPair<QString, QString>>& variables, const char* ownerField,
                                 const char* nameField) {
    dbaccess::DataSet dataSet(session);
    openReadOnly(dataSet, sql, variables);
    // Without field names, the first two columns by position give the owner and the name.
    if (!ownerField)
        return ownedNames(dataSet);
    std::vector<OwnedName> names;
    for (; !dataSet.isEmpty() && !dataSet.eof(); dataSet.next())
        names.push_back({dataSet.field(QString::fromLatin1(ownerField)).asString(),
                         dataSet.field(QString::fromLatin1(nameField)).asString()});
    return names;
}

} // namespace

// The statements are given in the order of the aggregate's members, with "oper" as the variable
// that carries the owner into each of them.
ReferenceStatements treeReferenceStatements() {
    return {queries::foreignKeys(),  queries::constraintTable(),   queries::constraintColumnList(),
            queries::primaryKeys(),  queries::referencingTables(), QStringLiteral("oper")};
}

ReferenceLookup sessionReferenceLookup(dbaccess::Session& session, const ReferenceStatements& statements) {
    // The session is captured by pointer in every lambda, so it must outlive the returned lookup.
    dbaccess::Session* on = &session;
    // The lambdas capture statements and the variable name by value, so the lookup does not depend
    // on the caller's copies.
    const QString owner = statements.ownerVariable;
    ReferenceLookup lookup;
    lookup.foreignKeys = [on, statements, owner](const QString& user, const QString& table) {
        // Foreign keys yield the referenced constraint, read from the R_OWNER and
        // R_CONSTRAINT_NAME fields by name.
        return readNames(*on, statements.foreignKeys, {{owner, user}, {QStringLiteral("tabela"), table}}, "R_OWNER",
                         "R_CONSTRAINT_NAME");
    };
    lookup.constraintTable = [on, statements, owner](const QString& user, const QString& constraint) {
        const std::vector<OwnedName> found =
            readNames(*on, statements.constraintTable, {{owner, user}, {QStringLiteral("cons"), constraint}}, nullptr, nullptr);
        // With no row, the queried owner is kept and the table name is empty; with several rows,
        // the first one is used.
        return found.empty() ? OwnedName{user, QString()} : found.front();
    };
    lookup.constraintColumns = [on, statements, owner](const QString& user, const QString& constraint) {
        dbaccess::DataSet quColRef(*on);
        // Only the first field of each row is read, in the order the statement returns the rows.
        openReadOnly(quColRef, statements.constraintColumns, {{owner, user}, {QStringLiteral("cons"), constraint}});
        QStringList columns;
        for (; !quColRef.isEmpty() && !quColRef.eof(); quColRef.next())
            columns << quColRef.field(0).asString();
        return columns;
    };
    lookup.primaryKeys = [on, statements, owner](const QString& user, const QString& table) {
        // Primary keys bind the table as :tabela and read owner and name from the first two
        // fields.
        return readNames(*on, statements.primaryKeys, {{owner, user}, {QStringLiteral("tabela"), table}}, nullptr, nullptr);
    };
    lookup.dependants = [on, statements, owner](const QString& user, const QString& key) {
        // Dependants bind the key's name as :pk; each row gives the owner and table of a
        // referencing table.
        return readNames(*on, statements.dependants, {{owner, user}, {QStringLiteral("pk"), key}}, nullptr, nullptr);
    };
    return lookup;
}

// Uses the default tree statements, with "oper" as the owner variable.
ReferenceLookup sessionReferenceLookup(dbaccess::Session& session) {
    return sessionReferenceLookup(session, treeReferenceStatements());
}

} // namespace sqltools

// The dictionary lookups of the reference and dependants trees, answered on one session.
#include "sqltools/SessionReferenceLookup.h"

#include "access/DataSet.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/TreeQueries.h"

namespace sqltools {

namespace {

std::vector<OwnedName> ownedNames(dbaccess::DataSet& dataSet, const char* ownerField, const char* nameField) {
    std::vector<OwnedName> names;
    for (; !dataSet.isEmpty() && !dataSet.eof(); dataSet.next())
        names.push_back({dataSet.field(QString::fromLatin1(ownerField)).asString(),
                         dataSet.field(QString::fromLatin1(nameField)).asString()});
    return names;
}

} // namespace

ReferenceLookup sessionReferenceLookup(dbaccess::Session& session) {
    dbaccess::Session* on = &session;
    ReferenceLookup lookup;
    lookup.foreignKeys = [on](const QString& owner, const QString& table) {
        dbaccess::DataSet quRef(*on);
        openReadOnly(quRef, queries::foreignKeys(), {{QStringLiteral("oper"), owner}, {QStringLiteral("tabela"), table}});
        return ownedNames(quRef, "R_OWNER", "R_CONSTRAINT_NAME");
    };
    lookup.constraintTable = [on](const QString& owner, const QString& constraint) {
        dbaccess::DataSet quDeepRef(*on);
        openReadOnly(quDeepRef, queries::constraintTable(),
                     {{QStringLiteral("oper"), owner}, {QStringLiteral("cons"), constraint}});
        const std::vector<OwnedName> found = ownedNames(quDeepRef, "OWNER", "TABLE_NAME");
        return found.empty() ? OwnedName{owner, QString()} : found.front();
    };
    lookup.constraintColumns = [on](const QString& owner, const QString& constraint) {
        dbaccess::DataSet quColRef(*on);
        openReadOnly(quColRef, queries::constraintColumnList(),
                     {{QStringLiteral("oper"), owner}, {QStringLiteral("cons"), constraint}});
        return columnValues(quColRef, QStringLiteral("COLUMN_NAME"));
    };
    lookup.primaryKeys = [on](const QString& owner, const QString& table) {
        dbaccess::DataSet quPK(*on);
        openReadOnly(quPK, queries::primaryKeys(), {{QStringLiteral("oper"), owner}, {QStringLiteral("tabela"), table}});
        return ownedNames(quPK, "OWNER", "CONSTRAINT_NAME");
    };
    lookup.dependants = [on](const QString& owner, const QString& key) {
        dbaccess::DataSet quDepen(*on);
        openReadOnly(quDepen, queries::referencingTables(), {{QStringLiteral("oper"), owner}, {QStringLiteral("pk"), key}});
        return ownedNames(quDepen, "OWNER", "TABLE_NAME");
    };
    return lookup;
}

} // namespace sqltools

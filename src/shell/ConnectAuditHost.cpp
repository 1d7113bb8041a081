// Counts the audit tables behind the audit link and in PLOM to decide where auditing is kept.
#include "shell/ConnectAuditHost.h"

#include "access/OracleError.h"
#include "access/OracleName.h"
#include "shell/ShellQueries.h"
#include "workspace/Workspace.h"

namespace shell {

namespace {

// The number of AUD_ tables of `owner`, read through `link` when it is not empty; 0 on failure.
int countAuditTables(workspace::Workspace& main, const QString& link, const QString& owner) {
    try {
        dbaccess::DataSet& count = main.quDynSistem1;
        count.close();
        count.setSqlText(queries::auditTables(link));
        count.deleteVariables();
        count.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
        count.setVariable(QStringLiteral("lastnik"), owner);
        count.open();
        const int tables = count.isEmpty() ? 0 : static_cast<int>(count.field(QStringLiteral("VSEH")).asInteger());
        count.close();
        return tables;
    } catch (const dbaccess::OracleError&) {
        main.quDynSistem1.close();
        return 0;
    }
}

} // namespace

QString detectAuditHost(workspace::Workspace& main, const QString& /*user*/) {
    main.p_hostAuditUpor.clear();
    main.p_hostAuditHost.clear();
    const bool wasInTransaction = main.osOracle.inTransaction();
    QString result;
    int count = 0;

    dbaccess::DataSet& link = main.quDynSistem1;
    link.close();
    link.deleteVariables();
    link.setSqlText(queries::auditLink());
    link.open();
    if (!link.isEmpty()) {
        main.p_hostAuditUpor = link.field(QStringLiteral("USERNAME")).asString();
        main.p_hostAuditHost = link.field(QStringLiteral("HOST")).asString();
        link.close();
        // The audit database is reached through a link named after its host, as installations
        // name their links; without one the count fails and the local tables decide.
        // A host that is no Oracle name cannot be a link's name; it would only be spliced into
        // the statement, so the local tables decide.
        if (dbaccess::isOracleNamePath(main.p_hostAuditHost))
            count = countAuditTables(main, u'@' + main.p_hostAuditHost, main.p_hostAuditUpor);
        if (count > 5)
            result = QStringLiteral("Z");
    }
    link.close();

    // Exactly 5 remote tables decide like fewer, so that the result is never left empty.
    if (count <= 5)
        result = countAuditTables(main, QString(), QStringLiteral("PLOM")) < 6 ? QStringLiteral("N")
                                                                             : QStringLiteral("L");

    if (!wasInTransaction && main.osOracle.inTransaction())
        main.osOracle.rollback();
    return result;
}

} // namespace shell

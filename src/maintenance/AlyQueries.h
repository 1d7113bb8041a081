// The statements of the analysis panel.
#pragma once

#include "maintenance/JobPanelQueries.h"
#include "maintenance/ServerJobStatements.h"

namespace maintenance::alyqueries {

inline QString jobs() { return jobqueries::jobRow(QStringLiteral("dba_jobs"), QStringLiteral("ORVI_ANALYZE")); }

// The audit server's start, counting its jobs in DBA_JOBS.
inline QString start() {
    QString block = ServerJobStatements::dbmsJobStart(QStringLiteral("'%PCKAUDITSERVER.SERVER%'"),
                                                      QStringLiteral("'begin plom.pckAuditServer.server; end;'"));
    return block.replace(QStringLiteral("from all_jobs"), QStringLiteral("from dba_jobs"));
}

} // namespace maintenance::alyqueries

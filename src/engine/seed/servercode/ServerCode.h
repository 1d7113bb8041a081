// The stored code the tool calls in the application's and the tool's schemas, seeded as source.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Session;
}

namespace engine::seed {

// CREATE OR REPLACE statements of the units in PLOM and DIRERU, then the grants on them.
std::vector<std::string> applicationServerCode();
// The same for ORVI_UTIL.
std::vector<std::string> toolServerCode();
// The lock server (pckSemaphorServer) and its client package pckSemaphor.
std::vector<std::string> lockServerCode();
// The audit server (pckAuditServer), its client package PCKAUDITKLIENT and the audit triggers.
std::vector<std::string> auditServerCode();
// The job panels' jobs: PLOM.FILL_ETL_MDW, ORVI_UTIL.ORVI_MONITOR and ORVI_UTIL.ORVI_DT_COUNT.
std::vector<std::string> jobPanelServerCode();
// ORVI_UTIL.PCKSTRUKTURE, the structure dump of the compare window, and its grant.
std::vector<std::string> structureServerCode();

// Creates every unit through the engine on the session of SYS, so that each shows in the
// dictionary (ALL_OBJECTS, ALL_SOURCE, ALL_ARGUMENTS) like any other code. A unit that does
// not compile is created INVALID, as Oracle creates it; only a failing statement throws,
// as OraError naming it.
void seedServerCode(Session& sys);

} // namespace engine::seed

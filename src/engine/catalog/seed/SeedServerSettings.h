// Settings of a new database: the initialisation parameters V$PARAMETER shows and the server's
// properties (banner, name, version, restricted mode) that V$VERSION, V$INSTANCE and V$DATABASE show.
#pragma once

namespace engine::catalog {

// PARAMETER$ TYPE: 1 boolean, 2 string, 3 integer. Values set earlier (by a test) are kept.
inline constexpr const char* kSeedServerSettingsSql = R"SQL(
INSERT OR IGNORE INTO "SYS.PARAMETER$" ("NAME", "VALUE", "TYPE") VALUES
  ('compatible',           '19.0.0',      2),
  ('db_name',              'DEMO',        2),
  ('instance_name',        'demo',        2),
  ('service_names',        'DEMO',        2),
  ('db_block_size',        '8192',        3),
  ('job_queue_processes',  '0',           3),
  ('log_archive_start',    'FALSE',       1),
  ('standby_archive_dest', NULL,          2),
  ('nls_date_format',      'DD-MON-RR',   2),
  ('nls_language',         'AMERICAN',    2),
  ('nls_territory',        'AMERICA',     2),
  ('open_cursors',         '300',         3),
  ('pga_aggregate_limit',  '536870912',   3),
  ('processes',            '300',         3),
  ('plsql_ccflags',        NULL,          2),
  ('undo_management',      'MANUAL',      2),
  ('rollback_segments',    'R01, R02, R03, R04', 2);

INSERT OR IGNORE INTO "SYS.PROPS$" ("NAME", "VALUE$") VALUES
  ('BANNER',        'Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production'),
  ('BANNER_2',      'PL/SQL Release 19.0.0.0.0 - Production'),
  ('BANNER_3',      'CORE	19.0.0.0.0	Production'),
  ('BANNER_4',      'TNS for 64-bit Windows: Version 19.0.0.0.0 - Production'),
  ('BANNER_5',      'NLSRTL Version 19.0.0.0.0 - Production'),
  ('VERSION',       '19.0.0.0.0'),
  ('DB_NAME',       'DEMO'),
  ('INSTANCE_NAME', 'demo'),
  ('HOST_NAME',     'DEMOSRV'),
  ('DBID',          '1297371021'),
  ('LOG_MODE',      'NOARCHIVELOG'),
  ('RESTRICTED',    'NO'),
  ('CREATED',       CAST(julianday('now') AS TEXT)),
  ('STARTUP_TIME',  CAST(julianday('now') AS TEXT));
)SQL";

} // namespace engine::catalog

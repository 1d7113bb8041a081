// Storage of a new database: tablespaces with their data files and free space, and the
// rollback segments, among them the large one that long scripts switch to.
#pragma once

namespace engine::catalog {

inline constexpr const char* kSeedStorageSql = R"SQL(
INSERT INTO "SYS.TS$" ("TS#", "NAME", "BLOCK_SIZE", "STATUS", "CONTENTS") VALUES
  (0, 'SYSTEM',   8192, 'ONLINE', 'PERMANENT'),
  (1, 'SYSAUX',   8192, 'ONLINE', 'PERMANENT'),
  (2, 'TEMP',     8192, 'ONLINE', 'TEMPORARY'),
  (3, 'USERS',    8192, 'ONLINE', 'PERMANENT'),
  (4, 'PLOM_PR',  8192, 'ONLINE', 'PERMANENT'),
  (5, 'PLOM_IDX', 8192, 'ONLINE', 'PERMANENT');

INSERT INTO "SYS.FILE$" ("FILE#", "TS#", "NAME", "BYTES") VALUES
  (1, 0, 'C:\ORACLE\ORADATA\DEMO\SYSTEM01.DBF',   838860800),
  (2, 1, 'C:\ORACLE\ORADATA\DEMO\SYSAUX01.DBF',   524288000),
  (3, 3, 'C:\ORACLE\ORADATA\DEMO\USERS01.DBF',    104857600),
  (4, 4, 'C:\ORACLE\ORADATA\DEMO\PLOM_PR01.DBF',  2097152000),
  (5, 4, 'C:\ORACLE\ORADATA\DEMO\PLOM_PR02.DBF',  1048576000),
  (6, 5, 'C:\ORACLE\ORADATA\DEMO\PLOM_IDX01.DBF', 524288000),
  (7, 2, 'C:\ORACLE\ORADATA\DEMO\TEMP01.DBF',     209715200);

INSERT INTO "SYS.FREE$" ("FILE#", "TS#", "BLOCK#", "BYTES") VALUES
  (1, 0, 97281, 41943040),
  (2, 1, 58881, 41943040),
  (3, 3, 1025,  94371840),
  (4, 4, 153601, 838860800), (4, 4, 250001, 10485760),
  (5, 4, 12801,  943718400),
  (6, 5, 38401,  209715200);

INSERT INTO "SYS.ROLLSEG$" ("USN", "NAME", "STATUS", "EXTENTS", "RSSIZE") VALUES
  (0, 'SYSTEM', 'ONLINE',  6,   401408),
  (1, 'R01',    'ONLINE',  20,  10477568),
  (2, 'R02',    'ONLINE',  20,  10477568),
  (3, 'R03',    'ONLINE',  20,  10477568),
  (4, 'R04',    'ONLINE',  20,  10477568),
  (5, 'RBBIG',  'OFFLINE', 200, 209707008);
)SQL";

} // namespace engine::catalog

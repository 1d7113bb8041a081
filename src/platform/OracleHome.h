// The Oracle home of this machine, as the system check reports it.
#pragma once

#include <QString>

namespace platform {

class RegistryStore;

class OracleHome {
public:
    // The registry key and value where an Oracle installation names its home.
    static QString registryKey() { return QStringLiteral("SOFTWARE\\ORACLE\\HOME0"); }
    static QString registryValue() { return QStringLiteral("ORACLE_HOME"); }

    // The value ORACLE_HOME under SOFTWARE\ORACLE\HOME0 of `machine` (the registry stand-in of
    // the local machine), else the environment variable ORACLE_HOME, else empty; as written.
    static QString find(const RegistryStore& machine);
};

} // namespace platform

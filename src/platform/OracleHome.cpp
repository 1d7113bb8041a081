// The Oracle home of this machine: the registry stand-in's machine value, else the environment.
#include "platform/OracleHome.h"

#include "platform/RegistryStore.h"

namespace platform {

QString OracleHome::find(const RegistryStore& machine) {
    if (const std::optional<QString> value = machine.readString(registryKey(), registryValue());
        value && !value->isEmpty())
        return *value;
    return qEnvironmentVariable("ORACLE_HOME");
}

} // namespace platform

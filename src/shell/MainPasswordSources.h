// The main window's two password stores as a CONNECT command reads them.
#pragma once

#include "shell/ConnectValues.h"

namespace platform {
class Dialogs;
class RegistryStore;
}

namespace shell {

// The stored password of MONITOR.INI for a server and user, and the saved login data of the
// registry. Login data that cannot be read are reported through `dialogs`, and the command goes
// on without them.
PasswordSources mainPasswordSources(platform::Dialogs& dialogs);

// The saved login data of `registry`, reporting what keeps them from being read.
std::optional<SavedLogin> readSavedLogin(const platform::RegistryStore& registry, platform::Dialogs& dialogs);

} // namespace shell

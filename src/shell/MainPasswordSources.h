// The main window's two password stores as a CONNECT command reads them.
#pragma once

#include "shell/ConnectValues.h"

namespace shell {

// The stored password of MONITOR.INI for a server and user, and the saved login data of the registry.
PasswordSources mainPasswordSources();

} // namespace shell

// How a session logs on: as an ordinary user or with the SYSDBA privilege.
#pragma once

namespace dbaccess {

enum class LogonMode { Normal, SysDba };

} // namespace dbaccess

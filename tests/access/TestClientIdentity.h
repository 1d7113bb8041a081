// The client every test logs on as, so that no test depends on who runs it or where: an OS user,
// a machine and a program unlike any database or application user name.
#pragma once

#include "access/ClientIdentity.h"

inline dbaccess::ClientIdentity testClientIdentity() {
    return {QStringLiteral("tester"), QStringLiteral("TEST-PC"), QStringLiteral("kalvendo-test")};
}

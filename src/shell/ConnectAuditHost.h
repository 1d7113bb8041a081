// Where the audit tables of the application are: behind the audit database link, local, or nowhere.
#pragma once

#include <QString>

namespace workspace {
class Workspace;
}

namespace shell {

// "Z" when PLOM has the audit link ORVIAUDT and more than 5 AUD_ tables of the link's user are
// reached through the link named after the link's host; otherwise (also when the link or the
// count fails) "L" when PLOM has 6 or more AUD_ tables of its own and "N" when it has fewer. Sets main.p_hostAuditUpor and main.p_hostAuditHost to the
// link's user and host (empty without a link). `user` is not used: the link is looked up for the
// connected user, so only PLOM finds it. A transaction the counts opened is rolled back. The link
// lookup itself is not guarded: its error reaches the caller.
QString detectAuditHost(workspace::Workspace& main, const QString& user);

} // namespace shell

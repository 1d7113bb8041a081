// What a CONNECT command does to the connection fields: user, server, the password value with its audit prefix and connect codes.
#pragma once

#include "shell/CommandLine.h"

#include <QString>

#include <functional>
#include <optional>

namespace workspace {
class Workspace;
}

namespace shell {

// A password value that is a non-empty part of this text is a connect code: it selects a stored
// or built-in password instead of being one.
inline constexpr char16_t kConnectCodes[] = u"86420QW";

bool isConnectCode(const QString& value);

// The built-in password of a one-character code, empty for the others (the sixth code, the
// seventh, which stands for the tool schema's password, and codes of several characters).
QString builtInPassword(const QString& code);

// The connection fields of the main window that a CONNECT command writes.
struct ConnectFields {
    QString connUser;
    QString connPassword;
    QString connPasswordUtil;
    QString connServer;
    bool pAutoG = false;
    bool p_ScriptAudit = false;
    bool bHaveToSaveLoginData = false;
    // Set by SAVELOGINDATA and USELOGINDATA lines read before the CONNECT line.
    bool bSaveLoginData = false;
    bool bUseLoginData = false;
};

// The connection fields a CONNECT command reads, and taking back what it wrote; a save request it
// raised stays until the connect dialog takes it.
ConnectFields connectFields(const workspace::Workspace& main);
void takeConnectFields(workspace::Workspace& main, const ConnectFields& fields);

struct SavedLogin {
    QString user;
    QString password;
    QString server;
};

// The two password stores, read only when a command asks for them.
struct PasswordSources {
    // The password stored in MONITOR.INI for (server, user), or empty.
    std::function<QString(const QString& server, const QString& user)> storedPassword;
    // The saved login data of the registry, when user, password and server are all stored.
    std::function<std::optional<SavedLogin>()> savedLogin;
};

// The password value of a CONNECT: an "A" prefix asks for audit mode; a connect code selects the
// stored password or a built-in one; an empty value asks for the saved login data; any other
// value is the password of the user and of the tool schema.
void applyPasswordValue(ConnectFields& fields, const QString& passwordValue, const PasswordSources& sources);

// The first CONNECT line, applied while the main window is created. In the command-file form an
// empty value is taken from the argument at its place, in the case given there.
void applyStartupConnect(ConnectFields& fields, ParsedCommand command, const ProgramArguments& arguments,
                         const PasswordSources& sources);

// A CONNECT on the third line or later, during the run (the audit link check of the server
// "ORVIAUDT" is the caller's): the server stays unless it is "ORVIAUDT".
void applyRunConnect(ConnectFields& fields, const ParsedCommand& command, const PasswordSources& sources);

} // namespace shell

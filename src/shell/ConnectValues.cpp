// What a CONNECT command does to the connection fields.
#include "shell/ConnectValues.h"

#include "workspace/Workspace.h"

namespace shell {

namespace {

QString connectCodes() {
    // Turns the constexpr array into a QString on each call.
    return QString::fromUtf16(kConnectCodes);
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

ConnectFields connectFields(const workspace::Workspace& main) {
    ConnectFields fields;
    fields.connUser = main.connUser;
    fields.connPassword = main.connPassword;
    fields.connPasswordUtil = main.connPasswordUtil;
    fields.connServer = main.connServer;
    fields.bHaveToSaveLoginData = main.bHaveToSaveLoginData;
    fields.bSaveLoginData = main.bSaveLoginData;
    fields.bUseLoginData = main.bUseLoginData;
    return fields;
}

void takeConnectFields(workspace::Workspace& main, const ConnectFields& fields) {
    main.connUser = fields.connUser;
    main.connPassword = fields.connPassword;
    main.connPasswordUtil = fields.connPasswordUtil;
    main.connServer = fields.connServer;
    // pAutoG and p_ScriptAudit are written back but not read by connectFields, because every apply
    // function sets both itself. bSaveLoginData and bUseLoginData are read but not written back,
    // because a command never changes them.
    main.pAutoG = fields.pAutoG;
    main.p_ScriptAudit = fields.p_ScriptAudit;
    main.bHaveToSaveLoginData = fields.bHaveToSaveLoginData;
}

bool isConnectCode(const QString& value) {
    // This is a substring test, so multi-character pieces such as "86" or "42" also count as
    // codes, while the empty string never does.
    return !value.isEmpty() && connectCodes().contains(value);
}

QString builtInPassword(const QString& code) {
    static const char16_t* const passwords[] = {u"TOPLAZ4", u"VIRNEL8", u"DUSK7163", u"MORT5814", u"PRESKOVAL52"};
    // Multi-character codes have no built-in password; for example "86" passes isConnectCode but
    // returns empty here.
    if (code.size() != 1)
        return {};
    const qsizetype position = connectCodes().indexOf(code);
    // Only the first five characters of the code text map to the five entries of the array; the
    // last two return empty.
    return position >= 0 && position < 5 ? QString::fromUtf16(passwords[position]) : QString();
}

void applyPasswordValue(ConnectFields& fields, const QString& passwordValue, const PasswordSources& sources) {
    fields.p_ScriptAudit = false;
    QString password = passwordValue;
    // An "A" prefix counts only on values of at most two characters. For example, "A8" becomes
    // audit mode with code "8", and "A" alone becomes audit mode with an empty value. "ABC" stays
    // a plain password.
    if (password.startsWith(u'A') && password.size() < 3) {
        fields.p_ScriptAudit = true;
        password = password.mid(1);
    }

    if (!isConnectCode(password)) {
        if (!password.isEmpty()) {
            fields.connPassword = password;
            fields.connPasswordUtil = password;
            return;
        }
        // An empty value asks for the saved login data. connPasswordUtil is left as it was, and
        // the save request stays set even when no saved data are found.
        if (fields.bSaveLoginData)
            fields.bHaveToSaveLoginData = true;
        if (fields.bUseLoginData && sources.savedLogin) {
            if (const auto saved = sources.savedLogin()) {
                fields.connUser = saved->user;
                fields.connPassword = saved->password;
                fields.connServer = saved->server;
            }
        }
        return;
    }

    // Looked up under the server and user as the caller has already set them. A stored password
    // takes precedence over any built-in one.
    fields.connPassword = sources.storedPassword ? sources.storedPassword(fields.connServer, fields.connUser) : QString();
    // A stored value of blanks only counts as none, falls through, and is overwritten or cleared
    // below.
    if (!isBlank(fields.connPassword))
        return;
    if (const QString builtIn = builtInPassword(password); !builtIn.isEmpty()) {
        fields.connPassword = builtIn;
        fields.connPasswordUtil = builtIn;
    } else if (password == QStringLiteral("W")) {
        // The code "W" reuses the tool schema password already in the fields as the user's
        // password.
        fields.connPassword = fields.connPasswordUtil;
    } else {
        // Codes with neither a stored nor a built-in password end with an empty password,
        // including a blank stored one. For example, "86" gives empty.
        fields.connPassword.clear();
    }
}

// command is taken by value so that the argument fallbacks fill a local copy only.
void applyStartupConnect(ConnectFields& fields, ParsedCommand command, const ProgramArguments& arguments,
                         const PasswordSources& sources) {
    if (arguments.namesCommandFile()) {
        if (command.value1.isEmpty())
            command.value1 = arguments.runParamValue1;
        if (command.value2.isEmpty())
            command.value2 = arguments.runParamValue2;
        if (command.value3.isEmpty())
            command.value3 = arguments.runParamValue3;
    }
    // An empty user or server keeps the current field. The user is upper-cased (ASCII only), but
    // the server is taken as given.
    if (!command.value1.isEmpty())
        fields.connUser = upperAscii(command.value1);
    if (!command.value3.isEmpty())
        fields.connServer = command.value3;
    fields.pAutoG = true;
    applyPasswordValue(fields, command.value2, sources);
}

void applyRunConnect(ConnectFields& fields, const ParsedCommand& command, const PasswordSources& sources) {
    // During the run the server changes only to "ORVIAUDT"; any other third value is ignored.
    if (command.value3 == QStringLiteral("ORVIAUDT"))
        fields.connServer = command.value3;
    if (!command.value1.isEmpty())
        fields.connUser = upperAscii(command.value1);
    fields.pAutoG = true;
    applyPasswordValue(fields, command.value2, sources);
}

} // namespace shell

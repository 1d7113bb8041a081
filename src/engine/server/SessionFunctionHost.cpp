// The running session's view of USER, UID, USERENV and its date format. Without a session
// (the server's own work at open) it answers as SYS would.
#include "engine/server/SessionFunctionHost.h"

#include "engine/catalog/DatabaseProperties.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"

#include <algorithm>
#include <cctype>

namespace engine::server {

std::string SessionFunctionHost::nlsDateFormat() {
    auto* s = db_.current();
    return s ? s->nlsDateFormat : "DD-MON-RR";
}

double SessionFunctionHost::now() { return db_.now(); }

char SessionFunctionHost::decimalCharacter() {
    auto* s = db_.current();
    return s ? s->nls.decimalCharacter() : '.';
}

bool SessionFunctionHost::breakRequested() {
    auto* s = db_.current();
    return s && s->breakRequested.load();
}

builtins::NlsSettings SessionFunctionHost::nlsSettings() {
    auto* s = db_.current();
    builtins::NlsSettings settings = s ? s->nls : builtins::NlsSettings();
    if (s) settings.dateFormat = s->nlsDateFormat;
    return settings;
}

std::string SessionFunctionHost::user() {
    auto* s = db_.current();
    return s ? s->user : "SYS";
}

std::int64_t SessionFunctionHost::uid() {
    auto* s = db_.current();
    return s ? s->userId : 0;
}

std::string SessionFunctionHost::userenv(const std::string& parameter) {
    std::string p = parameter;
    std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto* s = db_.current();
    if (p == "SESSIONID" || p == "SID") return std::to_string(s ? s->sid : 0);
    if (p == "SCHEMAID") return std::to_string(s ? s->userId : 0);   // the schema's id is the user's here
    if (p == "CURRENT_SCHEMA") return s ? s->schema : "SYS";
    if (p == "CURRENT_USER" || p == "SESSION_USER") return s ? s->user : "SYS";
    if (p == "TERMINAL") return s ? s->client.terminal : std::string();
    if (p == "OS_USER") return s ? s->client.osUser : std::string();
    if (p == "LANGUAGE") return s ? s->nls.language + "_" + s->nls.territory + ".EE8MSWIN1250" : "AMERICAN_AMERICA.EE8MSWIN1250";
    if (p == "LANG") return s && s->nls.language == "GERMAN" ? "D" : s && s->nls.language == "SLOVENIAN" ? "SL"
                           : s && s->nls.language == "FRENCH" ? "F" : s && s->nls.language == "ITALIAN" ? "I" : "US";
    // NLS_SESSION_PARAMETERS reads its values here
    if (p.rfind("NLS_", 0) == 0 && s) {
        const auto& n = s->nls;
        if (p == "NLS_LANGUAGE") return n.language;
        if (p == "NLS_TERRITORY") return n.territory;
        if (p == "NLS_DATE_FORMAT") return s->nlsDateFormat;
        if (p == "NLS_DATE_LANGUAGE") return n.dateLanguage;
        if (p == "NLS_NUMERIC_CHARACTERS") return n.numericCharacters;
        if (p == "NLS_CURRENCY") return n.currency;
    }
    if (p == "ISDBA") return s && s->sysdba ? "TRUE" : "FALSE";
    if (p == "INSTANCE") return "1";
    if (p == "CLIENT_IDENTIFIER") return s ? s->contexts.clientIdentifier() : std::string();
    if (p == "CURRENT_USERID") return std::to_string(s ? s->rightsUserId() : 0);
    if (p == "SESSION_USERID") return std::to_string(s ? s->userId : 0);
    // The database is one instance of a database that is no container database.
    if (p == "DB_NAME" || p == "CON_NAME" || p == "DB_UNIQUE_NAME" || p == "SERVICE_NAME")
        return catalog::property(db_.connection(), "DB_NAME").value_or(std::string());
    if (p == "INSTANCE_NAME") return catalog::property(db_.connection(), "INSTANCE_NAME").value_or(std::string());
    if (p == "SERVER_HOST") return catalog::property(db_.connection(), "HOST_NAME").value_or(std::string());
    if (p == "CON_ID") return "0";
    if (p == "AUTHENTICATION_METHOD") return "PASSWORD";
    if (p == "IDENTIFICATION_TYPE") return "LOCAL";
    if (p == "DATABASE_ROLE") return "PRIMARY";
    if (p == "CURRENT_EDITION_NAME") return "ORA$BASE";
    return {};
}

std::string SessionFunctionHost::applicationContext(const std::string& space, const std::string& attribute) {
    auto* s = db_.current();
    return s ? s->contexts.value(space, attribute) : std::string();
}

} // namespace engine::server

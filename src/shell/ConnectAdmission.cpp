// Looks the logon user up in the application's user table PLOM.ISEC_USERS.
#include "shell/ConnectAdmission.h"

#include "shell/ConnectRules.h"
#include "shell/ShellQueries.h"

namespace shell {

ConnectAdmission::ConnectAdmission(dbaccess::Session& mainSession) : qryUsers_(mainSession) {
    // The statement and its USERNAME variable are set up once here, so each check only binds the
    // name and opens.
    qryUsers_.setSql(queries::applicationUser());
    qryUsers_.declareVariable(QStringLiteral("USERNAME"), dbaccess::VariableType::String);
}

ConnectAdmission::Result ConnectAdmission::check(const QString& user) {
    // Exempt accounts are answered without touching the database.
    if (isExemptAccount(user))
        return {Verdict::Exempt, std::nullopt};
    try {
        qryUsers_.close();
        qryUsers_.setVariable(QStringLiteral("USERNAME"), user);
        qryUsers_.open();
        // Having no row and having a row not flagged USERADMI both give Refused. Only the current
        // row's flag is read.
        const bool administrator = !qryUsers_.isEmpty() && qryUsers_.field(QStringLiteral("USERADMI")).asBoolean();
        qryUsers_.close();
        return {administrator ? Verdict::Administrator : Verdict::Refused, std::nullopt};
    } catch (const dbaccess::OracleError& error) {
        // The data set is closed on failure as well, so the next check starts from a closed data
        // set. LookupFailed still counts as admitted.
        qryUsers_.close();
        return {Verdict::LookupFailed, error};
    }
}

} // namespace shell

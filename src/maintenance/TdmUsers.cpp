// The first rule that applies decides; the last one registers the user as a side effect.
#include "maintenance/TdmUsers.h"

#include "access/Session.h"

namespace maintenance {

// All four statements are prepared once, and each call of CanSaveParam reuses them on the one
// session.
TdmUsers::TdmUsers(dbaccess::Session& session)
    : quUser(session), quUserLogin(session), quExistsISEC_USERS(session), quExistUserInISEC_USERS(session), session_(session) {
    quUser.setSqlText(QStringLiteral("select plom.pckLogParam.getUser from dual"));
    quUserLogin.setSql({QStringLiteral("BEGIN"), QStringLiteral("   plom.pckLogParam.initParam(:USERDEF1);"), QStringLiteral("END;")});
    quUserLogin.declareVariable(QStringLiteral("USERDEF1"), dbaccess::VariableType::String);
    quExistsISEC_USERS.setSqlText(QStringLiteral("SELECT * FROM all_tables where table_name = 'ISEC_USERS'"));
    quExistUserInISEC_USERS.setSql({QStringLiteral("select USER__ID, USERNAME, USERDEF1 "), QStringLiteral("from PLOM.ISEC_USERS "),
                                    QStringLiteral("where UPPER(USERNAME)=UPPER(:USERNAME)")});
    quExistUserInISEC_USERS.declareVariable(QStringLiteral("USERNAME"), dbaccess::VariableType::String);
}

// Three checks run in turn: a user the package already knows, then whether the ISEC_USERS table
// exists, then whether the logon user has a row in it.
bool TdmUsers::CanSaveParam() {
    quUser.execute();
    // The one column is the function's value, whatever name the server gives it.
    const bool known = !quUser.eof() && !quUser.field(0).isNull();
    quUser.close();
    if (known) return true;

    // The table is looked up in all_tables, so it counts only if this session can see it.
    quExistsISEC_USERS.execute();
    const bool hasTable = !quExistsISEC_USERS.eof();
    quExistsISEC_USERS.close();
    if (!hasTable) return false;

    // The match ignores case, because the statement upper-cases both sides.
    quExistUserInISEC_USERS.setVariable(QStringLiteral("USERNAME"), session_.logonUsername());
    quExistUserInISEC_USERS.execute();
    const bool found = !quExistUserInISEC_USERS.eof() && !quExistUserInISEC_USERS.field(QStringLiteral("USER__ID")).isNull();
    // USERDEF1 is read before close, while the row is still current. A null is passed on as it is.
    const QVariant userdef1 = found ? quExistUserInISEC_USERS.field(QStringLiteral("USERDEF1")).value() : QVariant();
    quExistUserInISEC_USERS.close();
    if (!found) return false;

    // Only the ISEC_USERS path calls initParam. An error there reaches the caller instead of
    // giving false.
    quUserLogin.setVariable(QStringLiteral("USERDEF1"), userdef1);
    quUserLogin.execute();
    return true;
}

} // namespace maintenance

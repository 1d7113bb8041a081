// Exempt accounts, default owner and message texts of the connect dialog.
#include "shell/ConnectRules.h"

namespace shell {

const QStringList& exemptAccounts() {
    // The first eight are the database's and this tool's own; the others are the owner schemas
    // of the maker's further applications, which install beside PLOM.
    static const QStringList accounts{
        QStringLiteral("SYS"),      QStringLiteral("SYSTEM"),      QStringLiteral("PLOM"),
        QStringLiteral("DIRERU"),   QStringLiteral("ORVI_SERVIS"), QStringLiteral("ORVI_UTIL"),
        QStringLiteral("ORVI_AUDIT"), QStringLiteral("BLOB"),      QStringLiteral("FAKTUR"),
        QStringLiteral("KADRI"),    QStringLiteral("PLACE"),       QStringLiteral("SKLADISCE"),
        QStringLiteral("OSNOVNA"),  QStringLiteral("ORVI_DWH"),
    };
    return accounts;
}

bool isExemptAccount(const QString& user) {
    return exemptAccounts().contains(user.trimmed(), Qt::CaseInsensitive);
}

bool becomesDefaultOwner(const QString& typedUser) {
    return QStringLiteral("PLOM,DIRERU,ORVI_UTIL,").contains(typedUser + u',', Qt::CaseSensitive);
}

QString connectErrorPrefix(const QString& language) {
    return language == QStringLiteral("SLO") ? QStringLiteral("NEDOVOLJEN DOSTOP ")
                                             : QStringLiteral("ACCESS DENIED ");
}

QString connectMessage(const QString& prefix, const QString& detail) {
    return prefix + QStringLiteral("\r\n\r\n") + detail;
}

QString refusalText(const QString& prefix, const QString& user) {
    return connectMessage(prefix, QStringLiteral("Uporabnik ") + user + QStringLiteral(" nima pravice za dostop."));
}

} // namespace shell

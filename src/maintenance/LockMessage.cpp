// The message rules of the lock console, kept literal: the print text and the replay depend on them.
#include "maintenance/LockMessage.h"

#include <QList>
#include <QPair>

namespace maintenance {

namespace {

// The most characters kept after each cut, both for a field and for the rest of a message.
constexpr qsizetype kFieldLength = 200;
const QChar kHash = u'#';
const QChar kTab = u'\t';

} // namespace

LockTypeValue LockMessage::SplitLockMessage(const QString& message) {
    QString text = message;
    // Drops the last "#" and what follows it; without one nothing is left.
    text.truncate(std::max<qsizetype>(0, text.lastIndexOf(kHash)));
    LockTypeValue result;
    qsizetype at = text.lastIndexOf(kHash);
    result.value = text.mid(at + 1, kFieldLength);
    text.truncate(std::max<qsizetype>(0, at));
    at = text.lastIndexOf(kHash);
    result.type = text.mid(at + 1, kFieldLength);
    return result;
}

QString LockMessage::splitField(QString& rest) {
    const qsizetype at = rest.indexOf(kHash);
    if (at < 0) return {};
    const QString field = rest.left(at);
    // Only the first 200 characters after the "#" are kept, so text beyond them is lost to later
    // calls.
    rest = rest.mid(at + 1, kFieldLength);
    return field;
}

QString LockMessage::kindOf(const QString& code) {
    // Codes are matched exactly and without their "#". Some names keep a trailing space, and the
    // print columns rely on these texts as they are.
    static const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("AB"), QStringLiteral("Notify Delete")},   {QStringLiteral("AE"), QStringLiteral("Notify Enable")},
        {QStringLiteral("AD"), QStringLiteral("Notify Disable")},  {QStringLiteral("AI"), QStringLiteral("Notify Interest")},
        {QStringLiteral("AS"), QStringLiteral("Notify SHOW")},     {QStringLiteral("K"), QStringLiteral("Semaphor END")},
        {QStringLiteral("P"), QStringLiteral("Semaphor SHOW")},    {QStringLiteral("F"), QStringLiteral("Unlock all")},
        {QStringLiteral("Z"), QStringLiteral("Lock ")},            {QStringLiteral("S"), QStringLiteral("Semaphor Check ")},
        {QStringLiteral("D"), QStringLiteral("Unlock Immediate")}, {QStringLiteral("O"), QStringLiteral("Unlock ")},
    };
    for (const auto& [known, kind] : kinds)
        if (known == code) return kind;
    return {};
}

QString LockMessage::printHeader() {
    // The second line is a rule of 220 dashes.
    return QStringLiteral("DATE    \t\t\tTYPE\tCONN\tUSER\tKIND\tVALUE\t\t\t\tRESPONSE\n") + QString(220, u'-');
}

QString LockMessage::printLine(const QString& lockDate, const QString& message, const QString& response) {
    QString rest = message;
    // For "Z#LOCK3#USR#12#T#V#", the code "Z" prints as "Lock ", the connection as "3", and then
    // come USR, T and V, separated by a space and a tab.
    const QString code = splitField(rest);
    QString body = kindOf(code) + u' ' + kTab;
    const QString connection = splitField(rest);
    // Drops "ALARM" or "LOCK" before the connection number.
    body += (connection.left(3) == QLatin1String("ALA") ? connection.mid(5) : connection.mid(4)) + u' ' + kTab;
    body += splitField(rest) + u' ' + kTab;   // user
    // The session is read and dropped so that the fields after it line up.
    splitField(rest);                          // the session
    body += splitField(rest) + u' ' + kTab;   // kind of lock
    body += splitField(rest) + u' ' + kTab;   // value
    return lockDate + kTab + kTab + body + u' ' + kTab + kTab + response;
}

} // namespace maintenance

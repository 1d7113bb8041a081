// The history filter's rules: codes of the ticked boxes, "#"-enclosed connection and type, and
// sorting only for periods that begin within the last month.
#include "maintenance/LockHistoryFilter.h"

#include "access/SqlStatement.h"
#include "maintenance/LockQueries.h"
#include "platform/DateTimeFormat.h"

namespace maintenance {

// The order matches the boxes of LockHistoryFilter::semaphorCodes. Each code ends with "#", which
// makes it two characters long.
const QStringList& LockHistoryQuery::semaphorCodes() {
    static const QStringList codes = {QStringLiteral("Z#"), QStringLiteral("O#"), QStringLiteral("D#"), QStringLiteral("F#"),
                                      QStringLiteral("S#"), QStringLiteral("P#"), QStringLiteral("K#")};
    return codes;
}

// These are two-letter codes plus "#", which is why dol is 3 for them.
const QStringList& LockHistoryQuery::alarmCodes() {
    static const QStringList codes = {QStringLiteral("AI#"), QStringLiteral("AB#"), QStringLiteral("AE#"),
                                      QStringLiteral("AD#"), QStringLiteral("AS#"), QStringLiteral("AA#")};
    return codes;
}

// The code is 0 and the text is the one the user sees.
dbaccess::OracleError LockHistoryQuery::notAnInteger(const QString& text) {
    return dbaccess::OracleError(0, QStringLiteral("'%1' is not a valid integer value").arg(text));
}

dbaccess::OracleError LockHistoryQuery::notADate(const QString& text) {
    return dbaccess::OracleError(0, QStringLiteral("'%1' is not a valid date").arg(text));
}

LockHistoryBinds LockHistoryQuery::bind(const LockHistoryFilter& filter, const QDate& today) {
    LockHistoryBinds binds;
    const QStringList& codes = filter.semaphor ? semaphorCodes() : alarmCodes();
    const QList<bool>& ticked = filter.semaphor ? filter.semaphorCodes : filter.alarmCodes;
    // Codes and boxes are paired by index, and entries beyond the shorter list are ignored.
    // Ticking Z and F gives "Z#F#". The statement then takes the first :dol characters of a
    // message, for example "F#", and looks for them in that string.
    for (qsizetype i = 0; i < codes.size() && i < ticked.size(); ++i)
        if (ticked[i]) binds.vrsta += codes[i];
    // With no box ticked the value is "*", which the statement treats as no filter.
    if (binds.vrsta.isEmpty()) binds.vrsta = QStringLiteral("*");
    binds.dol = filter.semaphor ? 2 : 3;
    // Enclosing the text matches whole fields only. "LOCK3" becomes "#LOCK3#", which does not
    // match inside "#LOCK31#".
    const auto enclosed = [](const QString& text) { return text.isEmpty() ? QStringLiteral("*") : u'#' + text + u'#'; };
    binds.conn = enclosed(filter.connection);
    binds.tip = enclosed(filter.type);
    // The value is not enclosed, so it matches anywhere in the message.
    binds.vred = filter.value.isEmpty() ? QStringLiteral("*") : filter.value;
    const platform::DateTimeFormat dates;
    // An empty date becomes today, formatted as the parser below expects. The same text is both
    // bound and parsed, so an error quotes exactly what is bound.
    binds.datum = filter.date.isEmpty() ? dates.formatDate(today) : filter.date;
    if (!filter.duration.isEmpty()) {
        bool ok = false;
        // For example, "5s" throws the integer error. An empty duration keeps traja at 0, which
        // the statement reads as no limit.
        binds.traja = filter.duration.toInt(&ok);
        if (!ok) throw notAnInteger(filter.duration);
    }
    binds.userlock = filter.user.isEmpty() ? QStringLiteral("*") : filter.user;
    // The date is checked only after every other bind is built. A text that does not parse throws.
    const auto from = dates.parseDate(binds.datum, today);
    if (!from) throw notADate(binds.datum);
    binds.orderLine = orderLine(*from, today);
    return binds;
}

QString LockHistoryQuery::orderLine(const QDate& from, const QDate& today) {
    // The comparison is strict: a period that starts exactly one month before today is not sorted.
    // orderNone adds a condition that is always true, so the statement still ends without an ORDER
    // BY.
    return from > today.addMonths(-1) ? lockqueries::orderSorted() : lockqueries::orderNone();
}

QString LockHistoryQuery::text(const QString& orderLine) { return lockqueries::log(orderLine).join(u'\n'); }

// Declares six string binds and two integer binds. This must happen before apply sets their
// values.
void LockHistoryQuery::declare(dbaccess::SqlStatement& log) {
    for (const char* name : {"vrsta", "conn", "tip", "vred", "datum", "userlock"})
        log.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    for (const char* name : {"dol", "traja"}) log.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::Integer);
}

void LockHistoryQuery::apply(dbaccess::SqlStatement& log, const LockHistoryBinds& binds) {
    // The text is set again on every apply, because the order line can change between runs.
    log.setSqlText(text(binds.orderLine));
    log.setVariable(QStringLiteral("vrsta"), binds.vrsta);
    log.setVariable(QStringLiteral("dol"), binds.dol);
    log.setVariable(QStringLiteral("conn"), binds.conn);
    log.setVariable(QStringLiteral("tip"), binds.tip);
    log.setVariable(QStringLiteral("vred"), binds.vred);
    log.setVariable(QStringLiteral("datum"), binds.datum);
    log.setVariable(QStringLiteral("traja"), binds.traja);
    log.setVariable(QStringLiteral("userlock"), binds.userlock);
}

} // namespace maintenance

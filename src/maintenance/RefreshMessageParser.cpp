/*
 * Splits one pipe message into counts and error lines. A '/' as the second character marks the
 * block's last message, and each item after the header runs up to a '?'. For example, "x/S12?U3?"
 * gives end, counter 12 and updated 3.
 */
#include "maintenance/RefreshMessageParser.h"

namespace maintenance {

RefreshMessage RefreshMessageParser::parse(const QString& text) {
    RefreshMessage message;
    message.end = text.size() > 1 && text[1] == QLatin1Char('/');
    // Only the first 100 characters after the header are read.
    QString rest = text.mid(2, 100);
    for (qsizetype close = rest.indexOf(QLatin1Char('?')); close >= 0; close = rest.indexOf(QLatin1Char('?'))) {
        // An item that is only "?" has no tag and reaches the default branch.
        const QChar tag = close > 0 ? rest[0] : QChar();
        const QString value = close > 0 ? rest.mid(1, close - 1) : QString();
        rest = rest.mid(close + 1, 100);
        switch (tag.unicode()) {
        case 'S': message.counter = value; break;
        case 'U': message.updated = value; break;
        case 'I': message.inserted = value; break;
        case 'D': message.deleted = value; break;
        case '-': message.errors << QStringLiteral("ERROR ON DELETING:   ") + value; break;
        case '+': message.errors << QStringLiteral("ERROR ON INSERTING:   ") + value; break;
        default: break;   // the empty first item of an error message
        }
    }
    return message;
}

} // namespace maintenance

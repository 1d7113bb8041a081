// How the lock console reads the messages of the lock history: "code#LOCKn#user#sid#type#value#".
#pragma once

#include <QString>

namespace maintenance {

struct LockTypeValue {
    QString type;
    QString value;
};

class LockMessage {
public:
    // The last two fields before the last "#": the type and the value (each at most 200
    // characters); a message without "#" gives neither.
    static LockTypeValue SplitLockMessage(const QString& message);

    // Splits off the text before the next "#" and keeps at most 200 characters after it;
    // without a "#" the field is empty and the rest stays as it is.
    static QString splitField(QString& rest);

    // The name of a request code in the print text; empty for a code it does not know.
    static QString kindOf(const QString& code);
    // The header of the print text (two lines: titles and a rule).
    static QString printHeader();
    // One history row in the print text.
    static QString printLine(const QString& lockDate, const QString& message, const QString& response);
};

} // namespace maintenance

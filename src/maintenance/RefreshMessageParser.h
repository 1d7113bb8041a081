// Reads one message of the pipe "REFRESH": a two-character header, then items of a one-character
// tag and a value, each closed by "?".
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace maintenance {

struct RefreshMessage {
    std::optional<QString> counter, updated, inserted, deleted;
    QStringList errors;   // memo lines, "ERROR ON INSERTING:   ..." or "ERROR ON DELETING:   ..."
    bool end = false;     // the block's last message, with the totals
};

class RefreshMessageParser {
public:
    static RefreshMessage parse(const QString& text);
};

} // namespace maintenance

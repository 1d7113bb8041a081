// A string literal as program source writes it (quoted pieces joined by line-break escapes) turned back into the lines of a statement.
#pragma once

#include <QStringList>

#include <optional>

namespace sqltools {

class SourceString {
public:
    // Nothing when the text holds no "#$D#$A". Each piece before a "#$D#$A" or "#$A" escape,
    // without its quotes, is a line; so is the rest after the last escape (right-trimmed, without
    // its quotes). The "+" and line breaks that join the pieces in source are skipped.
    static std::optional<QStringList> toStatement(const QString& text);
};

} // namespace sqltools

// The rule for user names and passwords that the installation manager splices into statement texts.
#pragma once

#include <QString>

namespace deployment {

// CREATE USER, ALTER USER, GRANT and DROP USER take names and passwords as words of their text:
// each is a name by the rule for typed names (dbaccess::isOracleName), unquoted, since the
// manager also builds role and login names from them; empty means none given.
class DdlNameRule {
public:
    static bool fits(const QString& value);
    // A name that becomes a user, a role or an owner: it fits, and it is not empty.
    static bool fitsName(const QString& value) { return !value.trimmed().isEmpty() && fits(value); }
    // The message that refuses a value of the field with this caption.
    static QString refusal(const QString& caption);
    // The message that refuses an empty name in the field with this caption.
    static QString emptyRefusal(const QString& caption);
};

} // namespace deployment

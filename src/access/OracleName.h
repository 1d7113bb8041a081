// Names in statement texts: dictionary names quoted as identifiers, typed names checked by one rule.
#pragma once

#include <QString>

namespace dbaccess {

// A name read from the dictionary goes into a statement as a quoted identifier, so that it names
// exactly that object whatever its letter case, blanks or words: "NAME", an inner double quote
// doubled (Oracle holds none, so such a name can never reach another object).
QString quotedName(const QString& name);
// "OWNER"."NAME".
QString quotedName(const QString& owner, const QString& name);

// A dictionary name as a person writes it in a statement text to be read and edited: as it is
// when it needs no quotes (an unquoted name, in upper case), else quoted as `quotedName` does.
QString readableName(const QString& name);

// The rule for a name a user types: an Oracle identifier, not empty. Unquoted, it is a letter
// followed by letters, digits, "_", "$" and "#"; quoted, any text but a double quote between
// double quotes. At most 128 characters inside.
bool isOracleName(const QString& typed);

// Names by that rule joined by dots: a qualified name ("OWNER.NAME") or a database link's name
// ("TARVEL.WORLD").
bool isOracleNamePath(const QString& typed);

// The name as the dictionary holds it: an unquoted name in upper case, a quoted one as written
// between its quotes. Meant for names that passed `isOracleName`.
QString dictionaryName(const QString& typed);

// A typed name as it goes into a statement: the dictionary's form, quoted. Empty for a name the
// rule refuses, so that nothing can be built from it.
QString typedNameInStatement(const QString& typed);

} // namespace dbaccess

// The ";" that other Oracle tools accept after an SQL statement, taken off before the statement
// is sent: the server itself refuses it (ORA-00911).
#pragma once

#include <QString>

namespace workspace {

// `statement` without its closing ";" (and whatever blanks and comments follow it) when it is an
// SQL statement. A PL/SQL block or a stored unit's CREATE keeps it: there the ";" ends the last
// statement of the block ("END;") and belongs to the text.
QString withoutClosingSemicolon(const QString& statement);

} // namespace workspace

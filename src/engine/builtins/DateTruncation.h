// TRUNC and ROUND of a date to a unit named by a format ('DD', 'MM', 'YYYY', 'HH24', 'MI', 'D', 'Q').
#pragma once

#include <string>

namespace engine::builtins {

enum class DateUnit { Year, Quarter, Month, Week, Day, Hour, Minute };

// Fails with ORA-01821 for a format that names no unit TRUNC and ROUND know.
DateUnit dateUnitOf(const std::string& format);

// Weeks start on Monday, as for the European territories the tool's databases use.
double truncateDate(double julianDay, DateUnit unit);
double roundDate(double julianDay, DateUnit unit);

} // namespace engine::builtins

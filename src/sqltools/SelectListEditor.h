// Adds a clicked column to a select list, or takes it out again.
#pragma once

#include <QString>

namespace sqltools {

class SelectListEditor {
public:
    // Names are compared whole and without regard to case, so that ID is not found inside PID.
    // "*" stands for no column: the first click replaces it, and the last removal brings it back.
    static QString toggle(const QString& list, const QString& column);
};

} // namespace sqltools

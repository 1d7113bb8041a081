// One compile error of the PL/SQL editor's error list.
#pragma once

#include <QString>

namespace workspace {

struct TNapake {
    QString objekt;   // ALL_ERRORS.NAME of the unit that has the error
    int vrsta = 0;    // the error's line in the editor, counted in non-blank lines
    int kolona = 0;   // the server's column (1 = first character)
    QString napaka;   // the server's text
};

} // namespace workspace

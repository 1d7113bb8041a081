// Opens files in new PL/SQL editors for the windows that do not link the editor (the project window).
#pragma once

namespace workspace {
class Workspace;
}

namespace sqltools {

// Fills main.openPlSqlEditor: each call creates a TfmEditPL, loads the file with naloziFile and,
// when asked, sets AutoCompile and compiles at once.
void installEditPLHandOff(workspace::Workspace& main);

} // namespace sqltools

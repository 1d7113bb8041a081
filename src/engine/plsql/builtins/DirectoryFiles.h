// Files of the server's directory objects, as UTL_FILE and BFILEs reach them: a name is a file
// of the directory's own folder, never a path out of it.
#pragma once

#include <filesystem>
#include <string>

namespace engine::plsql {

// A file name that stays inside its directory: not empty, no folder separator, no "..".
bool plainFileName(const std::string& name);

// The file as named, else the one entry of the folder whose name differs only in case (the
// files were written where case does not count); empty when there is none.
std::filesystem::path findFile(const std::filesystem::path& folder, const std::string& name);

} // namespace engine::plsql

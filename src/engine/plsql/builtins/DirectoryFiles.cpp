/*
 * Resolves file names inside a directory object's folder. plainFileName rejects names that could
 * leave the folder, and findFile looks up the exact name first, then any entry whose name matches
 * when case is ignored.
 */
#include "engine/plsql/builtins/DirectoryFiles.h"

#include <algorithm>
#include <cctype>

namespace engine::plsql {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

} // namespace

bool plainFileName(const std::string& name) {
    // Any "..", even inside a name such as "a..b", is rejected, as are "/" and "\".
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

fs::path findFile(const fs::path& folder, const std::string& name) {
    fs::path exact = folder / name;
    std::error_code ec;
    if (fs::is_regular_file(exact, ec)) return exact;
    // With the error_code overload, a missing folder ends the loop instead of throwing. The first
    // case-insensitive match in iteration order wins.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (upper(entry.path().filename().string()) == upper(name) && entry.is_regular_file(ec)) return entry.path();
    return {};
}

} // namespace engine::plsql

#include "engine/builtins/BfileLocator.h"

#include <cstring>

namespace engine::builtins {

namespace {

// Leads every locator; no LOB the server writes begins with it by chance in practice, and a
// NUL separates the two names, which neither may hold.
constexpr char kMark[] = "\x01KALVENDO-BFILE\x01";

} // namespace

Value bfileLocator(const BfileName& name) {
    std::vector<unsigned char> bytes(kMark, kMark + std::strlen(kMark));
    bytes.insert(bytes.end(), name.directory.begin(), name.directory.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), name.file.begin(), name.file.end());
    return Value::blob(std::move(bytes));
}

std::optional<BfileName> bfileOf(const Value& value) {
    if (!value.isBlob()) return std::nullopt;
    const auto& bytes = value.asBlob().bytes;
    const std::size_t mark = std::strlen(kMark);
    if (bytes.size() < mark + 1 || std::memcmp(bytes.data(), kMark, mark) != 0) return std::nullopt;
    std::string rest(bytes.begin() + static_cast<std::ptrdiff_t>(mark), bytes.end());
    const std::size_t nul = rest.find('\0');
    if (nul == std::string::npos) return std::nullopt;
    return BfileName{rest.substr(0, nul), rest.substr(nul + 1)};
}

} // namespace engine::builtins

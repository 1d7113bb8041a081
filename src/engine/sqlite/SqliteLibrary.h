// SQLite's process-wide settings, made before its first connection opens.
#pragma once

namespace engine::sqlite {

// Turns off SQLite's memory statistics: every allocation would otherwise take its global mutex,
// which each row of a busy statement pays for. Without effect once SQLite has started (another
// component opened a connection first): it then keeps its defaults.
void configureLibrary();

} // namespace engine::sqlite
